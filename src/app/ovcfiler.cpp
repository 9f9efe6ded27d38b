#include "app/ovcfiler.h"

#include <charconv>

void TOvcAbstractStore::Open() {
  if (FOpenCount == 0) DoOpen();
  ++FOpenCount;
}

void TOvcAbstractStore::Close() {
  if (FOpenCount == 0) return;
  if (--FOpenCount == 0) DoClose();
}

int TOvcAbstractStore::ReadInteger(const String& Section, const String& Name, int Default) {
  String text = ReadString(Section, Name, std::to_string(Default));
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last) return Default;
  return value;
}

void TOvcAbstractStore::WriteInteger(const String& Section, const String& Name, int Value) {
  WriteString(Section, Name, std::to_string(Value));
}

#pragma once
// Checks of the component streams: the converters between the binary and the text form.

#include <string>

#include "checks/FuzzCheck.h"
#include "platform/classes/Classes.h"
#include "platform/rtl/Streams.h"

namespace fuzzcheck {

inline String BinaryToText(const String& Binary) {
  TStringStream in(Binary), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

inline String TextToBinary(const String& Text) {
  TStringStream in(Text), out;
  ObjectTextToBinary(in, out);
  return out.DataString();
}

// A binary form is refused with EReadError, or the text written for it reads back to a binary
// form that is written as the same text again.
inline std::string CheckClassesBinary(const uint8_t* Data, size_t Size) {
  String text;
  try {
    text = BinaryToText(Bytes(Data, Size));
  } catch (const EReadError&) {
    return "";
  }
  String binary;
  try {
    binary = TextToBinary(text);
  } catch (const Exception& e) {
    return std::string("the text written for a binary form is refused: ") + e.Message();
  }
  if (BinaryToText(binary) != text) return "a binary form read from its own text is written as other text";
  return "";
}

// A text form is refused with EParserError, or the binary form written for it converts to a
// text that reads back to the same binary form.
inline std::string CheckClassesText(const uint8_t* Data, size_t Size) {
  String binary;
  try {
    binary = TextToBinary(Bytes(Data, Size));
  } catch (const EParserError&) {
    return "";
  }
  String text;
  try {
    text = BinaryToText(binary);
  } catch (const Exception& e) {
    return std::string("the binary form written for a text is refused: ") + e.Message();
  }
  if (TextToBinary(text) != binary) return "a text written for a binary form reads back to other bytes";
  return "";
}

}  // namespace fuzzcheck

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

// Input in one form is refused with the reader's error Refusal, or converts to the other
// form, which converts back (whatever one converter writes the other reads) to input that
// converts to the same bytes again.
template <class Refusal>
std::string CheckConversion(const String& Input, String (*There)(const String&), String (*Back)(const String&)) {
  String other;
  try {
    other = There(Input);
  } catch (const Refusal&) {
    return "";
  }
  String again;
  try {
    again = Back(other);
  } catch (const Exception& e) {
    return std::string("what one converter wrote the other refuses: ") + e.Message();
  }
  if (There(again) != other) return "a form converted back and forth converts to other bytes";
  return "";
}

inline std::string CheckClassesBinary(const uint8_t* Data, size_t Size) {
  return CheckConversion<EReadError>(Bytes(Data, Size), BinaryToText, TextToBinary);
}

inline std::string CheckClassesText(const uint8_t* Data, size_t Size) {
  return CheckConversion<EParserError>(Bytes(Data, Size), TextToBinary, BinaryToText);
}

}  // namespace fuzzcheck

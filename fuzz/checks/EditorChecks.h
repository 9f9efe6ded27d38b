#pragma once
// Checks of the editors' text engines: the standard edit mask and the regular expressions.

#include <string>

#include "checks/FuzzCheck.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxRegExpr.h"
#include "ui/editors/cxStandardMask.h"

namespace fuzzcheck {

// The input is "mask" or "mask\ntext". Whatever the bytes, every text the mask gives out is
// valid UTF-8 of exactly one character per mask position, keeps the literals, and stays as it
// is when conformed again.
inline std::string CheckStandardMask(const uint8_t* Data, size_t Size) {
  const std::string input = Bytes(Data, Size);
  const size_t cut = input.find('\n');
  const String mask = input.substr(0, cut);
  const String given = cut == std::string::npos ? mask : input.substr(cut + 1);
  TcxStandardMask m;
  m.Compile(mask);
  const size_t count = size_t(m.Count());
  const String empty = m.GetEmptyText();
  if (!IsValidUtf8(empty) || Utf8Length(empty) != count) return "the empty text does not fit the mask";
  for (int variant = 0; variant < 4; ++variant) {
    const bool useConverted = variant & 1, hasLiterals = variant & 2;
    String text = given;
    m.Format(text, useConverted, hasLiterals);
    if (!IsValidUtf8(text) || Utf8Length(text) != count) return "a conformed text does not fit the mask";
    for (Integer i = 0; i < m.Count(); ++i)
      if (m.IsLiteral(i) && Utf8Copy(text, size_t(i), 1) != Utf8Copy(empty, size_t(i), 1))
        return "a conformed text lost a literal";
    String again = text;
    m.Format(again, useConverted, true);
    if (again != text) return "a conformed text changes when conformed again";
    String value = text;
    m.TextToValue(value);
    if (!IsValidUtf8(value)) return "a value text is not valid UTF-8";
  }
  return "";
}

// The input is "expression" or "expression\ntext". The expression compiles or is refused
// with EcxRegExprError; a compiled one takes the text character by character and gives back
// valid UTF-8 made of characters of the text, the same on a second run after Rewind.
inline std::string CheckRegExpr(const uint8_t* Data, size_t Size) {
  const std::string input = Bytes(Data, Size);
  const size_t cut = input.find('\n');
  const String source = input.substr(0, cut);
  const String text = cut == std::string::npos ? String() : input.substr(cut + 1);
  TcxRegExpr r;
  try {
    r.Compile(source);
  } catch (const EcxRegExprError&) {
    if (r.IsCompiled()) return "a refused expression counts as compiled";
    return "";
  }
  const String taken = r.Consume(text);
  if (!IsValidUtf8(taken)) return "consumed text is not valid UTF-8";
  if (Utf8Length(taken) > Utf8Length(text)) return "more characters consumed than given";
  r.Rewind();
  if (r.Consume(text) != taken) return "a second run after Rewind takes other characters";
  return "";
}

}  // namespace fuzzcheck

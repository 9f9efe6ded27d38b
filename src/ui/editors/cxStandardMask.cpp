#include "ui/editors/cxStandardMask.h"

#include <algorithm>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsAsciiUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsAsciiLower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool IsAsciiLetter(char32_t c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Each invalid byte is one U+FFFD: two of them never join into another character.
std::u32string Decode(const String& s) {
  std::u32string result;
  result.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) result.push_back(Utf8DecodeReplacing(s, pos));
  return result;
}

String Encode(const std::u32string& s) {
  String result;
  result.reserve(s.size());
  for (char32_t c : s) Utf8Append(result, c);
  return result;
}

}  // namespace

// ---- items ------------------------------------------------------------------------------

bool TcxStandardMaskManyItem::Check(char32_t& Ch) const {
  const bool result = Accepts(Ch);
  switch (FCaseConversion) {
    case mccUpperCase:
      if (IsAsciiLower(Ch)) Ch = Ch - U'a' + U'A';
      break;
    case mccLowerCase:
      if (IsAsciiUpper(Ch)) Ch = Ch - U'A' + U'a';
      break;
    case mccNone:
      break;
  }
  return result;
}

bool TcxStandardMaskAlphaItem::Accepts(char32_t Ch) const { return IsAsciiLetter(Ch); }

bool TcxStandardMaskAlphaNumericItem::Accepts(char32_t Ch) const {
  return IsAsciiLetter(Ch) || IsAsciiDigit(Ch);
}

bool TcxStandardMaskNumericItem::Accepts(char32_t Ch) const { return IsAsciiDigit(Ch); }

bool TcxStandardMaskNumericSymbolItem::Accepts(char32_t Ch) const {
  return IsAsciiDigit(Ch) || Ch == U'+' || Ch == U'-';
}

// ---- mask -------------------------------------------------------------------------------

TcxStandardMask::~TcxStandardMask() = default;

void TcxStandardMask::Clear() {
  FItems.clear();
  FBlank = U'_';
  FSaveLiterals = true;
  FLeading = false;
  FMask.clear();
}

TcxStandardMaskCustomItem* TcxStandardMask::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

bool TcxStandardMask::IsLiteral(Integer Index) const {
  return dynamic_cast<TcxStandardMaskLiteralItem*>(Items(Index)) != nullptr;
}

bool TcxStandardMask::IsOptional(Integer Index) const {
  auto* item = dynamic_cast<TcxStandardMaskManyItem*>(Items(Index));
  return item && item->Optional();
}

void TcxStandardMask::Compile(const String& AMask) {
  Clear();
  FMask = AMask;
  std::u32string mask = Decode(AMask);
  size_t i = 0;
  if (!mask.empty() && mask[0] == U'!') {
    FLeading = true;
    i = 1;
  }
  TcxStandardMaskCaseConversion caseState = mccNone;
  auto addLiteral = [this](char32_t c) {
    FItems.push_back(std::make_unique<TcxStandardMaskLiteralItem>(c));
  };
  auto addMany = [&](auto* item) { FItems.emplace_back(item); };

  for (; i < mask.size(); ++i) {
    const char32_t c = mask[i];
    switch (c) {
      case U'L': addMany(new TcxStandardMaskAlphaItem(caseState, false)); break;
      case U'l': addMany(new TcxStandardMaskAlphaItem(caseState, true)); break;
      case U'A': addMany(new TcxStandardMaskAlphaNumericItem(caseState, false)); break;
      case U'a': addMany(new TcxStandardMaskAlphaNumericItem(caseState, true)); break;
      case U'C': addMany(new TcxStandardMaskASCIIItem(caseState, false)); break;
      case U'c': addMany(new TcxStandardMaskASCIIItem(caseState, true)); break;
      case U'0': addMany(new TcxStandardMaskNumericItem(caseState, false)); break;
      case U'9': addMany(new TcxStandardMaskNumericItem(caseState, true)); break;
      case U'#': addMany(new TcxStandardMaskNumericSymbolItem(caseState, true)); break;
      case U':':
        addLiteral(static_cast<unsigned char>(FormatSettings().TimeSeparator));
        break;
      case U'/':
        addLiteral(static_cast<unsigned char>(FormatSettings().DateSeparator));
        break;
      case U'\\':
        // The next character is a literal; a backslash at the very end is dropped.
        if (i + 1 < mask.size()) addLiteral(mask[++i]);
        break;
      case U'>':
        caseState = mccUpperCase;
        break;
      case U'<':
        if (i + 1 < mask.size() && mask[i + 1] == U'>') {
          caseState = mccNone;
          ++i;
        } else {
          caseState = mccLowerCase;
        }
        break;
      case U';': {
        // The field part is recognised only at the very end of the mask.
        const size_t rest = mask.size() - i - 1;
        if (rest == 3 && mask[i + 2] == U';' && (mask[i + 1] == U'0' || mask[i + 1] == U'1')) {
          FSaveLiterals = mask[i + 1] != U'0';
          FBlank = mask[i + 3];
          return;
        }
        if (rest == 1 && (mask[i + 1] == U'0' || mask[i + 1] == U'1')) {
          FSaveLiterals = mask[i + 1] != U'0';
          return;
        }
        addLiteral(c);
        break;
      }
      default:
        addLiteral(c);
        break;
    }
  }
}

void TcxStandardMask::Format(String& Text, bool AUseConverted, bool ATextHasLiterals) const {
  std::u32string result;
  result.reserve(FItems.size());
  for (Integer i = 0; i < Count(); ++i)
    result.push_back(IsLiteral(i) ? static_cast<TcxStandardMaskLiteralItem*>(Items(i))->Literal()
                                  : FBlank);
  const std::u32string text = Decode(Text);
  const Integer count = Count();
  const Integer step = FLeading ? -1 : 1;
  Integer current = FLeading ? count - 1 : 0;
  const size_t n = text.size();
  for (size_t k = 0; k < n; ++k) {
    const char32_t c = FLeading ? text[n - 1 - k] : text[k];
    for (Integer i = current; i >= 0 && i < count; i += step) {
      const bool literal = IsLiteral(i);
      if (literal && !FSaveLiterals && !ATextHasLiterals) continue;
      char32_t converted = c;
      if (FItems[static_cast<size_t>(i)]->Check(converted)) {
        result[static_cast<size_t>(i)] = AUseConverted ? converted : c;
        current = i + step;
        break;
      }
      if (!literal && (c == FBlank || c == U' ')) {
        current = i + step;
        break;
      }
    }
  }
  Text = Encode(result);
}

void TcxStandardMask::TextToValue(String& Text) const {
  const std::u32string text = Decode(Text);
  std::u32string result;
  const size_t limit = std::min(text.size(), FItems.size());
  for (size_t i = 0; i < limit; ++i) {
    const bool literal = IsLiteral(static_cast<Integer>(i));
    if (literal) {
      if (FSaveLiterals) result.push_back(text[i]);
    } else {
      result.push_back(text[i] == FBlank ? U' ' : text[i]);
    }
  }
  Text = Encode(result);
}

bool TcxStandardMask::IsFullValid(String& Text) const {
  std::u32string text = Decode(Text);
  if (text.size() != FItems.size()) return false;
  bool valid = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const Integer index = static_cast<Integer>(i);
    const char32_t original = text[i];
    if (FItems[i]->Check(text[i])) continue;
    if ((original == FBlank || original == U' ') && IsEditable(index) && IsOptional(index))
      continue;
    valid = false;
  }
  Text = Encode(text);
  return valid;
}

String TcxStandardMask::GetEmptyValue() const {
  std::u32string result;
  for (Integer i = 0; i < Count(); ++i) {
    if (!IsLiteral(i))
      result.push_back(U' ');
    else if (FSaveLiterals)
      result.push_back(static_cast<TcxStandardMaskLiteralItem*>(Items(i))->Literal());
  }
  return Encode(result);
}

String TcxStandardMask::GetEmptyText() const {
  std::u32string result;
  for (Integer i = 0; i < Count(); ++i)
    result.push_back(IsLiteral(i) ? static_cast<TcxStandardMaskLiteralItem*>(Items(i))->Literal()
                                  : FBlank);
  return Encode(result);
}

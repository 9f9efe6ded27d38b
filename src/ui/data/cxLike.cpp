#include "ui/data/cxLike.h"

#include <vector>

#include "platform/rtl/SysUtils.h"

namespace {

std::vector<char32_t> Decode(const char* S, Integer Length) {
  std::vector<char32_t> out;
  if (!S || Length <= 0) return out;
  const String text(S, size_t(Length));
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) out.push_back(Utf8Decode(text, pos));
  return out;
}

}  // namespace

bool LikeMatch(const char* AText, Integer ATextLength, const char* APattern, char AEscape,
               char AUnderscoreWildcard, char APercentWildcard, Integer APatternLength) {
  const std::vector<char32_t> t = Decode(AText, ATextLength);
  const std::vector<char32_t> p = Decode(APattern, APatternLength);
  const size_t n = t.size(), m = p.size();
  const char32_t escape = char32_t(Byte(AEscape));
  const char32_t percent = char32_t(Byte(APercentWildcard));
  const char32_t underscore = char32_t(Byte(AUnderscoreWildcard));
  // Greedy matching with one remembered "%": the pattern between two "%" is matched at the
  // earliest text position; a later "%" makes every earlier choice final.
  size_t i = 0, j = 0;
  size_t starJ = 0, starI = 0;
  bool haveStar = false;
  for (;;) {
    bool mismatch = false;
    if (j < m) {
      const char32_t c = p[j];
      char32_t literal = c;
      size_t width = 1;
      bool any = false;
      if (escape != 0 && c == escape) {
        if (j + 1 >= m) {
          // A trailing escape character escapes nothing: the pattern ends here.
          if (i == n) return true;
          mismatch = true;
        } else {
          literal = p[j + 1];
          width = 2;
        }
      } else if (c == percent) {
        if (j == m - 1) return true;
        if (i >= n) return false;
        haveStar = true;
        starJ = j + 1;
        starI = i;
        j = starJ;
        continue;
      } else {
        any = c == underscore;
      }
      if (!mismatch) {
        if (i < n && (any || t[i] == literal)) {
          ++i;
          j += width;
          continue;
        }
        mismatch = true;
      }
    } else {
      if (i == n) return true;
      mismatch = true;
    }
    if (mismatch) {
      if (!haveStar) return false;
      ++starI;
      if (starI >= n) return false;
      i = starI;
      j = starJ;
    }
  }
}

bool MatchesLikePattern(const String& AText, const String& APattern, char APercentWildcard,
                        char AUnderscoreWildcard) {
  return LikeMatch(AText.data(), Integer(AText.size()), APattern.data(), '\0', AUnderscoreWildcard, APercentWildcard, Integer(APattern.size()));
}

void CollapseDoubledChar(String& AText, char AChar) {
  String out;
  out.reserve(AText.size());
  for (char c : AText)
    if (!(c == AChar && !out.empty() && out.back() == AChar)) out.push_back(c);
  AText = std::move(out);
}

Integer StripWildcardEnds(String& AText, char AWildcard) {
  CollapseDoubledChar(AText, AWildcard);
  if (Utf8Length(AText) < 2) return 0;
  Integer code = 0;
  if (AText.front() == AWildcard) {
    AText.erase(0, 1);
    code = 2;
  }
  if (!AText.empty() && AText.back() == AWildcard) {
    AText.pop_back();
    code += 1;
  }
  return code;
}

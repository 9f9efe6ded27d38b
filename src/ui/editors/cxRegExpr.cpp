// The compiling side of regular-expression masks: source, lexer, parser with bounds
// expansion, error list; and the expression's matching operations over its automaton.

#include "ui/editors/cxRegExpr.h"

#include <limits>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsBlankChar(char32_t c) {
  return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

bool IsDecimalDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

String Msg(const char* ATemplate, const String& AArg) {
  String text(ATemplate);
  const size_t pos = text.find("%s");
  if (pos != String::npos) text.replace(pos, 2, AArg);
  return text;
}

char32_t FirstChar(const String& s) {
  if (s.empty()) return 0;
  size_t pos = 0;
  return Utf8Decode(s, pos);
}

String CharText(char32_t c) { return Utf8Encode(c); }

// What a copy of an item costs: its character states and the entry and exit states of every
// group in it. A group without character states (such as "(a{0})") still costs its own two,
// so repeating it cannot build millions of groups at no cost.
Int64 Cost(const TcxRegExprParserItem& AItem) {
  const auto* block = dynamic_cast<const TcxRegExprParserBlockItem*>(&AItem);
  if (!block) return AItem.StateCount();
  Int64 cost = 2;
  const TcxRegExprParserAlts& alts = block->Alternatives();
  for (Integer i = 0; i < alts.Count(); ++i)
    for (Integer j = 0; j < alts.Items(i)->Count(); ++j) cost += Cost(*alts.Items(i)->Items(j));
  return cost;
}

}  // namespace

// ---- compiler -------------------------------------------------------------------------------

class TcxRegExprCompiler {
public:
  TcxRegExprCompiler(TcxRegExpr& AOwner, const String& ASource)
      : FRegExpr(AOwner), FSource(ASource) {}

  void Tokenize();
  std::unique_ptr<TcxRegExprParserAlts> Parse();

private:
  enum class TAltEnd { End, Bar, Close };

  // ---- reading
  bool Read(char32_t& c);
  bool PeekChar(char32_t& c);
  struct TPosition {
    size_t Index;
    Integer Line, Column;
    bool AfterCR;
  };
  TPosition SavePosition() const { return {FRegExpr.FReadIndex, FRegExpr.FLine, FRegExpr.FColumn, FAfterCR}; }
  void RestorePosition(const TPosition& p) {
    FRegExpr.FReadIndex = p.Index;
    FRegExpr.FLine = p.Line;
    FRegExpr.FColumn = p.Column;
    FAfterCR = p.AfterCR;
  }

  // ---- lexer
  void AddLexem(Integer ACode, const String& AValue, Integer ALine, Integer AColumn) {
    FRegExpr.FLexems->Add(TcxLexem{AColumn, ACode, ALine, AValue});
  }
  void AddSymbol(char32_t c, Integer ALine, Integer AColumn) {
    AddLexem(lcSymbol, CharText(c), ALine, AColumn);
  }
  void AddOperator(const char* AOp, Integer ALine, Integer AColumn) {
    AddLexem(lcOperator, AOp, ALine, AColumn);
  }
  void LexError(const String& AMessage, Integer ALine, Integer AColumn) {
    FRegExpr.FErrors->Add(AMessage, ALine, AColumn);
  }
  void ReadQuoted();
  void ReadEscape(Integer ALine, Integer AColumn);
  bool ReadSetSpecial(char32_t c, Integer ALine, Integer AColumn);
  void ReadSet();
  void ReadBounds();

  // ---- parser
  const TcxLexem* Peek() const {
    return FRegExpr.FLexemIndex < FRegExpr.FLexems->Count() ? &FRegExpr.FLexems->Items(FRegExpr.FLexemIndex)
                                                             : nullptr;
  }
  const TcxLexem* NextLexem() {
    const TcxLexem* l = Peek();
    if (l) ++FRegExpr.FLexemIndex;
    return l;
  }
  static bool IsOp(const TcxLexem* l, const char* AOp) {
    return l && l->Code == lcOperator && l->Value == AOp;
  }
  void Error(const String& AMessage, const TcxLexem* AAt) {
    if (AAt)
      FRegExpr.FErrors->Add(AMessage, AAt->Line, AAt->Column);
    else
      FRegExpr.FErrors->Add(AMessage);
  }
  void Abort(const String& AMessage, const TcxLexem* AAt) {
    Error(AMessage, AAt);
    FAborted = true;
  }
  bool TakeStates(Int64 ACount, const TcxLexem* AAt, const char* AMessage);
  std::unique_ptr<TcxRegExprParserItem> SimpleItem(std::unique_ptr<TcxRegExprItem> AMatcher);
  static std::unique_ptr<TcxRegExprItem> MatcherOf(const TcxLexem& L);

  bool ParseAlts(TcxRegExprParserAlts& AAlts, bool ATop, Integer ADepth);
  TAltEnd ParseAlt(TcxRegExprParserAlt& AAlt, bool ATop, Integer ADepth);
  void ParseGroup(TcxRegExprParserAlt& AAlt, const TcxLexem* AAt, Integer ADepth);
  void ParseSet(TcxRegExprParserAlt& AAlt, const TcxLexem* AAt);
  void ParseBounds(TcxRegExprParserAlt& AAlt, const TcxLexem* AAt);
  bool ReadCount(const TcxLexem* L, Integer& AValue);
  static std::unique_ptr<TcxRegExprParserItem> WithQuantifier(
      std::unique_ptr<TcxRegExprParserItem> AItem, std::unique_ptr<TcxRegExprQuantifier> AQuantifier);
  void ApplyQuantifier(TcxRegExprParserAlt& AAlt, std::unique_ptr<TcxRegExprQuantifier> AQuantifier,
                       const TcxLexem* AAt);
  void ExpandBounds(TcxRegExprParserAlt& AAlt, Integer AMin, Integer AMax, bool AUnbounded,
                    const TcxLexem* AAt);

  TcxRegExpr& FRegExpr;
  const String& FSource;
  bool FAfterCR = false;
  bool FAborted = false;
  Int64 FStateCount = 0;
  // Items replaced by a bounds expansion. A back-reference may still name such a group, so
  // they live until the parse is over.
  std::vector<std::unique_ptr<TcxRegExprParserItem>> FReplaced;
};

// ---- reading ----

bool TcxRegExprCompiler::Read(char32_t& c) {
  if (FRegExpr.FReadIndex >= FSource.size()) return false;
  c = Utf8DecodeReplacing(FSource, FRegExpr.FReadIndex);
  // CR, LF and CR LF each end a line; the first character of a line is in column 1.
  if (c == U'\r') {
    ++FRegExpr.FLine;
    FRegExpr.FColumn = 0;
    FAfterCR = true;
  } else if (c == U'\n') {
    if (!FAfterCR) ++FRegExpr.FLine;
    FRegExpr.FColumn = 0;
    FAfterCR = false;
  } else {
    ++FRegExpr.FColumn;
    FAfterCR = false;
  }
  return true;
}

bool TcxRegExprCompiler::PeekChar(char32_t& c) {
  if (FRegExpr.FReadIndex >= FSource.size()) return false;
  size_t pos = FRegExpr.FReadIndex;
  c = Utf8DecodeReplacing(FSource, pos);
  return true;
}

// ---- lexer ----

void TcxRegExprCompiler::Tokenize() {
  Integer depth = 0;
  char32_t c;
  while (Read(c)) {
    const Integer line = FRegExpr.FLine, column = FRegExpr.FColumn;
    if (IsBlankChar(c)) continue;
    switch (c) {
      case U'\'': ReadQuoted(); break;
      case U'(': AddOperator("(", line, column); ++depth; break;
      case U')': AddOperator(")", line, column); --depth; break;
      case U'*': AddOperator("*", line, column); break;
      case U'+': AddOperator("+", line, column); break;
      case U'?': AddOperator("?", line, column); break;
      case U'|': AddOperator("|", line, column); break;
      case U'.': AddLexem(lcAll, ".", line, column); break;
      case U'/': AddLexem(lcDateSeparator, "/", line, column); break;
      case U':': AddLexem(lcTimeSeparator, ":", line, column); break;
      case U'[': AddOperator("[", line, column); ReadSet(); break;
      case U'\\': ReadEscape(line, column); break;
      case U'{': AddOperator("{", line, column); ReadBounds(); break;
      default: AddSymbol(c, line, column); break;
    }
  }
  if (depth > 0) LexError(Msg(scxRegExprMissing, ")"), 0, 0);
  if (depth < 0) LexError(Msg(scxRegExprUnnecessary, ")"), 0, 0);
}

void TcxRegExprCompiler::ReadQuoted() {
  char32_t c;
  for (;;) {
    if (!Read(c)) {
      LexError(Msg(scxRegExprMissing, " ' "), FRegExpr.FLine, FRegExpr.FColumn + 1);
      return;
    }
    const Integer line = FRegExpr.FLine, column = FRegExpr.FColumn;
    if (c == U'\'') {
      char32_t next;
      if (!PeekChar(next) || next != U'\'') return;
      Read(next);
    }
    AddSymbol(c, line, column);
  }
}

void TcxRegExprCompiler::ReadEscape(Integer ALine, Integer AColumn) {
  char32_t c;
  if (!Read(c)) return;
  if (c >= U'1' && c <= U'9') {
    AddLexem(lcReference, CharText(c), ALine, AColumn);
    return;
  }
  if (IsBlankChar(c)) {
    LexError(scxRegExprIncorrectSpace, FRegExpr.FLine, FRegExpr.FColumn);
    return;
  }
  switch (c) {
    case U'd': AddLexem(lcDigit, "d", ALine, AColumn); return;
    case U'D': AddLexem(lcNotDigit, "D", ALine, AColumn); return;
    case U'w': AddLexem(lcWord, "w", ALine, AColumn); return;
    case U'W': AddLexem(lcNotWord, "W", ALine, AColumn); return;
    case U's': AddLexem(lcSpace, "s", ALine, AColumn); return;
    case U'S': AddLexem(lcNotSpace, "S", ALine, AColumn); return;
    case U'a': AddSymbol(7, ALine, AColumn); return;
    case U'e': AddSymbol(27, ALine, AColumn); return;
    case U'f': AddSymbol(12, ALine, AColumn); return;
    case U'n': AddSymbol(10, ALine, AColumn); return;
    case U'r': AddSymbol(13, ALine, AColumn); return;
    case U't': AddSymbol(9, ALine, AColumn); return;
    case U'p':
      AddSymbol(static_cast<unsigned char>(FormatSettings().DecimalSeparator), ALine, AColumn);
      return;
    case U'x': {
      char32_t value = 0;
      for (int k = 0; k < 2; ++k) {
        char32_t h;
        if (!Read(h)) {
          LexError(scxRegExprHexNumberExpected0, FRegExpr.FLine, FRegExpr.FColumn + 1);
          return;
        }
        char32_t digit;
        if (h >= U'0' && h <= U'9')
          digit = h - U'0';
        else if (h >= U'A' && h <= U'F')
          digit = h - U'A' + 10;
        else if (h >= U'a' && h <= U'f')
          digit = h - U'a' + 10;
        else {
          LexError(Msg(scxRegExprHexNumberExpected, CharText(h)), FRegExpr.FLine, FRegExpr.FColumn);
          return;
        }
        value = value * 16 + digit;
      }
      AddSymbol(value, ALine, AColumn);
      return;
    }
    default:
      AddSymbol(c, ALine, AColumn);
      return;
  }
}

// Apostrophe, "/", ":" and "\" inside a set; true when c was one of them.
bool TcxRegExprCompiler::ReadSetSpecial(char32_t c, Integer ALine, Integer AColumn) {
  switch (c) {
    case U'\'': ReadQuoted(); return true;
    case U'/': AddLexem(lcDateSeparator, "/", ALine, AColumn); return true;
    case U':': AddLexem(lcTimeSeparator, ":", ALine, AColumn); return true;
    case U'\\': ReadEscape(ALine, AColumn); return true;
    default: return false;
  }
}

void TcxRegExprCompiler::ReadSet() {
  bool first = true;
  char32_t c;
  for (;;) {
    if (!Read(c)) {
      LexError(Msg(scxRegExprMissing, "]"), FRegExpr.FLine, FRegExpr.FColumn + 1);
      return;
    }
    if (IsBlankChar(c)) continue;
    const Integer line = FRegExpr.FLine, column = FRegExpr.FColumn;
    if (ReadSetSpecial(c, line, column)) {
      first = false;
      continue;
    }
    if (first) {
      first = false;
      if (c == U']') {
        AddOperator("]", line, column);
        return;
      }
      if (c == U'^')
        AddOperator("^", line, column);
      else
        AddSymbol(c, line, column);
      continue;
    }
    if (c == U']') {
      AddOperator("]", line, column);
      return;
    }
    if (c == U'-') {
      // Look ahead over blanks: before "]" the minus is a plain character.
      const TPosition saved = SavePosition();
      char32_t next = 0;
      bool found = false;
      while (Read(next)) {
        if (!IsBlankChar(next)) {
          found = true;
          break;
        }
      }
      if (!found) {
        AddOperator("-", line, column);
        LexError(Msg(scxRegExprMissing, "]"), FRegExpr.FLine, FRegExpr.FColumn + 1);
        return;
      }
      RestorePosition(saved);
      if (next == U']')
        AddSymbol(c, line, column);
      else
        AddOperator("-", line, column);
      continue;
    }
    AddSymbol(c, line, column);
  }
}

void TcxRegExprCompiler::ReadBounds() {
  char32_t c;
  for (;;) {
    if (!Read(c)) {
      LexError(Msg(scxRegExprMissing, "}"), FRegExpr.FLine, FRegExpr.FColumn + 1);
      return;
    }
    if (IsBlankChar(c)) continue;
    const Integer line = FRegExpr.FLine, column = FRegExpr.FColumn;
    if (IsDecimalDigit(c)) {
      String digits = CharText(c);
      char32_t next;
      while (PeekChar(next) && IsDecimalDigit(next)) {
        Read(next);
        digits += CharText(next);
      }
      AddLexem(lcInteger, digits, line, column);
    } else if (c == U',') {
      AddOperator(",", line, column);
    } else if (c == U'}') {
      AddOperator("}", line, column);
      return;
    } else if (c == U'\'') {
      LexError(Msg(scxRegExprIllegalSymbol, " ' "), line, column);
    } else {
      LexError(Msg(scxRegExprIllegalSymbol, CharText(c)), line, column);
    }
  }
}

// ---- parser ----

bool TcxRegExprCompiler::TakeStates(Int64 ACount, const TcxLexem* AAt, const char* AMessage) {
  if (FStateCount + ACount > cxRegExprMaxStates) {
    Error(AMessage, AAt);
    if (AMessage == scxRegExprTooComplex) FAborted = true;
    return false;
  }
  FStateCount += ACount;
  return true;
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExprCompiler::SimpleItem(
    std::unique_ptr<TcxRegExprItem> AMatcher) {
  return std::make_unique<TcxRegExprParserSimpleItem>(
      std::make_unique<TcxRegExprSimpleState>(std::move(AMatcher)));
}

std::unique_ptr<TcxRegExprItem> TcxRegExprCompiler::MatcherOf(const TcxLexem& L) {
  switch (L.Code) {
    case lcAll: return std::make_unique<TcxRegExprAll>();
    case lcWord: return std::make_unique<TcxRegExprIdLetter>(false);
    case lcNotWord: return std::make_unique<TcxRegExprIdLetter>(true);
    case lcDigit: return std::make_unique<TcxRegExprDigit>(false);
    case lcNotDigit: return std::make_unique<TcxRegExprDigit>(true);
    case lcSpace: return std::make_unique<TcxRegExprSpace>(false);
    case lcNotSpace: return std::make_unique<TcxRegExprSpace>(true);
    case lcDateSeparator: return std::make_unique<TcxRegExprDateSeparator>();
    case lcTimeSeparator: return std::make_unique<TcxRegExprTimeSeparator>();
    default: return std::make_unique<TcxRegExprSymbol>(FirstChar(L.Value));
  }
}

std::unique_ptr<TcxRegExprParserAlts> TcxRegExprCompiler::Parse() {
  auto tree = std::make_unique<TcxRegExprParserAlts>();
  ParseAlts(*tree, true, 0);
  FRegExpr.FBlocks.clear();
  return tree;
}

bool TcxRegExprCompiler::ParseAlts(TcxRegExprParserAlts& AAlts, bool ATop, Integer ADepth) {
  for (;;) {
    TcxRegExprParserAlt* alt = AAlts.Add(std::make_unique<TcxRegExprParserAlt>());
    const TAltEnd end = ParseAlt(*alt, ATop, ADepth);
    if (end != TAltEnd::Bar) return end == TAltEnd::Close;
  }
}

TcxRegExprCompiler::TAltEnd TcxRegExprCompiler::ParseAlt(TcxRegExprParserAlt& AAlt, bool ATop,
                                                         Integer ADepth) {
  if (FAborted) return TAltEnd::End;
  const TcxLexem* first = Peek();
  if (!first) {
    Error(scxRegExprCantCreateEmptyAlt, nullptr);
    return TAltEnd::End;
  }
  if (IsOp(first, "|")) {
    Error(scxRegExprCantCreateEmptyAlt, first);
    NextLexem();
    return TAltEnd::Bar;
  }
  if (!ATop && IsOp(first, ")")) {
    Error(scxRegExprCantCreateEmptyBlock, first);
    NextLexem();
    return TAltEnd::Close;
  }
  while (!FAborted) {
    const TcxLexem* L = NextLexem();
    if (!L) break;
    switch (L->Code) {
      case lcSymbol:
      case lcAll:
      case lcWord:
      case lcNotWord:
      case lcDigit:
      case lcNotDigit:
      case lcSpace:
      case lcNotSpace:
      case lcDateSeparator:
      case lcTimeSeparator:
        if (TakeStates(1, L, scxRegExprTooComplex)) AAlt.Add(SimpleItem(MatcherOf(*L)));
        break;
      case lcReference: {
        const size_t n = static_cast<size_t>(FirstChar(L->Value) - U'0');
        if (n > FRegExpr.FBlocks.size()) {
          Error(scxRegExprTooBigReferenceNumber, L);
          break;
        }
        TcxRegExprParserBlockItem* block = FRegExpr.FBlocks[n - 1];
        if (TakeStates(Cost(*block), L, scxRegExprTooComplex))
          AAlt.Add(block->CloneParserItem());
        break;
      }
      case lcInteger:
        Error(scxRegExprIllegalIntegerValue, L);
        break;
      case lcOperator: {
        const String& op = L->Value;
        if (op == "(") {
          ParseGroup(AAlt, L, ADepth + 1);
        } else if (op == "[") {
          ParseSet(AAlt, L);
        } else if (op == "*" || op == "+") {
          TcxRegExprParserItem* previous = AAlt.Last();
          if (!previous)
            Error(Msg(scxRegExprIllegalQuantifier, op), L);
          else if (previous->CanBeEmpty())
            Error(op == "*" ? scxRegExprCantUseStarQuantifier : scxRegExprCantUsePlusQuantifier, L);
          else if (op == "*")
            ApplyQuantifier(AAlt, std::make_unique<TcxRegExprStarQuantifier>(), L);
          else
            ApplyQuantifier(AAlt, std::make_unique<TcxRegExprPlusQuantifier>(), L);
        } else if (op == "?") {
          if (!AAlt.Last())
            Error(Msg(scxRegExprIllegalQuantifier, op), L);
          else
            ApplyQuantifier(AAlt, std::make_unique<TcxRegExprQuestionQuantifier>(), L);
        } else if (op == "{") {
          ParseBounds(AAlt, L);
        } else if (op == ")") {
          if (!ATop) return TAltEnd::Close;
          Error(Msg(scxRegExprIllegalSymbol, op), L);
        } else if (op == "|") {
          return TAltEnd::Bar;
        } else if (op == "]" || op == "}" || op == "-") {
          Error(Msg(scxRegExprIllegalSymbol, op), L);
        }
        // Other operators (",") are ignored here.
        break;
      }
      default:
        break;
    }
  }
  return TAltEnd::End;
}

void TcxRegExprCompiler::ParseGroup(TcxRegExprParserAlt& AAlt, const TcxLexem* AAt, Integer ADepth) {
  if (ADepth > cxRegExprMaxDepth) {
    Abort(scxRegExprTooComplex, AAt);
    return;
  }
  auto block = std::make_unique<TcxRegExprParserBlockItem>();
  FRegExpr.FBlocks.push_back(block.get());
  ParseAlts(block->Alternatives(), false, ADepth);
  AAlt.Add(std::move(block));
}

void TcxRegExprCompiler::ParseSet(TcxRegExprParserAlt& AAlt, const TcxLexem* AAt) {
  bool negated = false;
  if (IsOp(Peek(), "^")) {
    negated = true;
    NextLexem();
  }
  auto enumeration = std::make_unique<TcxRegExprUserEnumeration>(negated);
  if (IsOp(Peek(), "]")) {
    Error(scxRegExprCantCreateEmptyEnum, NextLexem());
  } else {
    for (;;) {
      const TcxLexem* E = NextLexem();
      if (!E || IsOp(E, "]")) break;
      if (E->Code == lcOperator) {
        // Only a "-" can stand here: one directly after a range, or one at the very end.
        Error(Msg(scxRegExprIllegalSymbol, E->Value), E);
        continue;
      }
      if (IsOp(Peek(), "-")) {
        NextLexem();
        const TcxLexem* U = NextLexem();
        if (!U || IsOp(U, "]")) break;
        const char32_t low = FirstChar(E->Value), high = FirstChar(U->Value);
        if (low < high)
          enumeration->Add(std::make_unique<TcxRegExprSubrange>(low, high));
        else
          Error(scxRegExprSubrangeOrder, E);
        while (IsOp(Peek(), "-")) Error(Msg(scxRegExprIllegalSymbol, "-"), NextLexem());
        continue;
      }
      enumeration->Add(MatcherOf(*E));
    }
  }
  if (TakeStates(1, AAt, scxRegExprTooComplex)) AAlt.Add(SimpleItem(std::move(enumeration)));
}

bool TcxRegExprCompiler::ReadCount(const TcxLexem* L, Integer& AValue) {
  Int64 value = 0;
  for (char ch : L->Value) {
    value = value * 10 + (ch - '0');
    if (value > std::numeric_limits<Integer>::max()) return false;
  }
  AValue = static_cast<Integer>(value);
  return true;
}

void TcxRegExprCompiler::ParseBounds(TcxRegExprParserAlt& AAlt, const TcxLexem* AAt) {
  // A malformed quantifier is reported at the last lexem read; the lexems after it are
  // parsed as usual.
  auto fail = [&](const TcxLexem* L, const char* AMessage) { Error(AMessage, L ? L : AAt); };
  if (!AAlt.Last()) {
    fail(AAt, scxRegExprIncorrectParameterQuantifier);
    return;
  }
  const TcxLexem* L = NextLexem();
  if (!L || L->Code != lcInteger) {
    fail(L, scxRegExprIncorrectParameterQuantifier);
    return;
  }
  Integer low = 0, high = 0;
  bool unbounded = false;
  if (!ReadCount(L, low)) {
    fail(L, scxRegExprTooBigRepetitionCount);
    return;
  }
  L = NextLexem();
  if (IsOp(L, "}")) {
    high = low;
  } else if (IsOp(L, ",")) {
    L = NextLexem();
    if (IsOp(L, "}")) {
      unbounded = true;
    } else if (L && L->Code == lcInteger) {
      if (!ReadCount(L, high)) {
        fail(L, scxRegExprTooBigRepetitionCount);
        return;
      }
      if (high < low) {
        fail(L, scxRegExprIncorrectParameterQuantifier);
        return;
      }
      L = NextLexem();
      if (!IsOp(L, "}")) {
        fail(L, scxRegExprIncorrectParameterQuantifier);
        return;
      }
    } else {
      fail(L, scxRegExprIncorrectParameterQuantifier);
      return;
    }
  } else {
    fail(L, scxRegExprIncorrectParameterQuantifier);
    return;
  }
  ExpandBounds(AAlt, low, high, unbounded, AAt);
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExprCompiler::WithQuantifier(
    std::unique_ptr<TcxRegExprParserItem> AItem, std::unique_ptr<TcxRegExprQuantifier> AQuantifier) {
  if (AItem->HasNoQuantifier()) {
    AItem->ReplaceQuantifier(std::move(AQuantifier));
    return AItem;
  }
  auto group = std::make_unique<TcxRegExprParserBlockItem>(std::move(AQuantifier));
  group->Alternatives().Add(std::make_unique<TcxRegExprParserAlt>())->Add(std::move(AItem));
  return group;
}

void TcxRegExprCompiler::ApplyQuantifier(TcxRegExprParserAlt& AAlt,
                                         std::unique_ptr<TcxRegExprQuantifier> AQuantifier,
                                         const TcxLexem* AAt) {
  TcxRegExprParserItem* previous = AAlt.Last();
  if (previous->HasNoQuantifier()) {
    previous->ReplaceQuantifier(std::move(AQuantifier));
    return;
  }
  if (previous->Height() + 1 > cxRegExprMaxDepth) {
    Abort(scxRegExprTooComplex, AAt);
    return;
  }
  // The item becomes the only item of a new group that carries the quantifier.
  std::unique_ptr<TcxRegExprParserItem> item = AAlt.ReplaceLast(nullptr);
  AAlt.ReplaceLast(WithQuantifier(std::move(item), std::move(AQuantifier)));
}

void TcxRegExprCompiler::ExpandBounds(TcxRegExprParserAlt& AAlt, Integer AMin, Integer AMax,
                                      bool AUnbounded, const TcxLexem* AAt) {
  TcxRegExprParserItem* item = AAlt.Last();
  if (item->MayBeAbsent()) {
    Error(scxRegExprCantUseParameterQuantifier, AAt);
    return;
  }
  const Int64 levels = AUnbounded ? 0 : Int64(AMax) - AMin;
  const Int64 copies = Int64(AMin) + (AUnbounded ? 1 : levels);
  // Check the size before building anything: counts are bounded by the states they make
  // and by the nesting depth of the optional levels.
  const Int64 cost = Cost(*item) * copies;
  if (Int64(item->Height()) + levels + 2 > cxRegExprMaxDepth || cost > cxRegExprMaxStates) {
    Error(scxRegExprTooBigRepetitionCount, AAt);
    return;
  }
  if (!TakeStates(cost, AAt, scxRegExprTooBigRepetitionCount)) return;

  auto group = std::make_unique<TcxRegExprParserBlockItem>();
  TcxRegExprParserAlt* alt = group->Alternatives().Add(std::make_unique<TcxRegExprParserAlt>());
  for (Integer i = 0; i < AMin; ++i) alt->Add(item->CloneParserItem());
  if (AUnbounded) {
    alt->Add(WithQuantifier(item->CloneParserItem(), std::make_unique<TcxRegExprStarQuantifier>()));
  } else if (levels > 0) {
    // Optional chain, built from the innermost level outwards: x?, (x x?)?, (x (x x?)?)? ...
    std::unique_ptr<TcxRegExprParserItem> chain =
        WithQuantifier(item->CloneParserItem(), std::make_unique<TcxRegExprQuestionQuantifier>());
    for (Int64 level = 1; level < levels; ++level) {
      auto outer = std::make_unique<TcxRegExprParserBlockItem>(
          std::make_unique<TcxRegExprQuestionQuantifier>());
      TcxRegExprParserAlt* outerAlt =
          outer->Alternatives().Add(std::make_unique<TcxRegExprParserAlt>());
      outerAlt->Add(item->CloneParserItem());
      outerAlt->Add(std::move(chain));
      chain = std::move(outer);
    }
    alt->Add(std::move(chain));
  }
  FReplaced.push_back(AAlt.ReplaceLast(std::move(group)));
}

// ---- the expression -------------------------------------------------------------------------

TcxRegExpr::TcxRegExpr()
    : FErrors(std::make_shared<TcxRegExprErrors>()),
      FLexems(std::make_unique<TcxLexems>()),
      FSource(std::make_unique<TMemoryStream>()) {}

TcxRegExpr::~TcxRegExpr() = default;

void TcxRegExpr::Discard() {
  FSource->Clear();
  FErrors->Clear();
  FLexems->Clear();
  FBlocks.clear();
  FAutomat.reset();
  FReadIndex = 0;
  FLexemIndex = 0;
  FColumn = 0;
  FLine = 1;
  FCompiled = false;
}

void TcxRegExpr::RaiseErrors() {
  FBlocks.clear();
  throw EcxRegExprError(FErrors);
}

void TcxRegExpr::Compile(TStream* AStream) {
  // Read the text first: the stream may be this expression's own source.
  String text;
  if (AStream) {
    TStringStream copy;
    if (AStream->Size() > 0) copy.CopyFrom(*AStream, 0);
    text = copy.DataString();
  }
  FFirstCompile = false;
  Discard();
  if (!AStream) {
    FErrors->Add(scxRegExprNotAssignedSourceStream);
    RaiseErrors();
  }
  FSource->WriteBytes(text);
  bool blank = true;
  for (char ch : text)
    if (!IsBlankChar(static_cast<unsigned char>(ch))) {
      blank = false;
      break;
    }
  if (blank) {
    FErrors->Add(scxRegExprEmptySourceStream);
    RaiseErrors();
  }
  TcxRegExprCompiler compiler(*this, text);
  compiler.Tokenize();
  if (FErrors->Count() > 0) RaiseErrors();
  std::unique_ptr<TcxRegExprParserAlts> tree = compiler.Parse();
  if (FErrors->Count() > 0) RaiseErrors();
  if (!cxRegExprLinkParseTree(*tree, cxRegExprMaxTransitions)) {
    FErrors->Add(scxRegExprTooComplex);
    RaiseErrors();
  }
  FAutomat = std::make_unique<TcxRegExprAutomat>(std::move(tree), this);
  FCompiled = true;
  if (FForcedInsertion) FAutomat->InsertForcedChars();
}

void TcxRegExpr::Compile(const String& AText) {
  TStringStream stream(AText);
  Compile(&stream);
}

TStream* TcxRegExpr::SourceStream() const { return FCompiled ? FSource.get() : nullptr; }

String TcxRegExpr::ErrorText(const TcxRegExprError& AError) {
  if (AError.Line <= 0) return AError.Message;
  String text = String(scxRegExprLine) + IntToStr(AError.Line);
  if (AError.Column > 0) text += ", " + String(scxRegExprChar) + IntToStr(AError.Column);
  return text + ": " + AError.Message;
}

void TcxRegExpr::CheckCompiled() const {
  if (!FCompiled || !FAutomat) throw Exception(scxRegExprNotCompiled);
}

bool TcxRegExpr::AtFinal() const {
  CheckCompiled();
  return FAutomat->AtFinal();
}

bool TcxRegExpr::AtStart() const {
  CheckCompiled();
  return FAutomat->AtStart();
}

bool TcxRegExpr::Next(char32_t& Ch) {
  CheckCompiled();
  const bool accepted = FAutomat->Advance(Ch, FCaseInsensitive);
  if (accepted && !FAutomat->AtFinal() && FForcedInsertion) FAutomat->InsertForcedChars();
  return accepted;
}

String TcxRegExpr::Consume(const String& AText) {
  CheckCompiled();
  String result;
  size_t pos = 0;
  while (pos < AText.size()) {
    const char32_t given = Utf8DecodeReplacing(AText, pos);
    char32_t ch = given;
    if (Next(ch)) Utf8Append(result, given);
  }
  return result;
}

bool TcxRegExpr::Prev() {
  CheckCompiled();
  if (FForcedInsertion) FAutomat->RemoveForcedChars();
  return FAutomat->StepBack();
}

void TcxRegExpr::Rewind() {
  CheckCompiled();
  FAutomat->Rewind();
}

void TcxRegExpr::SetForcedInsertion(bool Value) {
  FForcedInsertion = Value;
  if (FCompiled && FAutomat && Value) FAutomat->InsertForcedChars();
}

TcxRegExprAutomat* TcxRegExpr::Automat() const {
  CheckCompiled();
  return FAutomat.get();
}

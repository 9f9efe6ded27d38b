// The matching side of regular-expression masks: character matchers, states, the parse
// tree with its linking into a state graph, and the automaton that follows the graph.

#include <algorithm>
#include <atomic>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxRegExpr.h"

// ---- character matchers -------------------------------------------------------------------

bool TcxRegExprSymbol::Accepts(char32_t& Ch, bool CaseInsensitive) const {
  if (Ch == FChar) return true;
  if (CaseInsensitive && UnicodeToUpper(Ch) == UnicodeToUpper(FChar)) {
    Ch = FChar;
    return true;
  }
  return false;
}

std::unique_ptr<TcxRegExprItem> TcxRegExprSymbol::CloneItem() const {
  return std::make_unique<TcxRegExprSymbol>(FChar);
}

char32_t TcxRegExprTimeSeparator::Separator() {
  return static_cast<unsigned char>(FormatSettings().TimeSeparator);
}

bool TcxRegExprTimeSeparator::Accepts(char32_t& Ch, bool) const { return Ch == Separator(); }

std::unique_ptr<TcxRegExprItem> TcxRegExprTimeSeparator::CloneItem() const {
  return std::make_unique<TcxRegExprTimeSeparator>();
}

char32_t TcxRegExprDateSeparator::Separator() {
  return static_cast<unsigned char>(FormatSettings().DateSeparator);
}

bool TcxRegExprDateSeparator::Accepts(char32_t& Ch, bool) const { return Ch == Separator(); }

std::unique_ptr<TcxRegExprItem> TcxRegExprDateSeparator::CloneItem() const {
  return std::make_unique<TcxRegExprDateSeparator>();
}

bool TcxRegExprSubrange::Accepts(char32_t& Ch, bool) const { return FLow <= Ch && Ch <= FHigh; }

std::unique_ptr<TcxRegExprItem> TcxRegExprSubrange::CloneItem() const {
  return std::make_unique<TcxRegExprSubrange>(FLow, FHigh);
}

bool TcxRegExprUserEnumeration::Accepts(char32_t& Ch, bool CaseInsensitive) const {
  bool found = false;
  for (const auto& item : FItems) {
    char32_t c = Ch;
    if (item->Accepts(c, CaseInsensitive)) {
      found = true;
      if (!FNegated) Ch = c;
      break;
    }
  }
  return found != FNegated;
}

std::unique_ptr<TcxRegExprItem> TcxRegExprUserEnumeration::CloneItem() const {
  auto result = std::make_unique<TcxRegExprUserEnumeration>(FNegated);
  for (const auto& item : FItems) result->Add(item->CloneItem());
  return result;
}

bool TcxRegExprDigit::Accepts(char32_t& Ch, bool) const {
  return (Ch >= U'0' && Ch <= U'9') != FNegated;
}

std::unique_ptr<TcxRegExprItem> TcxRegExprDigit::CloneItem() const {
  return std::make_unique<TcxRegExprDigit>(FNegated);
}

bool TcxRegExprIdLetter::Accepts(char32_t& Ch, bool) const {
  const bool word = (Ch >= U'a' && Ch <= U'z') || (Ch >= U'A' && Ch <= U'Z') ||
                    (Ch >= U'0' && Ch <= U'9') || Ch == U'_';
  return word != FNegated;
}

std::unique_ptr<TcxRegExprItem> TcxRegExprIdLetter::CloneItem() const {
  return std::make_unique<TcxRegExprIdLetter>(FNegated);
}

bool TcxRegExprSpace::Accepts(char32_t& Ch, bool) const {
  const bool blank = Ch == 0 || Ch == 9 || Ch == 10 || Ch == 12 || Ch == 13 || Ch == 32;
  return blank != FNegated;
}

std::unique_ptr<TcxRegExprItem> TcxRegExprSpace::CloneItem() const {
  return std::make_unique<TcxRegExprSpace>(FNegated);
}

bool TcxRegExprAll::Accepts(char32_t&, bool) const { return !FNegated; }

std::unique_ptr<TcxRegExprItem> TcxRegExprAll::CloneItem() const {
  return std::make_unique<TcxRegExprAll>(FNegated);
}

// ---- state walks ----------------------------------------------------------------------------

// Visits the character states reachable from given states through block states, each state
// once per walk: stepping a set therefore never holds a state twice, and a cycle of block
// states (a repeated group that can match nothing) ends instead of recursing forever.
class TcxRegExprStateWalker {
public:
  TcxRegExprStateWalker() : FStamp(++NextStamp) {}

  template <class F>
  void Visit(TcxRegExprState* ARoot, F&& AVisit) {
    FStack.push_back(ARoot);
    while (!FStack.empty()) {
      TcxRegExprState* state = FStack.back();
      FStack.pop_back();
      if (state->FMark == FStamp) continue;
      state->FMark = FStamp;
      if (state->IsBlockState()) {
        const auto& successors = state->FSuccessors;
        for (auto it = successors.rbegin(); it != successors.rend(); ++it)
          if ((*it)->FMark != FStamp) FStack.push_back(*it);
      } else {
        AVisit(static_cast<TcxRegExprSimpleState*>(state));
      }
    }
  }

  template <class F>
  void VisitSuccessors(const TcxRegExprState* AState, F&& AVisit) {
    for (TcxRegExprState* successor : AState->FSuccessors) Visit(successor, AVisit);
  }

private:
  static std::atomic<UInt64> NextStamp;
  UInt64 FStamp;
  std::vector<TcxRegExprState*> FStack;
};

std::atomic<UInt64> TcxRegExprStateWalker::NextStamp{0};

namespace {

// Adds the states that accept the character; Ch takes the replacement of the first one.
struct TcxAcceptCollector {
  TcxRegExprStates& Result;
  char32_t Original;
  char32_t& Ch;
  bool CaseInsensitive;
  bool Replaced = false;

  void operator()(TcxRegExprSimpleState* AState) {
    char32_t c = Original;
    if (AState->Accepts(c, CaseInsensitive)) {
      Result.Add(AState);
      if (!Replaced) {
        Ch = c;
        Replaced = true;
      }
    }
  }
};

}  // namespace

// ---- state sets -----------------------------------------------------------------------------

void TcxRegExprStates::AddAll(TcxRegExprStates&& AStates) {
  FItems.insert(FItems.end(), AStates.FItems.begin(), AStates.FItems.end());
  AStates.FItems.clear();
}

bool TcxRegExprStates::Contains(const TcxRegExprState* AState) const {
  for (auto* state : FItems)
    if (state == AState) return true;
  return false;
}

bool TcxRegExprStates::HasFinal() const {
  for (auto* state : FItems)
    if (!state->IsBlockState() && static_cast<TcxRegExprSimpleState*>(state)->Final()) return true;
  return false;
}

TcxRegExprStates TcxRegExprStates::Step(char32_t& Ch, bool CaseInsensitive) const {
  TcxRegExprStates result;
  TcxRegExprStateWalker walker;
  TcxAcceptCollector collect{result, Ch, Ch, CaseInsensitive};
  for (auto* state : FItems) walker.VisitSuccessors(state, collect);
  return result;
}

TcxRegExprStates TcxRegExprStates::Successors() const {
  TcxRegExprStates result;
  TcxRegExprStateWalker walker;
  for (auto* state : FItems)
    walker.VisitSuccessors(state, [&](TcxRegExprSimpleState* s) { result.Add(s); });
  return result;
}

bool TcxRegExprStates::SingleForcedChar(char32_t& Ch) const {
  if (FItems.empty()) return false;
  bool first = true;
  char32_t found = 0;
  for (auto* state : FItems) {
    if (state->IsBlockState()) return false;
    const TcxRegExprItem* matcher = static_cast<TcxRegExprSimpleState*>(state)->Matcher();
    char32_t c;
    if (auto* symbol = dynamic_cast<const TcxRegExprSymbol*>(matcher))
      c = symbol->Char();
    else if (dynamic_cast<const TcxRegExprTimeSeparator*>(matcher))
      c = TcxRegExprTimeSeparator::Separator();
    else if (dynamic_cast<const TcxRegExprDateSeparator*>(matcher))
      c = TcxRegExprDateSeparator::Separator();
    else
      return false;  // the start state (no matcher) and every other matcher
    if (first) {
      found = c;
      first = false;
    } else if (c != found) {
      return false;
    }
  }
  Ch = found;
  return true;
}

// ---- states ---------------------------------------------------------------------------------

TcxRegExprStates TcxRegExprState::Match(char32_t& Ch, bool CaseInsensitive) {
  TcxRegExprStates result;
  TcxRegExprStateWalker walker;
  TcxAcceptCollector collect{result, Ch, Ch, CaseInsensitive};
  walker.Visit(this, collect);
  return result;
}

TcxRegExprStates TcxRegExprState::Expand() {
  TcxRegExprStates result;
  TcxRegExprStateWalker walker;
  walker.Visit(this, [&](TcxRegExprSimpleState* s) { result.Add(s); });
  return result;
}

void TcxRegExprState::AddSuccessors(TcxRegExprStates&& AStates) {
  for (auto* state : AStates.List()) AddSuccessor(state);
  AStates = TcxRegExprStates();
}

TcxRegExprStates TcxRegExprState::Step(char32_t& Ch, bool CaseInsensitive) {
  TcxRegExprStates result;
  TcxRegExprStateWalker walker;
  TcxAcceptCollector collect{result, Ch, Ch, CaseInsensitive};
  walker.VisitSuccessors(this, collect);
  return result;
}

TcxRegExprStates TcxRegExprState::SuccessorClosure() {
  TcxRegExprStates result;
  TcxRegExprStateWalker walker;
  walker.VisitSuccessors(this, [&](TcxRegExprSimpleState* s) { result.Add(s); });
  return result;
}

TcxRegExprSimpleState::TcxRegExprSimpleState(std::unique_ptr<TcxRegExprItem> AMatcher)
    : FMatcher(std::move(AMatcher)) {}

TcxRegExprSimpleState::~TcxRegExprSimpleState() = default;

std::unique_ptr<TcxRegExprState> TcxRegExprSimpleState::CloneState() const {
  return std::make_unique<TcxRegExprSimpleState>(FMatcher ? FMatcher->CloneItem() : nullptr);
}

TcxRegExprStates TcxRegExprBlockState::Match(char32_t& Ch, bool CaseInsensitive) {
  return TcxRegExprState::Match(Ch, CaseInsensitive);
}

TcxRegExprStates TcxRegExprBlockState::Expand() { return TcxRegExprState::Expand(); }

std::unique_ptr<TcxRegExprState> TcxRegExprBlockState::CloneState() const {
  return std::make_unique<TcxRegExprBlockState>();
}

// ---- quantifiers ----------------------------------------------------------------------------

std::unique_ptr<TcxRegExprQuantifier> TcxRegExprSimpleQuantifier::CloneQuantifier() const {
  return std::make_unique<TcxRegExprSimpleQuantifier>();
}
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprQuestionQuantifier::CloneQuantifier() const {
  return std::make_unique<TcxRegExprQuestionQuantifier>();
}
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprStarQuantifier::CloneQuantifier() const {
  return std::make_unique<TcxRegExprStarQuantifier>();
}
std::unique_ptr<TcxRegExprQuantifier> TcxRegExprPlusQuantifier::CloneQuantifier() const {
  return std::make_unique<TcxRegExprPlusQuantifier>();
}

// ---- parse tree -----------------------------------------------------------------------------

TcxRegExprParserItem::TcxRegExprParserItem(std::unique_ptr<TcxRegExprQuantifier> AQuantifier)
    : FQuantifier(AQuantifier ? std::move(AQuantifier)
                              : std::make_unique<TcxRegExprSimpleQuantifier>()) {}

TcxRegExprParserItem::~TcxRegExprParserItem() = default;

bool TcxRegExprParserItem::CanBeEmpty() const { return MayBeAbsent(); }

bool TcxRegExprParserItem::HasNoQuantifier() const {
  return dynamic_cast<const TcxRegExprSimpleQuantifier*>(FQuantifier.get()) != nullptr;
}

void TcxRegExprParserItem::ReplaceQuantifier(std::unique_ptr<TcxRegExprQuantifier> AQuantifier) {
  if (AQuantifier) FQuantifier = std::move(AQuantifier);
}

TcxRegExprParserSimpleItem::TcxRegExprParserSimpleItem(
    std::unique_ptr<TcxRegExprSimpleState> AState, std::unique_ptr<TcxRegExprQuantifier> AQuantifier)
    : TcxRegExprParserItem(std::move(AQuantifier)), FState(std::move(AState)) {}

TcxRegExprParserSimpleItem::~TcxRegExprParserSimpleItem() = default;

std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserSimpleItem::CloneParserItem() const {
  std::unique_ptr<TcxRegExprSimpleState> state(
      static_cast<TcxRegExprSimpleState*>(FState->CloneState().release()));
  return std::make_unique<TcxRegExprParserSimpleItem>(std::move(state),
                                                      FQuantifier->CloneQuantifier());
}

namespace {

String DumpChar(char32_t c) {
  if (c < 32 || c == U'\\' || c == U'\'' || c == U'(' || c == U')' || c == U'[' || c == U']' ||
      c == U'{' || c == U'}' || c == U'*' || c == U'+' || c == U'?' || c == U'|' || c == U'.' ||
      c == U'/' || c == U':' || c == U'-' || c == U'^' || c == U' ')
    return "\\x" + IntToHex(static_cast<Int64>(c), 2);
  return Utf8Encode(c);
}

String DumpMatcher(const TcxRegExprItem* m) {
  if (!m) return String();
  if (auto* s = dynamic_cast<const TcxRegExprSymbol*>(m)) return DumpChar(s->Char());
  if (dynamic_cast<const TcxRegExprTimeSeparator*>(m)) return ":";
  if (dynamic_cast<const TcxRegExprDateSeparator*>(m)) return "/";
  if (auto* e = dynamic_cast<const TcxRegExprDigit*>(m)) return e->Negated() ? "\\D" : "\\d";
  if (auto* e = dynamic_cast<const TcxRegExprIdLetter*>(m)) return e->Negated() ? "\\W" : "\\w";
  if (auto* e = dynamic_cast<const TcxRegExprSpace*>(m)) return e->Negated() ? "\\S" : "\\s";
  if (dynamic_cast<const TcxRegExprAll*>(m)) return ".";
  if (auto* e = dynamic_cast<const TcxRegExprUserEnumeration*>(m))
    return e->Negated() ? "[^...]" : "[...]";
  if (dynamic_cast<const TcxRegExprSubrange*>(m)) return "a-z";
  return "?";
}

}  // namespace

String TcxRegExprParserSimpleItem::Dump() const {
  return DumpMatcher(FState->Matcher()) + FQuantifier->Dump();
}

TcxRegExprParserAlt::~TcxRegExprParserAlt() = default;

std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserAlt::ReplaceLast(
    std::unique_ptr<TcxRegExprParserItem> AItem) {
  std::unique_ptr<TcxRegExprParserItem> old = std::move(FItems.back());
  FItems.back() = std::move(AItem);
  return old;
}

std::unique_ptr<TcxRegExprParserAlt> TcxRegExprParserAlt::Clone() const {
  auto result = std::make_unique<TcxRegExprParserAlt>();
  for (const auto& item : FItems) result->Add(item->CloneParserItem());
  return result;
}

bool TcxRegExprParserAlt::AllMayBeAbsent() const {
  for (const auto& item : FItems)
    if (!item->MayBeAbsent()) return false;
  return true;
}

bool TcxRegExprParserAlt::AllCanBeEmpty() const {
  for (const auto& item : FItems)
    if (!item->CanBeEmpty()) return false;
  return true;
}

String TcxRegExprParserAlt::Dump() const {
  String result;
  for (const auto& item : FItems) result += item->Dump();
  return result;
}

TcxRegExprParserAlts::~TcxRegExprParserAlts() = default;

TcxRegExprParserAlt* TcxRegExprParserAlts::Add(std::unique_ptr<TcxRegExprParserAlt> AAlt) {
  FItems.push_back(std::move(AAlt));
  return FItems.back().get();
}

std::unique_ptr<TcxRegExprParserAlts> TcxRegExprParserAlts::Clone() const {
  auto result = std::make_unique<TcxRegExprParserAlts>();
  for (const auto& alt : FItems) result->Add(alt->Clone());
  return result;
}

String TcxRegExprParserAlts::Dump() const {
  String result;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) result += "|";
    result += FItems[i]->Dump();
  }
  return result;
}

TcxRegExprParserBlockItem::TcxRegExprParserBlockItem(
    std::unique_ptr<TcxRegExprQuantifier> AQuantifier)
    : TcxRegExprParserItem(std::move(AQuantifier)),
      FAlternatives(std::make_unique<TcxRegExprParserAlts>()),
      FExit(std::make_unique<TcxRegExprBlockState>()),
      FEntry(std::make_unique<TcxRegExprBlockState>()) {}

TcxRegExprParserBlockItem::~TcxRegExprParserBlockItem() = default;

bool TcxRegExprParserBlockItem::CanBeEmpty() const {
  if (MayBeAbsent()) return true;
  for (Integer i = 0; i < FAlternatives->Count(); ++i)
    if (FAlternatives->Items(i)->AllCanBeEmpty()) return true;
  return false;
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserBlockItem::CloneParserItem() const {
  auto result = std::make_unique<TcxRegExprParserBlockItem>(FQuantifier->CloneQuantifier());
  result->FAlternatives = FAlternatives->Clone();
  return result;
}

String TcxRegExprParserBlockItem::Dump() const {
  String text(1, '(');
  text += FAlternatives->Dump();
  text += ')';
  text += FQuantifier->Dump();
  return text;
}

namespace {

// Marks final the items from the last one backwards while what follows them can match nothing:
// an item that may be absent, and also a group that can be passed without input though it has
// no quantifier of its own (x{0,2} is such a group, and so is (x?)), so that "1." is a complete
// word of [0-9]([.][0-9]{0,2})? and "a" of ab{0,1}.
void MarkAltFinal(const TcxRegExprParserAlt& AAlt) {
  for (Integer i = AAlt.Count() - 1; i >= 0; --i) {
    TcxRegExprParserItem* item = AAlt.Items(i);
    item->MarkFinal();
    if (!item->CanBeEmpty()) break;
  }
}

}  // namespace

void TcxRegExprParserBlockItem::MarkFinal() {
  for (Integer i = 0; i < FAlternatives->Count(); ++i) MarkAltFinal(*FAlternatives->Items(i));
}

Integer TcxRegExprParserBlockItem::StateCount() const {
  Integer count = 0;
  for (Integer i = 0; i < FAlternatives->Count(); ++i) {
    const TcxRegExprParserAlt& alt = *FAlternatives->Items(i);
    for (Integer j = 0; j < alt.Count(); ++j) count += alt.Items(j)->StateCount();
  }
  return count;
}

Integer TcxRegExprParserBlockItem::Height() const {
  Integer height = 0;
  for (Integer i = 0; i < FAlternatives->Count(); ++i) {
    const TcxRegExprParserAlt& alt = *FAlternatives->Items(i);
    for (Integer j = 0; j < alt.Count(); ++j) height = std::max(height, alt.Items(j)->Height());
  }
  return height + 1;
}

// ---- linking --------------------------------------------------------------------------------

namespace {

class TcxRegExprLinker {
public:
  explicit TcxRegExprLinker(Integer AMaxTransitions) : FBudget(AMaxTransitions) {}

  bool Exhausted() const { return FBudget < 0; }

  void Connect(TcxRegExprState* AFrom, TcxRegExprState* ATo) {
    if (--FBudget < 0) return;
    AFrom->AddSuccessor(ATo);
  }

  // The entries of the items from AFirst up to and including the first that cannot be
  // skipped become successors of AFrom. Answers whether every one of them can be skipped.
  bool ConnectEntries(TcxRegExprState* AFrom, const TcxRegExprParserAlt& AAlt, Integer AFirst) {
    for (Integer j = AFirst; j < AAlt.Count() && !Exhausted(); ++j) {
      TcxRegExprParserItem* item = AAlt.Items(j);
      Connect(AFrom, item->EntryState());
      if (!item->MayBeAbsent()) return false;
    }
    return true;
  }

  void LinkAlt(const TcxRegExprParserAlt& AAlt) {
    for (Integer i = 0; i < AAlt.Count() && !Exhausted(); ++i) {
      TcxRegExprParserItem* item = AAlt.Items(i);
      ConnectEntries(item->ExitState(), AAlt, i + 1);
      if (item->MayRepeat()) Connect(item->ExitState(), item->EntryState());
      if (auto* block = dynamic_cast<TcxRegExprParserBlockItem*>(item)) LinkBlock(*block);
    }
  }

  void LinkBlock(TcxRegExprParserBlockItem& ABlock) {
    TcxRegExprParserAlts& alts = ABlock.Alternatives();
    for (Integer a = 0; a < alts.Count() && !Exhausted(); ++a) {
      const TcxRegExprParserAlt& alt = *alts.Items(a);
      if (ConnectEntries(ABlock.EntryState(), alt, 0)) Connect(ABlock.EntryState(), ABlock.ExitState());
      LinkAlt(alt);
      for (Integer k = alt.Count() - 1; k >= 0; --k) {
        TcxRegExprParserItem* item = alt.Items(k);
        Connect(item->ExitState(), ABlock.ExitState());
        if (!item->MayBeAbsent()) break;
      }
    }
  }

  void LinkTree(TcxRegExprParserAlts& ATree) {
    for (Integer a = 0; a < ATree.Count() && !Exhausted(); ++a) LinkAlt(*ATree.Items(a));
  }

private:
  Integer FBudget;
};

}  // namespace

bool cxRegExprLinkParseTree(TcxRegExprParserAlts& ATree, Integer AMaxTransitions) {
  TcxRegExprLinker linker(AMaxTransitions);
  linker.LinkTree(ATree);
  return !linker.Exhausted();
}

// ---- automaton ------------------------------------------------------------------------------

TcxRegExprAutomat::TcxRegExprAutomat(std::unique_ptr<TcxRegExprParserAlts> AParseTree,
                                     TcxRegExpr* AOwner)
    : FParseTree(std::move(AParseTree)),
      FStartState(std::make_unique<TcxRegExprSimpleState>()),
      FOwner(AOwner) {
  bool emptyIsComplete = false;
  for (Integer a = 0; a < FParseTree->Count(); ++a) {
    const TcxRegExprParserAlt& alt = *FParseTree->Items(a);
    bool allSkippable = true;
    for (Integer j = 0; j < alt.Count(); ++j) {
      TcxRegExprParserItem* item = alt.Items(j);
      FStartState->AddSuccessor(item->EntryState());
      if (!item->MayBeAbsent()) {
        allSkippable = false;
        break;
      }
    }
    if (allSkippable || alt.AllCanBeEmpty()) emptyIsComplete = true;
    MarkAltFinal(alt);
  }
  if (emptyIsComplete) FStartState->MarkFinal();
  FCurrentStates.Add(FStartState.get());
}

TcxRegExprAutomat::~TcxRegExprAutomat() = default;

bool TcxRegExprAutomat::AtStart() const {
  return FCurrentStates.Count() > 0 && FCurrentStates.Items(0) == FStartState.get();
}

bool TcxRegExprAutomat::Advance(char32_t& Ch, bool CaseInsensitive) {
  TcxRegExprStates next = FCurrentStates.Step(Ch, CaseInsensitive);
  if (next.Empty()) return false;
  PushHistory();
  FCurrentStates = std::move(next);
  return true;
}

bool TcxRegExprAutomat::StepBack() {
  std::optional<TcxRegExprStates> previous = PopHistory();
  if (!previous) return false;
  FCurrentStates = std::move(*previous);
  return true;
}

void TcxRegExprAutomat::Rewind() {
  FHistory.clear();
  FCurrentStates = TcxRegExprStates();
  FCurrentStates.Add(FStartState.get());
}

void TcxRegExprAutomat::PushHistory() { FHistory.emplace_back(FCurrentStates); }

std::optional<TcxRegExprStates> TcxRegExprAutomat::PopHistory() {
  if (FHistory.empty()) return std::nullopt;
  std::optional<TcxRegExprStates> result = std::move(FHistory.back());
  FHistory.pop_back();
  return result;
}

void TcxRegExprAutomat::InsertForcedChars() {
  // Every inserted character takes a new history entry; the bound only guards against a
  // cycle of forced characters that never reaches a final state.
  for (Integer guard = 0; guard < cxRegExprMaxStates + 1 && !AtFinal(); ++guard) {
    TcxRegExprStates candidates = CandidateStates();
    char32_t ch;
    if (!candidates.SingleForcedChar(ch)) return;
    if (FOwner) FOwner->DoForcedCharInserted(ch);
    PushHistory();
    FCurrentStates = std::move(candidates);
  }
}

void TcxRegExprAutomat::RemoveForcedChars() {
  char32_t ch;
  while (FCurrentStates.SingleForcedChar(ch)) {
    std::optional<TcxRegExprStates> previous = PopHistory();
    if (!previous) {
      FHistory.emplace_back(std::nullopt);
      return;
    }
    char32_t forced;
    if (!previous->Successors().SingleForcedChar(forced) || previous->HasFinal()) {
      FHistory.emplace_back(std::move(previous));
      return;
    }
    if (FOwner) FOwner->DoForcedCharRemoved();
    FCurrentStates = std::move(*previous);
  }
}

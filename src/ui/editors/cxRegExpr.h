#pragma once
// Regular-expression masks: the compiler turns the text of a mask into a state automaton
// that checks input one character at a time, can step back, and can type by itself the
// characters the expression forces (a separator that is the only possible next character).
//
// The dialect is made for input masks: blanks outside quotes are ignored, literal text is
// quoted with apostrophes ('a b'), repetition counts are expanded into copies, a
// back-reference \n repeats the pattern (not the matched text) of the n-th group, "/" and ":"
// stand for the locale's date and time separators and \p for its decimal separator.
//
// Headless: the regular-expression mask modes own a TcxRegExpr and feed it the characters
// the user types (Next), step it back when the user deletes (Prev), and listen to its
// forced-character events. Characters are code points; texts are UTF-8.

#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/System.h"

class TStream;
class TMemoryStream;
class TcxRegExpr;
class TcxRegExprCompiler;

// ---- resource texts ---------------------------------------------------------------------

inline constexpr char scxRegExprLine[] = "Line";
inline constexpr char scxRegExprChar[] = "Char";
inline constexpr char scxRegExprNotAssignedSourceStream[] = "The source stream is not assigned";
inline constexpr char scxRegExprEmptySourceStream[] = "The source stream is empty";
inline constexpr char scxRegExprCantUsePlusQuantifier[] = "The '+' quantifier cannot be applied here";
inline constexpr char scxRegExprCantUseStarQuantifier[] = "The '*' quantifier cannot be applied here";
inline constexpr char scxRegExprCantCreateEmptyAlt[] = "The alternative should not be empty";
inline constexpr char scxRegExprCantCreateEmptyBlock[] = "The block should not be empty";
inline constexpr char scxRegExprIllegalSymbol[] = "Illegal '%s'";
inline constexpr char scxRegExprIllegalQuantifier[] = "Illegal quantifier '%s'";
inline constexpr char scxRegExprIllegalIntegerValue[] = "Illegal integer value";
inline constexpr char scxRegExprTooBigReferenceNumber[] = "Too big reference number";
inline constexpr char scxRegExprCantCreateEmptyEnum[] = "Can't create empty enumeration";
inline constexpr char scxRegExprSubrangeOrder[] =
    "The starting character of the subrange must be less than the finishing one";
inline constexpr char scxRegExprHexNumberExpected0[] = "Hexadecimal number expected";
inline constexpr char scxRegExprHexNumberExpected[] = "Hexadecimal number expected but '%s' found";
inline constexpr char scxRegExprMissing[] = "Missing '%s'";
inline constexpr char scxRegExprUnnecessary[] = "Unnecessary '%s'";
inline constexpr char scxRegExprIncorrectSpace[] = "The space character is not allowed after '\\'";
inline constexpr char scxRegExprIncorrectParameterQuantifier[] = "Incorrect parameter quantifier";
inline constexpr char scxRegExprCantUseParameterQuantifier[] =
    "The parameter quantifier cannot be applied here";
// Limits of this implementation: repetition counts that would expand beyond the state budget
// (or do not fit 32 bits), and blocks nested too deeply.
inline constexpr char scxRegExprTooBigRepetitionCount[] = "Too big repetition count";
inline constexpr char scxRegExprTooComplex[] = "The expression is too complex";
inline constexpr char scxRegExprNotCompiled[] = "Regular expression is not compiled";

// Limits of the compiler. Every repetition becomes a copy of the repeated item, so counts
// are bounded by the number of character states they produce; the nesting depth (groups
// and the nested optional levels that bounds produce) is bounded too.
inline constexpr Integer cxRegExprMaxStates = 20000;
inline constexpr Integer cxRegExprMaxDepth = 1000;
inline constexpr Integer cxRegExprMaxTransitions = 1000000;

// ---- lexems and errors --------------------------------------------------------------------

enum : Integer {
  lcSymbol = 0,
  lcOperator = 1,
  lcInteger = 2,
  lcAll = 3,
  lcWord = 4,
  lcNotWord = 5,
  lcDigit = 6,
  lcNotDigit = 7,
  lcSpace = 8,
  lcNotSpace = 9,
  lcReference = 10,
  lcDateSeparator = 11,
  lcTimeSeparator = 12,
};

struct TcxLexem {
  Integer Column = 0;  // 1-based position of the first character within its line
  Integer Code = 0;
  Integer Line = 0;    // 1-based
  String Value;
};

class TcxLexems : public TObject {
  BX_CLASS(TcxLexems, TObject)
  void Add(const TcxLexem& ALexem) { FItems.push_back(ALexem); }
  void Clear() { FItems.clear(); }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  const TcxLexem& Items(Integer Index) const { return FItems.at(static_cast<size_t>(Index)); }

private:
  std::vector<TcxLexem> FItems;
};

struct TcxRegExprError {
  Integer Column = 0;  // 0: unknown
  Integer Line = 0;    // 0: unknown
  String Message;
};

class TcxRegExprErrors : public TObject {
  BX_CLASS(TcxRegExprErrors, TObject)
  void Add(const TcxRegExprError& AError) { FItems.push_back(AError); }
  void Add(const String& AMessage, Integer ALine = 0, Integer AColumn = 0) {
    FItems.push_back({AColumn, ALine, AMessage});
  }
  void Clear() { FItems.clear(); }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  const TcxRegExprError& Items(Integer Index) const { return FItems.at(static_cast<size_t>(Index)); }

private:
  std::vector<TcxRegExprError> FItems;
};

// Raised by a failed compile. Its own message is empty: readers format the errors
// (TcxRegExpr::ErrorText). The list is the expression's own (shared, so the exception stays
// valid even when the expression is gone); the next compile clears it.
class EcxRegExprError : public Exception {
public:
  explicit EcxRegExprError(std::shared_ptr<const TcxRegExprErrors> AErrors)
      : Exception(String()), FErrors(std::move(AErrors)) {}
  const char* ClassName() const noexcept override { return "EcxRegExprError"; }
  const TcxRegExprErrors& Errors() const { return *FErrors; }

private:
  std::shared_ptr<const TcxRegExprErrors> FErrors;
};

// ---- character matchers ---------------------------------------------------------------------

class TcxRegExprItem : public TObject {
  BX_CLASS(TcxRegExprItem, TObject)
  // Whether the character is accepted; a case-insensitive symbol replaces it by its own.
  virtual bool Accepts(char32_t& Ch, bool CaseInsensitive) const = 0;
  virtual std::unique_ptr<TcxRegExprItem> CloneItem() const = 0;
};

class TcxRegExprSymbol : public TcxRegExprItem {
  BX_CLASS(TcxRegExprSymbol, TcxRegExprItem)
  explicit TcxRegExprSymbol(char32_t AChar) : FChar(AChar) {}
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
  char32_t Char() const { return FChar; }

private:
  char32_t FChar;
};

// Matches the locale's time separator as it is at the moment of the test.
class TcxRegExprTimeSeparator : public TcxRegExprItem {
  BX_CLASS(TcxRegExprTimeSeparator, TcxRegExprItem)
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
  static char32_t Separator();
};

// Matches the locale's date separator as it is at the moment of the test.
class TcxRegExprDateSeparator : public TcxRegExprItem {
  BX_CLASS(TcxRegExprDateSeparator, TcxRegExprItem)
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
  static char32_t Separator();
};

class TcxRegExprSubrange : public TcxRegExprItem {
  BX_CLASS(TcxRegExprSubrange, TcxRegExprItem)
  TcxRegExprSubrange(char32_t ALow, char32_t AHigh) : FLow(ALow), FHigh(AHigh) {}
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;

private:
  char32_t FLow, FHigh;
};

class TcxRegExprEnumeration : public TcxRegExprItem {
  BX_CLASS(TcxRegExprEnumeration, TcxRegExprItem)
  explicit TcxRegExprEnumeration(bool ANegated = false) : FNegated(ANegated) {}
  bool Negated() const { return FNegated; }

protected:
  bool FNegated;
};

class TcxRegExprUserEnumeration : public TcxRegExprEnumeration {
  BX_CLASS(TcxRegExprUserEnumeration, TcxRegExprEnumeration)
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
  void Add(std::unique_ptr<TcxRegExprItem> AItem) { FItems.push_back(std::move(AItem)); }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }

private:
  std::vector<std::unique_ptr<TcxRegExprItem>> FItems;
};

class TcxRegExprDigit : public TcxRegExprEnumeration {
  BX_CLASS(TcxRegExprDigit, TcxRegExprEnumeration)
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
};

class TcxRegExprIdLetter : public TcxRegExprEnumeration {
  BX_CLASS(TcxRegExprIdLetter, TcxRegExprEnumeration)
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
};

class TcxRegExprSpace : public TcxRegExprEnumeration {
  BX_CLASS(TcxRegExprSpace, TcxRegExprEnumeration)
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
};

class TcxRegExprAll : public TcxRegExprEnumeration {
  BX_CLASS(TcxRegExprAll, TcxRegExprEnumeration)
  using TcxRegExprEnumeration::TcxRegExprEnumeration;
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TcxRegExprItem> CloneItem() const override;
};

// ---- states -----------------------------------------------------------------------------

class TcxRegExprState;

// A set of states (not owned). Sets built by stepping hold every state once.
class TcxRegExprStates {
public:
  void Add(TcxRegExprState* AState) { FItems.push_back(AState); }
  void AddAll(TcxRegExprStates&& AStates);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TcxRegExprState* Items(Integer Index) const { return FItems.at(static_cast<size_t>(Index)); }
  bool Empty() const { return FItems.empty(); }
  bool Contains(const TcxRegExprState* AState) const;
  // Some member is a final simple state.
  bool HasFinal() const;
  // The states reached from the members by one character.
  TcxRegExprStates Step(char32_t& Ch, bool CaseInsensitive) const;
  // Every character state the next character could reach.
  TcxRegExprStates Successors() const;
  // True when every member matches exactly one and the same character (a symbol or a
  // separator); Ch receives it.
  bool SingleForcedChar(char32_t& Ch) const;

  const std::vector<TcxRegExprState*>& List() const { return FItems; }

private:
  std::vector<TcxRegExprState*> FItems;
};

class TcxRegExprState : public TObject {
  BX_CLASS(TcxRegExprState, TObject)
  // The character states this state leads to with the character (itself for a character
  // state that accepts it; for a block state, what its successors accept).
  virtual TcxRegExprStates Match(char32_t& Ch, bool CaseInsensitive);
  virtual std::unique_ptr<TcxRegExprState> CloneState() const = 0;
  // The character states this state stands for (itself, or for a block state, what its
  // successors stand for).
  virtual TcxRegExprStates Expand();
  virtual bool IsBlockState() const { return false; }

  void AddSuccessor(TcxRegExprState* AState) { FSuccessors.push_back(AState); }
  void AddSuccessors(TcxRegExprStates&& AStates);
  TcxRegExprStates Step(char32_t& Ch, bool CaseInsensitive);
  TcxRegExprStates SuccessorClosure();
  const std::vector<TcxRegExprState*>& Successors() const { return FSuccessors; }

private:
  friend class TcxRegExprStateWalker;
  std::vector<TcxRegExprState*> FSuccessors;
  UInt64 FMark = 0;  // visit stamp of the walk in progress
};

class TcxRegExprSimpleState : public TcxRegExprState {
  BX_CLASS(TcxRegExprSimpleState, TcxRegExprState)
  // Without a matcher (the automaton's start state) the state accepts nothing.
  explicit TcxRegExprSimpleState(std::unique_ptr<TcxRegExprItem> AMatcher = nullptr);
  ~TcxRegExprSimpleState() override;
  std::unique_ptr<TcxRegExprState> CloneState() const override;
  bool Final() const { return FFinal; }
  void MarkFinal() { FFinal = true; }
  const TcxRegExprItem* Matcher() const { return FMatcher.get(); }
  bool Accepts(char32_t& Ch, bool CaseInsensitive) const {
    return FMatcher && FMatcher->Accepts(Ch, CaseInsensitive);
  }

private:
  bool FFinal = false;
  std::unique_ptr<TcxRegExprItem> FMatcher;
};

// Entry or exit of a group: characters pass through it to its successors.
class TcxRegExprBlockState : public TcxRegExprState {
  BX_CLASS(TcxRegExprBlockState, TcxRegExprState)
  TcxRegExprStates Match(char32_t& Ch, bool CaseInsensitive) override;
  TcxRegExprStates Expand() override;
  std::unique_ptr<TcxRegExprState> CloneState() const override;
  bool IsBlockState() const override { return true; }
};

// ---- parse tree -----------------------------------------------------------------------------

class TcxRegExprQuantifier : public TObject {
  BX_CLASS(TcxRegExprQuantifier, TObject)
  virtual bool AllowsZero() const = 0;
  virtual bool AllowsMany() const = 0;
  virtual std::unique_ptr<TcxRegExprQuantifier> CloneQuantifier() const = 0;
  virtual String Dump() const = 0;
};

class TcxRegExprSimpleQuantifier : public TcxRegExprQuantifier {
  BX_CLASS(TcxRegExprSimpleQuantifier, TcxRegExprQuantifier)
  bool AllowsZero() const override { return false; }
  bool AllowsMany() const override { return false; }
  std::unique_ptr<TcxRegExprQuantifier> CloneQuantifier() const override;
  String Dump() const override { return String(); }
};

class TcxRegExprQuestionQuantifier : public TcxRegExprQuantifier {
  BX_CLASS(TcxRegExprQuestionQuantifier, TcxRegExprQuantifier)
  bool AllowsZero() const override { return true; }
  bool AllowsMany() const override { return false; }
  std::unique_ptr<TcxRegExprQuantifier> CloneQuantifier() const override;
  String Dump() const override { return "?"; }
};

class TcxRegExprStarQuantifier : public TcxRegExprQuantifier {
  BX_CLASS(TcxRegExprStarQuantifier, TcxRegExprQuantifier)
  bool AllowsZero() const override { return true; }
  bool AllowsMany() const override { return true; }
  std::unique_ptr<TcxRegExprQuantifier> CloneQuantifier() const override;
  String Dump() const override { return "*"; }
};

class TcxRegExprPlusQuantifier : public TcxRegExprQuantifier {
  BX_CLASS(TcxRegExprPlusQuantifier, TcxRegExprQuantifier)
  bool AllowsZero() const override { return false; }
  bool AllowsMany() const override { return true; }
  std::unique_ptr<TcxRegExprQuantifier> CloneQuantifier() const override;
  String Dump() const override { return "+"; }
};

class TcxRegExprParserItem : public TObject {
  BX_CLASS(TcxRegExprParserItem, TObject)
  // Without a quantifier the item takes the simple one (exactly once).
  explicit TcxRegExprParserItem(std::unique_ptr<TcxRegExprQuantifier> AQuantifier = nullptr);
  ~TcxRegExprParserItem() override;

  virtual bool CanBeEmpty() const;
  virtual std::unique_ptr<TcxRegExprParserItem> CloneParserItem() const = 0;
  virtual String Dump() const = 0;
  virtual void MarkFinal() = 0;

  // The state a character enters the item by, and the one it leaves by.
  virtual TcxRegExprState* EntryState() const = 0;
  virtual TcxRegExprState* ExitState() const = 0;
  // Number of character states in the item, and its nesting height (0 for a character).
  virtual Integer StateCount() const = 0;
  virtual Integer Height() const = 0;

  bool MayBeAbsent() const { return FQuantifier->AllowsZero(); }
  bool MayRepeat() const { return FQuantifier->AllowsMany(); }
  bool HasNoQuantifier() const;
  // Frees the old quantifier; a null one is ignored.
  void ReplaceQuantifier(std::unique_ptr<TcxRegExprQuantifier> AQuantifier);
  const TcxRegExprQuantifier& Quantifier() const { return *FQuantifier; }

protected:
  std::unique_ptr<TcxRegExprQuantifier> FQuantifier;
};

class TcxRegExprParserSimpleItem : public TcxRegExprParserItem {
  BX_CLASS(TcxRegExprParserSimpleItem, TcxRegExprParserItem)
  TcxRegExprParserSimpleItem(std::unique_ptr<TcxRegExprSimpleState> AState,
                             std::unique_ptr<TcxRegExprQuantifier> AQuantifier = nullptr);
  ~TcxRegExprParserSimpleItem() override;
  bool CanBeEmpty() const override { return MayBeAbsent(); }
  std::unique_ptr<TcxRegExprParserItem> CloneParserItem() const override;
  String Dump() const override;
  void MarkFinal() override { FState->MarkFinal(); }
  TcxRegExprState* EntryState() const override { return FState.get(); }
  TcxRegExprState* ExitState() const override { return FState.get(); }
  Integer StateCount() const override { return 1; }
  Integer Height() const override { return 0; }
  TcxRegExprSimpleState* State() const { return FState.get(); }

private:
  std::unique_ptr<TcxRegExprSimpleState> FState;
};

class TcxRegExprParserAlts;

// One alternative: items in sequence.
class TcxRegExprParserAlt : public TObject {
  BX_CLASS(TcxRegExprParserAlt, TObject)
  ~TcxRegExprParserAlt() override;
  void Add(std::unique_ptr<TcxRegExprParserItem> AItem) { FItems.push_back(std::move(AItem)); }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TcxRegExprParserItem* Items(Integer Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TcxRegExprParserItem* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  // Puts AItem in place of the last item and hands the old one back.
  std::unique_ptr<TcxRegExprParserItem> ReplaceLast(std::unique_ptr<TcxRegExprParserItem> AItem);
  std::unique_ptr<TcxRegExprParserAlt> Clone() const;
  // Every item may be absent (vacuously true for no items).
  bool AllMayBeAbsent() const;
  bool AllCanBeEmpty() const;
  String Dump() const;

private:
  std::vector<std::unique_ptr<TcxRegExprParserItem>> FItems;
};

class TcxRegExprParserAlts : public TObject {
  BX_CLASS(TcxRegExprParserAlts, TObject)
  ~TcxRegExprParserAlts() override;
  TcxRegExprParserAlt* Add(std::unique_ptr<TcxRegExprParserAlt> AAlt);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TcxRegExprParserAlt* Items(Integer Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  std::unique_ptr<TcxRegExprParserAlts> Clone() const;
  String Dump() const;

private:
  std::vector<std::unique_ptr<TcxRegExprParserAlt>> FItems;
};

// A group: alternatives between an entry and an exit state.
class TcxRegExprParserBlockItem : public TcxRegExprParserItem {
  BX_CLASS(TcxRegExprParserBlockItem, TcxRegExprParserItem)
  explicit TcxRegExprParserBlockItem(std::unique_ptr<TcxRegExprQuantifier> AQuantifier = nullptr);
  ~TcxRegExprParserBlockItem() override;
  bool CanBeEmpty() const override;
  std::unique_ptr<TcxRegExprParserItem> CloneParserItem() const override;
  String Dump() const override;
  void MarkFinal() override;
  TcxRegExprState* EntryState() const override { return FEntry.get(); }
  TcxRegExprState* ExitState() const override { return FExit.get(); }
  Integer StateCount() const override;
  Integer Height() const override;
  TcxRegExprParserAlts& Alternatives() const { return *FAlternatives; }

private:
  std::unique_ptr<TcxRegExprParserAlts> FAlternatives;
  std::unique_ptr<TcxRegExprBlockState> FExit;
  std::unique_ptr<TcxRegExprBlockState> FEntry;
};

// ---- automaton ----------------------------------------------------------------------------

class TcxRegExprAutomat : public TObject {
  BX_CLASS(TcxRegExprAutomat, TObject)
  // Takes over a linked parse tree; the owner's events are fired.
  TcxRegExprAutomat(std::unique_ptr<TcxRegExprParserAlts> AParseTree, TcxRegExpr* AOwner);
  ~TcxRegExprAutomat() override;

  bool AtFinal() const { return FCurrentStates.HasFinal(); }
  bool AtStart() const;
  bool Advance(char32_t& Ch, bool CaseInsensitive);
  bool StepBack();
  void Rewind();
  TcxRegExprStates CandidateStates() const { return FCurrentStates.Successors(); }
  void InsertForcedChars();
  void RemoveForcedChars();
  void PushHistory();
  // The last saved set; nothing when the history is empty or holds the empty marker.
  std::optional<TcxRegExprStates> PopHistory();

  const TcxRegExprStates& CurrentStates() const { return FCurrentStates; }
  Integer HistoryCount() const { return static_cast<Integer>(FHistory.size()); }
  TcxRegExprSimpleState* StartState() const { return FStartState.get(); }

private:
  // Saved sets; an empty optional is the marker that makes the next step back fail.
  std::vector<std::optional<TcxRegExprStates>> FHistory;
  std::unique_ptr<TcxRegExprParserAlts> FParseTree;
  std::unique_ptr<TcxRegExprSimpleState> FStartState;
  TcxRegExprStates FCurrentStates;
  TcxRegExpr* FOwner;
};

// Links a parse tree into a state graph; false when it would need more transitions than
// allowed (the graph is then incomplete and must not be used).
bool cxRegExprLinkParseTree(TcxRegExprParserAlts& ATree, Integer AMaxTransitions);

// ---- the expression -----------------------------------------------------------------------

using TcxRegExprForcedCharInsertedEvent = Event<void(char32_t Ch)>;
using TcxRegExprForcedCharRemovedEvent = Event<void()>;

class TcxRegExpr : public TObject {
  BX_CLASS(TcxRegExpr, TObject)
  TcxRegExpr();
  ~TcxRegExpr() override;

  // Compiles the whole text of the stream (from its start). On failure raises
  // EcxRegExprError; the expression then stays uncompiled and the errors stay readable
  // until the next compile. A null stream is an error of its own.
  void Compile(TStream* AStream);
  void Compile(const String& AText);
  bool IsCompiled() const { return FCompiled; }
  // The source when compiled, else null (to compile a second matcher from the same text).
  TStream* SourceStream() const;
  const TcxRegExprErrors& Errors() const { return *FErrors; }
  // "Line2, Char5: message", "Line2: message" or just the message.
  static String ErrorText(const TcxRegExprError& AError);

  bool CaseInsensitive() const { return FCaseInsensitive; }
  void SetCaseInsensitive(bool Value) { FCaseInsensitive = Value; }

  // Matching; every operation but SetForcedInsertion raises "Regular expression is not
  // compiled" on an uncompiled expression.
  bool AtFinal() const;
  bool AtStart() const;
  // Feeds one character; a case-insensitive symbol may replace it by the expression's own.
  bool Next(char32_t& Ch);
  // Feeds the characters of AText in turn and returns those accepted, as given.
  String Consume(const String& AText);
  bool Prev();
  void Rewind();
  void SetForcedInsertion(bool Value);
  bool ForcedInsertion() const { return FForcedInsertion; }
  TcxRegExprAutomat* Automat() const;

  const TcxRegExprForcedCharInsertedEvent& OnForcedCharInserted() const { return FOnForcedCharInserted; }
  void SetOnForcedCharInserted(const TcxRegExprForcedCharInsertedEvent& Value) { FOnForcedCharInserted = Value; }
  const TcxRegExprForcedCharRemovedEvent& OnForcedCharRemoved() const { return FOnForcedCharRemoved; }
  void SetOnForcedCharRemoved(const TcxRegExprForcedCharRemovedEvent& Value) { FOnForcedCharRemoved = Value; }

  // The lexems of the last compile (for diagnostics and tests).
  const TcxLexems& Lexems() const { return *FLexems; }

private:
  friend class TcxRegExprCompiler;
  friend class TcxRegExprAutomat;

  void CheckCompiled() const;
  void Discard();
  [[noreturn]] void RaiseErrors();
  void DoForcedCharInserted(char32_t Ch) { FOnForcedCharInserted(Ch); }
  void DoForcedCharRemoved() { FOnForcedCharRemoved(); }

  std::unique_ptr<TcxRegExprAutomat> FAutomat;
  std::vector<TcxRegExprParserBlockItem*> FBlocks;  // groups by opening parenthesis
  Integer FColumn = 0;
  bool FCaseInsensitive = false;
  bool FCompiled = false;
  std::shared_ptr<TcxRegExprErrors> FErrors;
  bool FFirstCompile = true;
  size_t FReadIndex = 0;
  Integer FLexemIndex = 0;
  std::unique_ptr<TcxLexems> FLexems;
  Integer FLine = 1;
  TcxRegExprForcedCharRemovedEvent FOnForcedCharRemoved;
  TcxRegExprForcedCharInsertedEvent FOnForcedCharInserted;
  std::unique_ptr<TMemoryStream> FSource;
  bool FForcedInsertion = false;
};

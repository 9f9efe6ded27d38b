#include "platform/rtl/Lists.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr const char* SListIndexError = "List index out of bounds (%d)";
constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
constexpr const char* SListCountError = "List count out of bounds (%d)";
constexpr const char* SDuplicateString = "Duplicates not allowed in this list";
constexpr const char* SSortedListError = "Operation not allowed on sorted list";

String FormatData(const String& Msg, Int64 Data) {
  String s = Msg;
  auto p = s.find("%d");
  if (p != String::npos) s.replace(p, 2, std::to_string(Data));
  return s;
}

// Moves v[From] to index To, shifting the items between by one place.
template <class T>
void MoveItem(std::vector<T>& v, size_t From, size_t To) {
  auto b = v.begin();
  if (From < To)
    std::rotate(b + From, b + From + 1, b + To + 1);
  else
    std::rotate(b + To, b + From, b + From + 1);
}

// Stable bottom-up merge sort. Compare(a, b) < 0 means a goes first. It only ever looks at
// elements inside the vector, so an inconsistent comparison gives some order, never a fault.
template <class T, class Cmp>
void MergeSort(std::vector<T>& v, Cmp Compare) {
  const size_t n = v.size();
  if (n < 2) return;
  std::vector<T> buf(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buf[k++] = Compare(v[j], v[i]) < 0 ? std::move(v[j++]) : std::move(v[i++]);
      while (i < mid) buf[k++] = std::move(v[i++]);
      while (j < hi) buf[k++] = std::move(v[j++]);
    }
    v.swap(buf);
  }
}

class TUpdateGuard {
public:
  explicit TUpdateGuard(TStrings& S) : FStrings(S) { FStrings.BeginUpdate(); }
  ~TUpdateGuard() { FStrings.EndUpdate(); }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
  TStrings& FStrings;
};

inline bool IsListBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

const String Utf8BOM = "\xEF\xBB\xBF";

}  // namespace

// --- TList ----------------------------------------------------------------------------------

TList::~TList() { Clear(); }

void TList::Error(const String& Msg, NativeInt Data) { throw EListError(FormatData(Msg, Data)); }

void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
}

Integer TList::Add(void* Item) {
  Integer result = Count();
  if (result >= MaxListSize) Error(SListCapacityError, result);
  FList.push_back(Item);
  if (Item) Notify(Item, lnAdded);
  return result;
}

void TList::Insert(Integer Index, void* Item) {
  if (Index < 0 || Index > Count()) Error(SListIndexError, Index);
  if (Count() >= MaxListSize) Error(SListCapacityError, Count());
  FList.insert(FList.begin() + Index, Item);
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  void* item = FList[Index];
  FList.erase(FList.begin() + Index);
  if (item) Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item) {
  Integer i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

void* TList::Extract(void* Item) {
  Integer i = IndexOf(Item);
  if (i < 0) return nullptr;
  void* result = FList[i];
  FList.erase(FList.begin() + i);
  Notify(result, lnExtracted);
  return result;
}

void TList::Clear() {
  SetCount(0);
  SetCapacity(0);
}

Integer TList::IndexOf(void* Item) const {
  auto it = std::find(FList.begin(), FList.end(), Item);
  return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FList[Index1], FList[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  MoveItem(FList, CurIndex, NewIndex);
}

void TList::Sort(TListSortCompare Compare) {
  if (!Compare || FList.size() < 2) return;
  MergeSort(FList, [Compare](void* a, void* b) { return Compare(a, b); });
}

void TList::Pack() {
  FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void* TList::First() const { return Get(0); }
void* TList::Last() const { return Get(Count() - 1); }

TList* TList::Expand() {
  if (FList.size() == FList.capacity()) {
    Integer cap = Capacity();
    Integer delta = cap > 64 ? cap / 4 : cap > 8 ? 16 : 4;
    SetCapacity(std::min<Integer>(MaxListSize, cap + delta));
  }
  return this;
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0 || NewCount > MaxListSize) Error(SListCountError, NewCount);
  if (NewCount >= Count()) {
    FList.resize(static_cast<size_t>(NewCount), nullptr);
  } else {
    // One at a time from the end: a freed item may take others out of the list itself.
    while (Count() > NewCount) Delete(Count() - 1);
  }
}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < Count() || NewCapacity > MaxListSize) Error(SListCapacityError, NewCapacity);
  if (static_cast<size_t>(NewCapacity) > FList.capacity()) {
    FList.reserve(static_cast<size_t>(NewCapacity));
  } else if (static_cast<size_t>(NewCapacity) < FList.capacity()) {
    std::vector<void*> v;
    v.reserve(static_cast<size_t>(NewCapacity));
    v.assign(FList.begin(), FList.end());
    FList.swap(v);
  }
}

void* TList::Get(Integer Index) const {
  CheckIndex(Index);
  return FList[Index];
}

void TList::Put(Integer Index, void* Item) {
  CheckIndex(Index);
  void* old = FList[Index];
  if (old == Item) return;
  FList[Index] = Item;
  if (old) Notify(old, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

void TList::Notify(void*, TListNotification) {}

// --- TObjectList ----------------------------------------------------------------------------

TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* Ptr, TListNotification Action) {
  if (FOwnsObjects && Action == lnDeleted) delete static_cast<TObject*>(Ptr);
  TList::Notify(Ptr, Action);
}

// --- TStrings -------------------------------------------------------------------------------

void TStrings::Error(const String& Msg, Integer Data) { throw EStringListError(FormatData(Msg, Data)); }

void TStrings::Put(Integer Index, const String& S) {
  TObject* obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, obj);
}

TObject* TStrings::GetObject(Integer) const { return nullptr; }
void TStrings::PutObject(Integer, TObject*) {}

Integer TStrings::Add(const String& S) {
  Integer result = Count();
  Insert(result, S);
  return result;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer result = Add(S);
  PutObject(result, AObject);
  return result;
}

Integer TStrings::AddPair(const String& Name, const String& Value) {
  return Add(Name + FNameValueSeparator + Value);
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings& Strings) {
  TUpdateGuard guard(*this);
  const Integer n = Strings.Count();  // fixed first: adding a list to itself doubles it once
  for (Integer i = 0; i < n; ++i) AddObject(Strings.Get(i), Strings.GetObject(i));
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this) return;
  TUpdateGuard guard(*this);
  Clear();
  FDelimiter = Source.FDelimiter;
  FQuoteChar = Source.FQuoteChar;
  FNameValueSeparator = Source.FNameValueSeparator;
  FStrictDelimiter = Source.FStrictDelimiter;
  FLineBreak = Source.FLineBreak;
  FTrailingLineBreak = Source.FTrailingLineBreak;
  AddStrings(Source);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  TUpdateGuard guard(*this);
  String s = Get(Index1);
  TObject* o = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s);
  PutObject(Index2, o);
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (NewIndex < 0 || NewIndex >= Count()) Error(SListIndexError, NewIndex);
  TUpdateGuard guard(*this);
  String s = Get(CurIndex);
  TObject* o = GetObject(CurIndex);
  PutObject(CurIndex, nullptr);
  Delete(CurIndex);
  InsertObject(NewIndex, s, o);
}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

Integer TStrings::IndexOf(const String& S) const {
  for (Integer i = 0, n = Count(); i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
  for (Integer i = 0, n = Count(); i < n; ++i) {
    String s = Get(i);
    auto p = s.find(FNameValueSeparator);
    if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  for (Integer i = 0, n = Count(); i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

bool TStrings::Equals(const TStrings& Strings) const {
  const Integer n = Count();
  if (n != Strings.Count()) return false;
  for (Integer i = 0; i < n; ++i)
    if (Get(i) != Strings.Get(i)) return false;
  return true;
}

String TStrings::Names(Integer Index) const {
  String s = Get(Index);
  auto p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::Values(const String& Name) const {
  Integer i = IndexOfName(Name);
  return i >= 0 ? ValueFromIndex(i) : String();
}

void TStrings::SetValues(const String& Name, const String& Value) {
  Integer i = IndexOfName(Name);
  if (!Value.empty()) {
    String s = Name + FNameValueSeparator + Value;
    if (i < 0)
      Add(s);
    else
      Put(i, s);
  } else if (i >= 0) {
    Delete(i);
  }
}

String TStrings::ValueFromIndex(Integer Index) const {
  if (Index < 0) return String();
  String s = Get(Index);
  auto p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (!Value.empty()) {
    if (Index < 0) Index = Add(String());
    // A line without a separator is all name: it keeps its text and gains the value.
    String s = Get(Index);
    auto p = s.find(FNameValueSeparator);
    Put(Index, (p == String::npos ? s : s.substr(0, p)) + FNameValueSeparator + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

String TStrings::Text() const {
  String result;
  const Integer n = Count();
  for (Integer i = 0; i < n; ++i) {
    result += Get(i);
    if (i + 1 < n || FTrailingLineBreak) result += FLineBreak;
  }
  return result;
}

void TStrings::SetText(const String& Value) {
  TUpdateGuard guard(*this);
  Clear();
  const size_t n = Value.size();
  size_t i = 0;
  while (i < n) {
    size_t start = i;
    while (i < n && Value[i] != '\r' && Value[i] != '\n') ++i;
    Add(Value.substr(start, i - start));
    if (i < n && Value[i] == '\r') ++i;
    if (i < n && Value[i] == '\n') ++i;
  }
}

String TStrings::DelimitedTextWith(char Delim, char Quote, bool Strict) const {
  const Integer n = Count();
  if (n == 1 && Get(0).empty()) return String(2, Quote);
  String result;
  for (Integer i = 0; i < n; ++i) {
    String s = Get(i);
    bool quote = false;
    for (char c : s)
      if ((!Strict && IsListBlank(c)) || c == Quote || c == Delim) {
        quote = true;
        break;
      }
    if (i > 0) result += Delim;
    if (quote) {
      result += Quote;
      for (char c : s) {
        result += c;
        if (c == Quote) result += Quote;
      }
      result += Quote;
    } else {
      result += s;
    }
  }
  return result;
}

void TStrings::SetDelimitedTextWith(const String& Value, char Delim, char Quote, bool Strict) {
  TUpdateGuard guard(*this);
  Clear();
  const size_t n = Value.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    if (!Strict)
      while (i < n && IsListBlank(Value[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    String s;
    if (Value[i] == Quote) {
      // Quoted item: doubled quotes stand for one; an unclosed quote runs to the end.
      ++i;
      while (i < n) {
        if (Value[i] == Quote) {
          if (i + 1 < n && Value[i + 1] == Quote) {
            s += Quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        s += Value[i++];
      }
    } else {
      size_t start = i;
      while (i < n && (Strict || !IsListBlank(Value[i])) && Value[i] != Delim) ++i;
      s = Value.substr(start, i - start);
    }
    Add(s);
    skipBlanks();
    if (i < n && Value[i] == Delim) {
      if (i + 1 == n) Add(String());
      ++i;
      skipBlanks();
    }
  }
}

String TStrings::DelimitedText() const { return DelimitedTextWith(FDelimiter, FQuoteChar, FStrictDelimiter); }
void TStrings::SetDelimitedText(const String& Value) {
  SetDelimitedTextWith(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}
String TStrings::CommaText() const { return DelimitedTextWith(',', '"', false); }
void TStrings::SetCommaText(const String& Value) { SetDelimitedTextWith(Value, ',', '"', false); }

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount <= 0) return;  // unmatched: nothing to release
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::LoadFromStream(TStream& Stream) {
  String data = Stream.ReadBytes(Stream.Remaining());
  bool bom = data.compare(0, Utf8BOM.size(), Utf8BOM) == 0;
  if (bom) data.erase(0, Utf8BOM.size());
  SetText(data);
  FWriteBOM = bom;
}

void TStrings::SaveToStream(TStream& Stream) const {
  String data = FWriteBOM ? Utf8BOM + Text() : Text();
  Stream.WriteBytes(data);
}

void TStrings::LoadFromFile(const String& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TStrings::SaveToFile(const String& FileName) const {
  // Written through a temporary file: a failed save leaves the old file as it was.
  WriteFileText(FileName, FWriteBOM ? Utf8BOM + Text() : Text());
}

// --- TStringList ----------------------------------------------------------------------------

TStringList::~TStringList() {
  FOnChange = nullptr;
  FOnChanging = nullptr;
  if (FOwnsObjects) {
    std::vector<TStringItem> items;
    items.swap(FList);
    for (auto& item : items) delete item.FObject;
  }
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
}

void TStringList::CheckInsertIndex(Integer Index) const {
  if (Index < 0 || Index > Count()) Error(SListIndexError, Index);
}

void TStringList::Changed() {
  if (UpdateCount() == 0) FOnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) FOnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

String TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return FList[Index].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return FList[Index].FObject;
}

void TStringList::Put(Integer Index, const String& S) {
  if (FSorted) throw EStringListError(SSortedListError);
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);  // an OnChanging handler may have changed the list
  FList[Index].FString = S;
  Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);
  FList[Index].FObject = AObject;
  Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer result;
  if (!FSorted) {
    result = Count();
  } else if (Find(S, result)) {
    switch (FDuplicates) {
      case dupIgnore: return result;
      case dupError: throw EStringListError(SDuplicateString);
      case dupAccept: break;
    }
  }
  InsertItem(result, S, AObject);
  return result;
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
  if (FSorted) throw EStringListError(SSortedListError);
  CheckInsertIndex(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  if (Count() >= MaxListSize) Error(SListCapacityError, Count());
  Changing();
  CheckInsertIndex(Index);
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);
  TObject* obj = FOwnsObjects ? FList[Index].FObject : nullptr;
  FList.erase(FList.begin() + Index);
  delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<TStringItem> items;
  items.swap(FList);
  if (FOwnsObjects)
    for (auto& item : items) delete item.FObject;
  Changed();
}

void TStringList::ExchangeItems(Integer Index1, Integer Index2) { std::swap(FList[Index1], FList[Index2]); }

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  CheckIndex(Index1);
  CheckIndex(Index2);
  ExchangeItems(Index1, Index2);
  Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (FSorted) throw EStringListError(SSortedListError);
  Changing();
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  MoveItem(FList, CurIndex, NewIndex);
  Changed();
}

Integer TStringList::IndexOf(const String& S) const {
  if (!FSorted) {
    for (size_t i = 0; i < FList.size(); ++i)
      if (CompareStrings(FList[i].FString, S) == 0) return static_cast<Integer>(i);
    return -1;
  }
  Integer i;
  return Find(S, i) ? i : -1;
}

bool TStringList::Find(const String& S, Integer& Index) const {
  bool result = false;
  Integer l = 0, h = Count() - 1;
  while (l <= h) {
    Integer i = l + (h - l) / 2;
    Integer c = CompareStrings(FList[i].FString, S);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        result = true;
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  Index = l;
  return result;
}

void TStringList::Sort() {
  if (FSorted || Count() < 2) return;
  Changing();
  MergeSort(FList, [this](const TStringItem& a, const TStringItem& b) { return CompareStrings(a.FString, b.FString); });
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (FSorted || Count() < 2 || !Compare) return;
  Changing();
  // The comparison runs user code: a list that changes under the sort stops it.
  const Integer n = Count();
  TStringListSortCompare guarded = [&Compare, n](TStringList* List, Integer A, Integer B) {
    Integer r = Compare(List, A, B);
    if (List->Count() != n) throw EStringListError("List changed while sorting");
    return r;
  };
  QuickSort(0, n - 1, guarded);
  Changed();
}

// Quick sort by index comparisons. The scans are bounded by the partition, so a comparison
// that is not a consistent order still ends and stays inside the list; recursing into the
// smaller part keeps the stack shallow.
void TStringList::QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare) {
  while (L < R) {
    Integer i = L, j = R, p = L + (R - L) / 2;
    do {
      while (i < R && Compare(this, i, p) < 0) ++i;
      while (j > L && Compare(this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) {
          ExchangeItems(i, j);
          if (p == i)
            p = j;
          else if (p == j)
            p = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (L < j) QuickSort(L, j, Compare);
      L = i;
    } else {
      if (i < R) QuickSort(i, R, Compare);
      R = j;
    }
  }
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (FSorted) {
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

void TStringList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < Count() || NewCapacity > MaxListSize) Error(SListCapacityError, NewCapacity);
  if (static_cast<size_t>(NewCapacity) > FList.capacity()) FList.reserve(static_cast<size_t>(NewCapacity));
}

#pragma once
// Lists: TList (a list of untyped pointers), TObjectList (a TList of objects that it may own),
// TStrings (the abstract list of strings with attached objects, text forms and name=value
// pairs) and TStringList (the concrete, optionally sorted, string list with change events).
//
// Index errors raise EListError / EStringListError with "List index out of bounds (%d)".

#include <functional>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/System.h"

class TStream;

// Largest number of items a list accepts.
constexpr Integer MaxListSize = 0x7FFFFFFF / 16;

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Compares two items of a TList: negative, zero or positive.
using TListSortCompare = Integer (*)(void* Item1, void* Item2);

class TList : public TObject {
  BX_CLASS(TList, TObject)
public:
  TList() = default;
  ~TList() override;

  Integer Add(void* Item);
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  // Deletes the first occurrence; returns its former index or -1.
  Integer Remove(void* Item);
  // Removes the first occurrence without the lnDeleted notice; returns it, or null.
  void* Extract(void* Item);
  void Clear();
  Integer IndexOf(void* Item) const;
  void Exchange(Integer Index1, Integer Index2);
  void Move(Integer CurIndex, Integer NewIndex);
  // Sorts by Compare (stable). Any comparison is safe, even an inconsistent one.
  void Sort(TListSortCompare Compare);
  // Removes every null item.
  void Pack();
  void* First() const;
  void* Last() const;
  TList* Expand();

  Integer Count() const { return static_cast<Integer>(FList.size()); }
  // Growing adds null items; shrinking deletes items (with notices).
  void SetCount(Integer NewCount);
  Integer Capacity() const { return static_cast<Integer>(FList.capacity()); }
  void SetCapacity(Integer NewCapacity);
  void* Get(Integer Index) const;
  void Put(Integer Index, void* Item);
  void* Items(Integer Index) const { return Get(Index); }
  void* operator[](Integer Index) const { return Get(Index); }
  const std::vector<void*>& List() const { return FList; }

  // Raises EListError with Msg formatted with Data ("%d").
  [[noreturn]] static void Error(const String& Msg, NativeInt Data);

protected:
  // Called after an item was added and after it was removed.
  virtual void Notify(void* Ptr, TListNotification Action);

private:
  void CheckIndex(Integer Index) const;
  std::vector<void*> FList;
};

// A TList of TObject; when OwnsObjects (the default) it frees items it deletes or clears.
class TObjectList : public TList {
  BX_CLASS(TObjectList, TList)
public:
  explicit TObjectList(bool OwnsObjects = true) : FOwnsObjects(OwnsObjects) {}
  ~TObjectList() override;

  Integer Add(TObject* Item) { return TList::Add(Item); }
  void Insert(Integer Index, TObject* Item) { TList::Insert(Index, Item); }
  Integer Remove(TObject* Item) { return TList::Remove(Item); }
  TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
  Integer IndexOf(TObject* Item) const { return TList::IndexOf(Item); }
  TObject* Get(Integer Index) const { return static_cast<TObject*>(TList::Get(Index)); }
  TObject* Items(Integer Index) const { return Get(Index); }
  TObject* operator[](Integer Index) const { return Get(Index); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

protected:
  void Notify(void* Ptr, TListNotification Action) override;

private:
  bool FOwnsObjects;
};

// ---------------------------------------------------------------------------------------------

class TStrings : public TObject {
  BX_CLASS(TStrings, TObject)
public:
  TStrings() = default;
  ~TStrings() override = default;

  // The abstract core a descendant implements.
  virtual Integer Count() const = 0;
  virtual String Get(Integer Index) const = 0;
  virtual void Put(Integer Index, const String& S);  // Delete + InsertObject, keeping the object
  virtual TObject* GetObject(Integer Index) const;   // null unless overridden
  virtual void PutObject(Integer Index, TObject* AObject);  // ignored unless overridden
  virtual void Insert(Integer Index, const String& S) = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void Clear() = 0;

  String Strings(Integer Index) const { return Get(Index); }
  String operator[](Integer Index) const { return Get(Index); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }

  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  void Append(const String& S) { Add(S); }
  // Adds "Name=Value" (with NameValueSeparator), whatever the value.
  Integer AddPair(const String& Name, const String& Value);
  virtual void InsertObject(Integer Index, const String& S, TObject* AObject);
  virtual void AddStrings(const TStrings& Strings);
  // Replaces the content (strings and objects) and the text settings (delimiter, quote,
  // name=value separator, strict delimiter, line break) with those of Source.
  virtual void Assign(const TStrings& Source);
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);

  // Lookups compare with CompareStrings (case-insensitive here; TStringList decides).
  virtual Integer IndexOf(const String& S) const;
  virtual Integer IndexOfName(const String& Name) const;
  virtual Integer IndexOfObject(TObject* AObject) const;
  // Same count and the same strings, compared exactly.
  bool Equals(const TStrings& Strings) const;

  // name=value pairs. Names(i) is the part before the separator ("" when there is none);
  // ValueFromIndex(i) the part after it ("" when there is none). SetValues with an empty
  // value deletes the pair; SetValueFromIndex on a line without separator takes the whole
  // line as the name.
  String Names(Integer Index) const;
  String Values(const String& Name) const;
  void SetValues(const String& Name, const String& Value);
  String ValueFromIndex(Integer Index) const;
  void SetValueFromIndex(Integer Index, const String& Value);
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

  // Text: every line followed by LineBreak (CR LF), the last one only when TrailingLineBreak.
  // SetText splits at CR LF, CR or LF; a final line break adds no empty line.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  const String& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& Value) { FLineBreak = Value; }
  bool TrailingLineBreak() const { return FTrailingLineBreak; }
  void SetTrailingLineBreak(bool Value) { FTrailingLineBreak = Value; }

  // Delimited forms. Items holding the delimiter, the quote character or (unless
  // StrictDelimiter) a character up to blank are quoted, inner quotes doubled; a list of one
  // empty string gives two quote characters. Reading splits at the delimiter and (unless
  // StrictDelimiter) at blanks and control characters, honouring quotes.
  String DelimitedText() const;
  void SetDelimitedText(const String& Value);
  // The same with "," and '"' and StrictDelimiter off, whatever the settings.
  String CommaText() const;
  void SetCommaText(const String& Value);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }

  // Update lock: while it is held, change notices are held back; the first BeginUpdate and the
  // last EndUpdate call SetUpdateState.
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // Files and streams hold the text bytes unchanged (UTF-8). A leading UTF-8 byte order mark
  // is dropped on loading and remembered in WriteBOM, which writes it back on saving.
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName) const;
  bool WriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool Value) { FWriteBOM = Value; }

  virtual Integer Capacity() const { return Count(); }
  virtual void SetCapacity(Integer) {}

  // Raises EStringListError with Msg formatted with Data ("%d").
  [[noreturn]] static void Error(const String& Msg, Integer Data);

protected:
  virtual void SetUpdateState(bool Updating);
  virtual Integer CompareStrings(const String& S1, const String& S2) const;

private:
  void SetDelimitedTextWith(const String& Value, char Delim, char Quote, bool Strict);
  String DelimitedTextWith(char Delim, char Quote, bool Strict) const;

  Integer FUpdateCount = 0;
  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
  bool FStrictDelimiter = false;
  bool FTrailingLineBreak = true;
  bool FWriteBOM = false;
  String FLineBreak = "\r\n";
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the items at two indexes of List: negative, zero or positive.
using TStringListSortCompare = std::function<Integer(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
  BX_CLASS(TStringList, TStrings)
public:
  TStringList() = default;
  explicit TStringList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
  ~TStringList() override;

  Integer Count() const override { return static_cast<Integer>(FList.size()); }
  String Get(Integer Index) const override;
  void Put(Integer Index, const String& S) override;  // raises on a sorted list
  TObject* GetObject(Integer Index) const override;
  // Replaces the object; the former one is not freed, even when the list owns its objects
  // (so that "Objects[i] := nil" takes an object out of the list).
  void PutObject(Integer Index, TObject* AObject) override;
  // On a sorted list Add finds the place; a duplicate is ignored (returning the index of the
  // existing item), accepted, or refused with "Duplicates not allowed in this list".
  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  // Insert, InsertObject, Put and Move on a sorted list raise "Operation not allowed on
  // sorted list" before anything changes.
  void Insert(Integer Index, const String& S) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  void Delete(Integer Index) override;  // frees the object when the list owns its objects
  void Clear() override;
  void Exchange(Integer Index1, Integer Index2) override;
  void Move(Integer CurIndex, Integer NewIndex) override;
  Integer IndexOf(const String& S) const override;

  // Binary search of a sorted list: true when found; Index is the (first) match or the place
  // where S would go.
  virtual bool Find(const String& S, Integer& Index) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  // Case-sensitive lists compare with AnsiCompareStr, others with AnsiCompareText.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  Integer Capacity() const override { return static_cast<Integer>(FList.capacity()); }
  void SetCapacity(Integer NewCapacity) override;

  // OnChanging before and OnChange after each change (held back by BeginUpdate: then once
  // at the first BeginUpdate and once at the last EndUpdate).
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(const TNotifyEvent& Value) { FOnChanging = Value; }

protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  Integer CompareStrings(const String& S1, const String& S2) const override;
  virtual void InsertItem(Integer Index, const String& S, TObject* AObject);
  void ExchangeItems(Integer Index1, Integer Index2);

private:
  struct TStringItem {
    String FString;
    TObject* FObject = nullptr;
  };
  void CheckIndex(Integer Index) const;
  void CheckInsertIndex(Integer Index) const;
  void QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare);

  std::vector<TStringItem> FList;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

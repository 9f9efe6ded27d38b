#pragma once
// Growable typed arrays on which the GIS library keeps its coordinates. The items of an array
// lie back to back in its memory stream (item 0 first, ItemSize bytes each, little-endian, no
// header), so an array goes to and from any stream in one call. TIntegerArray, TDoubleArray
// and TDoublePointArray are the typed kinds; TArrayList holds arrays without owning them.
//
// Item access of the typed arrays: an index below 0 (or above 2147483646) raises
// "Array size out of allowed range of 0 to 1.6 x 10^7"; a read at or past Count raises
// "Requested item exceeds array bounds."; a write past Count grows the array, zeroing the gap.

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

// The point of the whole library: X first, then Y.
struct TDoublePoint {
  double X = 0;
  double Y = 0;
};

// A world extent: minima and maxima, maxY the top (north up). The empty extent holds +1.7e308
// in the minima and -1.7e308 in the maxima, so the first union replaces it.
struct TSVOExtent {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
};

constexpr double EmptyExtentValue = 1.7e308;
constexpr TSVOExtent EmptyExtent{EmptyExtentValue, EmptyExtentValue, -EmptyExtentValue, -EmptyExtentValue};

inline TDoublePoint DoublePoint(double X, double Y) { return TDoublePoint{X, Y}; }
inline TSVOExtent DoubleRect(double MinX, double MinY, double MaxX, double MaxY) {
  return TSVOExtent{MinX, MinY, MaxX, MaxY};
}

// The two item-access failures.
[[noreturn]] void RaiseArrayRangeError();   // "Array size out of allowed range of 0 to 1.6 x 10^7"
[[noreturn]] void RaiseArrayBoundsError();  // "Requested item exceeds array bounds."
// Rule 1 of every item access (index within 0 .. 2147483646).
void CheckArrayIndex(int Index);

class TSVOCustomArray : public TMemoryStream {
  BX_CLASS(TSVOCustomArray, TMemoryStream)
public:
  int ItemSize() const { return FItemSize; }
  int Count() const { return int(FSize / FItemSize); }
  // Sets Count (never negative); added items are zero bytes.
  void SetCount(int N);
  // Makes this array a byte copy of Source (same item size); returns the bytes copied.
  Int64 CopyArray(TSVOCustomArray& Source);

  virtual void Delete(int Index) { DeleteRange(Index, Index); }
  // Removes items First .. Last (swapped when Last < First; Last clamped to Count - 1).
  void DeleteRange(int First, int Last);
  // Opens room for one item at Index: later items move up; the item at Index keeps the bytes
  // of the one that moved up until the caller writes it.
  virtual void Insert(int Index);
  void Exchange(int Index1, int Index2);
  void Reverse();

  // The bytes of item Index (no checks).
  Byte* ItemPtr(int Index) { return static_cast<Byte*>(Memory()) + Int64(Index) * FItemSize; }
  const Byte* ItemPtr(int Index) const {
    return static_cast<const Byte*>(Memory()) + Int64(Index) * FItemSize;
  }

protected:
  explicit TSVOCustomArray(int ItemSize) : FItemSize(ItemSize) {}
  // Called after the items were moved, removed, added or swapped by the operations above.
  virtual void ItemsChanged() {}
  // Rules 1 and 2 of a read.
  void CheckRead(int Index) const;
  // Rules 1 and 3 of a write: grows to Index + 1 with zero items when Index is past the end.
  void PrepareWrite(int Index);

private:
  int FItemSize;
};

class TIntegerArray : public TSVOCustomArray {
  BX_CLASS(TIntegerArray, TSVOCustomArray)
public:
  explicit TIntegerArray(int Count = 0);
  void Add(Integer Value);
  void ClearValues();
  Integer Values(int Index) const;
  void SetValues(int Index, Integer Value);
};

class TDoubleArray : public TSVOCustomArray {
  BX_CLASS(TDoubleArray, TSVOCustomArray)
public:
  explicit TDoubleArray(int Count = 0);
  void ClearValues();
  // A stored NaN reads as 0.0 (infinities as stored).
  double Values(int Index) const;
  void SetValues(int Index, double Value);
  // The 8 bytes of one item as stored.
  void ReadItem(int Index, void* Buffer) const;
};

class TDoublePointArray : public TSVOCustomArray {
  BX_CLASS(TDoublePointArray, TSVOCustomArray)
public:
  explicit TDoublePointArray(int Count = 0);
  void GetPoint(int Index, TDoublePoint& P) const;
  TDoublePoint Point(int Index) const {
    TDoublePoint p;
    GetPoint(Index, p);
    return p;
  }
  void SetPoint(int Index, const TDoublePoint& P);
};

// A list of arrays that does not own them: Clear and destruction leave every array alive;
// only DeleteAndFree and RemoveAndFree free one. Every change clears Sorted unless noted.
class TArrayList : public TPersistent {
  BX_CLASS(TArrayList, TPersistent)
public:
  TArrayList() = default;

  int Count() const { return FList.Count(); }
  TSVOCustomArray* Items(int Index) const { return static_cast<TSVOCustomArray*>(FList.Get(Index)); }
  int Capacity() const { return FCapacity; }
  void SetCapacity(int Value);
  bool Sorted() const { return FSorted; }

  virtual int Add(TSVOCustomArray* Array);
  virtual void Clear();
  virtual void Delete(int Index);
  // Removes the entry and frees its array; an index outside the list does nothing.
  virtual void DeleteAndFree(int Index);
  virtual void Exchange(int Index1, int Index2);
  virtual TArrayList* Expand();
  virtual TSVOCustomArray* First() const;
  virtual int IndexOf(TSVOCustomArray* Array) const;
  virtual void Insert(int Index, TSVOCustomArray* Array);
  virtual TSVOCustomArray* Last() const;
  // A NewIndex past the end moves the entry to the last place.
  virtual void Move(int CurIndex, int NewIndex);
  // Exchanges every entry i with one drawn from i .. Count - 1 (the platform's generator).
  virtual void Shuffle();
  virtual int Remove(TSVOCustomArray* Array);
  virtual void RemoveAndFree(TSVOCustomArray* Array);
  virtual void SetCount(int N);
  virtual void Pack();
  virtual void Sort(TListSortCompare Compare);

private:
  TList FList;
  int FCapacity = 0;
  bool FSorted = false;
};

class TDoublePointArrayList : public TArrayList {
  BX_CLASS(TDoublePointArrayList, TArrayList)
};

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
void CheckArrayIndex(Integer Index);

class TSVOCustomArray : public TMemoryStream {
  BX_CLASS(TSVOCustomArray, TMemoryStream)
public:
  Integer ItemSize() const { return FItemSize; }
  Integer Count() const { return Integer(FSize / FItemSize); }
  // Sets Count (never negative); added items are zero bytes.
  void SetCount(Integer N);
  // Makes this array a byte copy of Source (same item size); returns the bytes copied.
  Int64 CopyArray(TSVOCustomArray& Source);

  virtual void Delete(Integer Index) { DeleteRange(Index, Index); }
  // Removes items First .. Last (swapped when Last < First; Last clamped to Count - 1).
  void DeleteRange(Integer First, Integer Last);
  // Opens room for one item at Index: later items move up; the item at Index keeps the bytes
  // of the one that moved up until the caller writes it.
  virtual void Insert(Integer Index);
  void Exchange(Integer Index1, Integer Index2);
  void Reverse();

  // The bytes of item Index (no checks).
  Byte* ItemPtr(Integer Index) { return static_cast<Byte*>(Memory()) + Int64(Index) * FItemSize; }
  const Byte* ItemPtr(Integer Index) const {
    return static_cast<const Byte*>(Memory()) + Int64(Index) * FItemSize;
  }

protected:
  explicit TSVOCustomArray(Integer ItemSize) : FItemSize(ItemSize) {}
  // Called after the items were moved, removed, added or swapped by the operations above.
  virtual void ItemsChanged() {}
  // Rules 1 and 2 of a read.
  void CheckRead(Integer Index) const;
  // Rules 1 and 3 of a write: grows to Index + 1 with zero items when Index is past the end.
  void PrepareWrite(Integer Index);

private:
  Integer FItemSize;
};

class TIntegerArray : public TSVOCustomArray {
  BX_CLASS(TIntegerArray, TSVOCustomArray)
public:
  explicit TIntegerArray(Integer Count = 0);
  void Add(Integer Value);
  void ClearValues();
  Integer Values(Integer Index) const;
  void SetValues(Integer Index, Integer Value);
};

class TDoubleArray : public TSVOCustomArray {
  BX_CLASS(TDoubleArray, TSVOCustomArray)
public:
  explicit TDoubleArray(Integer Count = 0);
  void ClearValues();
  // A stored NaN reads as 0.0 (infinities as stored).
  double Values(Integer Index) const;
  void SetValues(Integer Index, double Value);
  // The 8 bytes of one item as stored.
  void ReadItem(Integer Index, void* Buffer) const;
};

class TDoublePointArray : public TSVOCustomArray {
  BX_CLASS(TDoublePointArray, TSVOCustomArray)
public:
  explicit TDoublePointArray(Integer Count = 0);
  void GetPoint(Integer Index, TDoublePoint& P) const;
  TDoublePoint Point(Integer Index) const {
    TDoublePoint p;
    GetPoint(Index, p);
    return p;
  }
  void SetPoint(Integer Index, const TDoublePoint& P);
};

// A list of arrays that does not own them: Clear and destruction leave every array alive;
// only DeleteAndFree and RemoveAndFree free one. Every change clears Sorted unless noted.
class TArrayList : public TPersistent {
  BX_CLASS(TArrayList, TPersistent)
public:
  TArrayList() = default;

  Integer Count() const { return FList.Count(); }
  TSVOCustomArray* Items(Integer Index) const { return static_cast<TSVOCustomArray*>(FList.Get(Index)); }
  Integer Capacity() const { return FCapacity; }
  void SetCapacity(Integer Value);
  bool Sorted() const { return FSorted; }

  virtual Integer Add(TSVOCustomArray* Array);
  virtual void Clear();
  virtual void Delete(Integer Index);
  // Removes the entry and frees its array; an index outside the list does nothing.
  virtual void DeleteAndFree(Integer Index);
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual TArrayList* Expand();
  virtual TSVOCustomArray* First() const;
  virtual Integer IndexOf(TSVOCustomArray* Array) const;
  virtual void Insert(Integer Index, TSVOCustomArray* Array);
  virtual TSVOCustomArray* Last() const;
  // A NewIndex past the end moves the entry to the last place.
  virtual void Move(Integer CurIndex, Integer NewIndex);
  // Exchanges every entry i with one drawn from i .. Count - 1 (the platform's generator).
  virtual void Shuffle();
  virtual Integer Remove(TSVOCustomArray* Array);
  virtual void RemoveAndFree(TSVOCustomArray* Array);
  virtual void SetCount(Integer N);
  virtual void Pack();
  virtual void Sort(TListSortCompare Compare);

private:
  TList FList;
  Integer FCapacity = 0;
  bool FSorted = false;
};

class TDoublePointArrayList : public TArrayList {
  BX_CLASS(TDoublePointArrayList, TArrayList)
};

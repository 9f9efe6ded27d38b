#include "gis/DynamicArrayUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

void RaiseArrayRangeError() { throw Exception("Array size out of allowed range of 0 to 1.6 x 10^7"); }
void RaiseArrayBoundsError() { throw Exception("Requested item exceeds array bounds."); }

void CheckArrayIndex(Integer Index) {
  if (Index < 0 || Index > 2147483646) RaiseArrayRangeError();
}

// ---- TSVOCustomArray ----------------------------------------------------------------------

void TSVOCustomArray::SetCount(Integer N) {
  if (N < 0) N = 0;
  if (N == Count()) return;
  SetSize(Int64(N) * FItemSize);
  ItemsChanged();
}

Int64 TSVOCustomArray::CopyArray(TSVOCustomArray& Source) {
  if (Source.Count() != Count()) SetCount(Source.Count());
  const Int64 bytes = Source.Size();
  SetSize(bytes);
  if (bytes > 0) std::memcpy(Memory(), Source.Memory(), size_t(bytes));
  SetPosition(0);
  ItemsChanged();
  return bytes;
}

void TSVOCustomArray::DeleteRange(Integer First, Integer Last) {
  if (Last < First) std::swap(First, Last);
  const Integer count = Count();
  if (Last >= count) Last = count - 1;
  if (First < 0 || First > Last) return;
  // Only the tail moves.
  const Int64 tail = Int64(count - 1 - Last) * FItemSize;
  if (tail > 0) std::memmove(ItemPtr(First), ItemPtr(Last + 1), size_t(tail));
  SetSize(Size() - Int64(Last - First + 1) * FItemSize);
  ItemsChanged();
}

void TSVOCustomArray::Insert(Integer Index) {
  CheckArrayIndex(Index);
  const Integer count = Count();
  if (Index > count) Index = count;
  SetSize(Size() + FItemSize);
  const Int64 tail = Int64(count - Index) * FItemSize;
  if (tail > 0) std::memmove(ItemPtr(Index + 1), ItemPtr(Index), size_t(tail));
  ItemsChanged();
}

void TSVOCustomArray::Exchange(Integer Index1, Integer Index2) {
  if (Index1 == Index2) return;
  const Integer count = Count();
  if (Index1 < 0 || Index2 < 0 || Index1 >= count || Index2 >= count) RaiseArrayBoundsError();
  // Swapped in place, a few bytes at a time (item sizes are small).
  Byte* a = ItemPtr(Index1);
  Byte* b = ItemPtr(Index2);
  Byte tmp[64];
  for (Integer done = 0; done < FItemSize;) {
    const size_t n = size_t(std::min<Integer>(FItemSize - done, Integer(sizeof tmp)));
    std::memcpy(tmp, a + done, n);
    std::memcpy(a + done, b + done, n);
    std::memcpy(b + done, tmp, n);
    done += Integer(n);
  }
  ItemsChanged();
}

void TSVOCustomArray::Reverse() {
  const Integer count = Count();
  for (Integer i = 0; i < count / 2; ++i) Exchange(i, count - 1 - i);
}

void TSVOCustomArray::CheckRead(Integer Index) const {
  CheckArrayIndex(Index);
  if (Index >= Count()) RaiseArrayBoundsError();
}

void TSVOCustomArray::PrepareWrite(Integer Index) {
  CheckArrayIndex(Index);
  if (Index >= Count()) SetCount(Index + 1);  // the new items are zero bytes
}

// ---- typed arrays -------------------------------------------------------------------------

TIntegerArray::TIntegerArray(Integer Count) : TSVOCustomArray(4) { SetCount(Count); }

void TIntegerArray::Add(Integer Value) { SetValues(Count(), Value); }

void TIntegerArray::ClearValues() {
  if (Size() > 0) std::memset(Memory(), 0, size_t(Size()));
}

Integer TIntegerArray::Values(Integer Index) const {
  CheckRead(Index);
  Integer v;
  std::memcpy(&v, ItemPtr(Index), sizeof v);
  return v;
}

void TIntegerArray::SetValues(Integer Index, Integer Value) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &Value, sizeof Value);
}

TDoubleArray::TDoubleArray(Integer Count) : TSVOCustomArray(8) { SetCount(Count); }

void TDoubleArray::ClearValues() {
  if (Size() > 0) std::memset(Memory(), 0, size_t(Size()));  // all-zero bytes are 0.0
}

double TDoubleArray::Values(Integer Index) const {
  double v;
  ReadItem(Index, &v);
  return std::isnan(v) ? 0.0 : v;
}

void TDoubleArray::SetValues(Integer Index, double Value) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &Value, sizeof Value);
}

void TDoubleArray::ReadItem(Integer Index, void* Buffer) const {
  CheckRead(Index);
  std::memcpy(Buffer, ItemPtr(Index), 8);
}

TDoublePointArray::TDoublePointArray(Integer Count) : TSVOCustomArray(16) { SetCount(Count); }

void TDoublePointArray::GetPoint(Integer Index, TDoublePoint& P) const {
  CheckRead(Index);
  std::memcpy(&P, ItemPtr(Index), sizeof P);
}

void TDoublePointArray::SetPoint(Integer Index, const TDoublePoint& P) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &P, sizeof P);
}

// ---- TArrayList ---------------------------------------------------------------------------

void TArrayList::SetCapacity(Integer Value) {
  FList.SetCapacity(Value);
  FCapacity = Value;
}

Integer TArrayList::Add(TSVOCustomArray* Array) {
  const Integer i = FList.Add(Array);
  FCapacity = FList.Capacity();
  FSorted = false;
  return i;
}

void TArrayList::Clear() {
  FList.Clear();
  FList.SetCapacity(0);
  FCapacity = 0;
  FSorted = false;
}

void TArrayList::Delete(Integer Index) {
  FList.Delete(Index);
  FSorted = false;
}

void TArrayList::DeleteAndFree(Integer Index) {
  if (Index < 0 || Index >= Count()) return;
  TSVOCustomArray* a = Items(Index);
  FList.Delete(Index);
  FSorted = false;
  delete a;
}

void TArrayList::Exchange(Integer Index1, Integer Index2) {
  FList.Exchange(Index1, Index2);
  FSorted = false;
}

TArrayList* TArrayList::Expand() {
  FList.Expand();
  return this;
}

TSVOCustomArray* TArrayList::First() const {
  return Count() == 0 ? nullptr : static_cast<TSVOCustomArray*>(FList.First());
}

Integer TArrayList::IndexOf(TSVOCustomArray* Array) const { return FList.IndexOf(Array); }

void TArrayList::Insert(Integer Index, TSVOCustomArray* Array) {
  FList.Insert(Index, Array);
  FSorted = false;
}

TSVOCustomArray* TArrayList::Last() const { return static_cast<TSVOCustomArray*>(FList.Last()); }

void TArrayList::Move(Integer CurIndex, Integer NewIndex) {
  if (NewIndex > Count() - 1) NewIndex = Count() - 1;
  FList.Move(CurIndex, NewIndex);
  FSorted = false;
}

void TArrayList::Shuffle() {
  const Integer n = Count();
  for (Integer i = 0; i < n; ++i) FList.Exchange(i, (n - 1) - Random(n - i));
}

Integer TArrayList::Remove(TSVOCustomArray* Array) {
  const Integer i = FList.Remove(Array);
  FSorted = false;
  return i;
}

void TArrayList::RemoveAndFree(TSVOCustomArray* Array) { DeleteAndFree(IndexOf(Array)); }

void TArrayList::SetCount(Integer N) { FList.SetCount(N); }

void TArrayList::Pack() {
  FList.Pack();
  FSorted = false;
}

void TArrayList::Sort(TListSortCompare Compare) {
  FList.Sort(Compare);
  FSorted = true;
}

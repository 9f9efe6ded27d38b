#include "gis/DynamicArrayUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

void RaiseArrayRangeError() { throw Exception("Array size out of allowed range of 0 to 1.6 x 10^7"); }
void RaiseArrayBoundsError() { throw Exception("Requested item exceeds array bounds."); }

void CheckArrayIndex(int Index) {
  if (Index < 0 || Index > 2147483646) RaiseArrayRangeError();
}

// ---- TSVOCustomArray ----------------------------------------------------------------------

void TSVOCustomArray::SetCount(int N) {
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

void TSVOCustomArray::DeleteRange(int First, int Last) {
  if (Last < First) std::swap(First, Last);
  const int count = Count();
  if (Last >= count) Last = count - 1;
  if (First < 0 || First > Last) return;
  // Only the tail moves.
  const Int64 tail = Int64(count - 1 - Last) * FItemSize;
  if (tail > 0) std::memmove(ItemPtr(First), ItemPtr(Last + 1), size_t(tail));
  SetSize(Size() - Int64(Last - First + 1) * FItemSize);
  ItemsChanged();
}

void TSVOCustomArray::Insert(int Index) {
  CheckArrayIndex(Index);
  const int count = Count();
  if (Index > count) Index = count;
  SetSize(Size() + FItemSize);
  const Int64 tail = Int64(count - Index) * FItemSize;
  if (tail > 0) std::memmove(ItemPtr(Index + 1), ItemPtr(Index), size_t(tail));
  ItemsChanged();
}

void TSVOCustomArray::Exchange(int Index1, int Index2) {
  if (Index1 == Index2) return;
  const int count = Count();
  if (Index1 < 0 || Index2 < 0 || Index1 >= count || Index2 >= count) RaiseArrayBoundsError();
  // Swapped in place, a few bytes at a time (item sizes are small).
  Byte* a = ItemPtr(Index1);
  Byte* b = ItemPtr(Index2);
  Byte tmp[64];
  for (int done = 0; done < FItemSize;) {
    const size_t n = size_t(std::min<int>(FItemSize - done, int(sizeof tmp)));
    std::memcpy(tmp, a + done, n);
    std::memcpy(a + done, b + done, n);
    std::memcpy(b + done, tmp, n);
    done += int(n);
  }
  ItemsChanged();
}

void TSVOCustomArray::Reverse() {
  const int count = Count();
  for (int i = 0; i < count / 2; ++i) Exchange(i, count - 1 - i);
}

void TSVOCustomArray::CheckRead(int Index) const {
  CheckArrayIndex(Index);
  if (Index >= Count()) RaiseArrayBoundsError();
}

void TSVOCustomArray::PrepareWrite(int Index) {
  CheckArrayIndex(Index);
  if (Index >= Count()) SetCount(Index + 1);  // the new items are zero bytes
}

// ---- typed arrays -------------------------------------------------------------------------

TIntegerArray::TIntegerArray(int Count) : TSVOCustomArray(4) { SetCount(Count); }

void TIntegerArray::Add(Integer Value) { SetValues(Count(), Value); }

void TIntegerArray::ClearValues() {
  if (Size() > 0) std::memset(Memory(), 0, size_t(Size()));
}

Integer TIntegerArray::Values(int Index) const {
  CheckRead(Index);
  Integer v;
  std::memcpy(&v, ItemPtr(Index), sizeof v);
  return v;
}

void TIntegerArray::SetValues(int Index, Integer Value) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &Value, sizeof Value);
}

TDoubleArray::TDoubleArray(int Count) : TSVOCustomArray(8) { SetCount(Count); }

void TDoubleArray::ClearValues() {
  if (Size() > 0) std::memset(Memory(), 0, size_t(Size()));  // all-zero bytes are 0.0
}

double TDoubleArray::Values(int Index) const {
  double v;
  ReadItem(Index, &v);
  return std::isnan(v) ? 0.0 : v;
}

void TDoubleArray::SetValues(int Index, double Value) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &Value, sizeof Value);
}

void TDoubleArray::ReadItem(int Index, void* Buffer) const {
  CheckRead(Index);
  std::memcpy(Buffer, ItemPtr(Index), 8);
}

TDoublePointArray::TDoublePointArray(int Count) : TSVOCustomArray(16) { SetCount(Count); }

void TDoublePointArray::GetPoint(int Index, TDoublePoint& P) const {
  CheckRead(Index);
  std::memcpy(&P, ItemPtr(Index), sizeof P);
}

void TDoublePointArray::SetPoint(int Index, const TDoublePoint& P) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &P, sizeof P);
}

// ---- TArrayList ---------------------------------------------------------------------------

void TArrayList::SetCapacity(int Value) {
  FList.SetCapacity(Value);
  FCapacity = Value;
}

int TArrayList::Add(TSVOCustomArray* Array) {
  const int i = FList.Add(Array);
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

void TArrayList::Delete(int Index) {
  FList.Delete(Index);
  FSorted = false;
}

void TArrayList::DeleteAndFree(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TSVOCustomArray* a = Items(Index);
  FList.Delete(Index);
  FSorted = false;
  delete a;
}

void TArrayList::Exchange(int Index1, int Index2) {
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

int TArrayList::IndexOf(TSVOCustomArray* Array) const { return FList.IndexOf(Array); }

void TArrayList::Insert(int Index, TSVOCustomArray* Array) {
  FList.Insert(Index, Array);
  FSorted = false;
}

TSVOCustomArray* TArrayList::Last() const { return static_cast<TSVOCustomArray*>(FList.Last()); }

void TArrayList::Move(int CurIndex, int NewIndex) {
  if (NewIndex > Count() - 1) NewIndex = Count() - 1;
  FList.Move(CurIndex, NewIndex);
  FSorted = false;
}

void TArrayList::Shuffle() {
  const int n = Count();
  for (int i = 0; i < n; ++i) FList.Exchange(i, (n - 1) - Random(n - i));
}

int TArrayList::Remove(TSVOCustomArray* Array) {
  const int i = FList.Remove(Array);
  FSorted = false;
  return i;
}

void TArrayList::RemoveAndFree(TSVOCustomArray* Array) { DeleteAndFree(IndexOf(Array)); }

void TArrayList::SetCount(int N) { FList.SetCount(N); }

void TArrayList::Pack() {
  FList.Pack();
  FSorted = false;
}

void TArrayList::Sort(TListSortCompare Compare) {
  FList.Sort(Compare);
  FSorted = true;
}

#pragma once
// Linear-time ordering and grouping of a record list by stored values.
//
// Every column whose value type has an order-preserving 64-bit key (the integer, float,
// currency, date-time and Boolean types, and the text type through the ranks of its distinct
// values) is turned into one key per record. A stable radix sort per column, from the last
// column to the first, over a list first put in record order gives exactly the order of the
// comparison sort: column by column with nulls first (last when descending), then by record
// index. The same keys tell where the groups of a sorted list break.

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/data/cxDataStorage.h"

struct TcxOrderKeyColumn {
  TcxValueTypeClass Type = nullptr;
  Integer Offset = 0;  // of the slot (null flag) in the record buffer
  bool Descending = false;
};

// True when every column's type has order keys.
bool cxCanSortByOrderKeys(const std::vector<TcxOrderKeyColumn>& AColumns);

// Puts distinct record indexes of [0, ARecordCount) in ascending order in linear time; false (the
// list untouched) when they are not distinct or out of range.
bool cxSortRecordIndexes(std::vector<Integer>& ARecords, Integer ARecordCount);

class TcxOrderKeySorter {
public:
  struct TElem {
    uint64_t Key;
    Integer Record;
    Integer Pos;  // position in the keyed list; its complement when the value is null
    bool IsNull() const { return Pos < 0; }
    Integer Position() const { return Pos < 0 ? ~Pos : Pos; }
  };

  // Orders ARecords (distinct ordinary record indexes of AStorage) by AColumns. AFloating, when
  // not NoRecordIndex and in the list, is left out of the key sort and then put before the
  // first record it compares less than by ACompareFloating (a binary search). Returns false and
  // leaves the list alone when a column has no order keys or the list is not made of distinct
  // ordinary records.
  bool Sort(std::vector<Integer>& ARecords, const TcxDataStorage& AStorage,
            const std::vector<TcxOrderKeyColumn>& AColumns, Integer AFloating = -2147483647,
            const std::function<Integer(Integer, Integer)>& ACompareFloating = {});

  // For each position p > 0 of ARecords, the index of the first column of AColumns in which its
  // record's value differs from the record's at p - 1 (AColumns.size() when none); position 0
  // gets 0. Returns false when a column has no order keys or a record is not ordinary.
  bool BreakLevels(const std::vector<Integer>& ARecords, const TcxDataStorage& AStorage,
                   const std::vector<TcxOrderKeyColumn>& AColumns, std::vector<Integer>& ALevels);

  // Gives the scratch memory back.
  void Release();

private:
  // Scratch kept between sorts: a large list is sorted again without fresh pages.
  std::vector<TElem> FKeyed, FElems, FTemp;
  std::vector<Byte> FSeen;
};

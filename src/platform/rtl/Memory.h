#pragma once
// Large memory and huge pages.
//
// Work that fills hundreds of megabytes (a large KML file read into its document and its
// features) pays for every 4 KB page it touches first with a page fault, and for every page it
// touches at all with an entry of the processor's address cache. Backed by the system's huge
// pages (2 MB, where it offers them on request: transparent huge pages in "madvise" mode) the
// same memory costs a fault and an entry per 2 MB. Nothing changes where the system offers
// none; the memory a program holds is counted as before, by the pages it touched.

#include <cstddef>
#include <cstdint>

// Asks for huge pages for the whole pages in [Data, Data + Bytes): a large buffer just made
// and not yet filled. Below 2 MB, or where the system has no such request, nothing happens.
void AdviseHugePages(void* Data, size_t Bytes);

// While it lives, the heap (the memory of the many small blocks) grows in steps of at least
// StepBytes, and Update marks what it grew by for huge pages. Call Update now and then while
// allocating: memory the heap gained is marked before it is much used. The step size goes back
// to the C library's default when the scope ends.
class THugePageHeap {
public:
  explicit THugePageHeap(size_t StepBytes = size_t(32) << 20);
  ~THugePageHeap();
  THugePageHeap(const THugePageHeap&) = delete;
  THugePageHeap& operator=(const THugePageHeap&) = delete;

  void Update();
  // Bytes of the heap marked so far by this scope.
  size_t Marked() const { return FMarked; }

private:
  std::uintptr_t FMarkedEnd = 0;  // the heap is marked up to here
  size_t FMarked = 0;
  bool FActive = false;
};

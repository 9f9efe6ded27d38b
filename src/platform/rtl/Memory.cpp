#include "platform/rtl/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

std::uintptr_t PageSize() {
  static const std::uintptr_t Page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  return Page;
}

// Marks [From, To), both page-aligned; false where the system refuses.
bool MarkHugePages(std::uintptr_t From, std::uintptr_t To) {
#ifdef MADV_HUGEPAGE
  if (To > From) return ::madvise(reinterpret_cast<void*>(From), To - From, MADV_HUGEPAGE) == 0;
#else
  (void)From;
  (void)To;
#endif
  return false;
}

// The heap's current end, or 0 where there is no such heap (a C library or a checking
// allocator that places every block on pages of its own).
std::uintptr_t HeapEnd() {
#if defined(__GLIBC__)
  void* End = ::sbrk(0);
  return End == reinterpret_cast<void*>(-1) ? 0 : reinterpret_cast<std::uintptr_t>(End);
#else
  return 0;
#endif
}

}  // namespace

void AdviseHugePages(void* Data, size_t Bytes) {
  if (!Data || Bytes < kHugePage) return;
  const std::uintptr_t Page = PageSize();
  const std::uintptr_t From = (reinterpret_cast<std::uintptr_t>(Data) + Page - 1) & ~(Page - 1);
  const std::uintptr_t To = (reinterpret_cast<std::uintptr_t>(Data) + Bytes) & ~(Page - 1);
  if (To > From && To - From >= kHugePage) MarkHugePages(From, To);
}

THugePageHeap::THugePageHeap(size_t StepBytes) {
#if defined(__GLIBC__)
  // The heap's own padding decides how far each growth reaches; marked right after a growth,
  // whole 2 MB ranges of it are still untouched and get huge pages when first used.
  FActive = ::mallopt(M_TOP_PAD, int(StepBytes)) == 1;
#else
  (void)StepBytes;
#endif
  FMarkedEnd = (HeapEnd() + PageSize() - 1) & ~(PageSize() - 1);
}

THugePageHeap::~THugePageHeap() {
#if defined(__GLIBC__)
  if (FActive) ::mallopt(M_TOP_PAD, 128 * 1024);  // the library's default padding
#endif
}

void THugePageHeap::Update() {
  if (!FActive || !FMarkedEnd) return;
  const std::uintptr_t End = HeapEnd() & ~(PageSize() - 1);
  if (End <= FMarkedEnd) {
    FMarkedEnd = End;  // the heap gave memory back: what it gains again is new to mark
    return;
  }
  if (MarkHugePages(FMarkedEnd, End)) FMarked += size_t(End - FMarkedEnd);
  FMarkedEnd = End;
}

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Memory.h"

namespace {

// Whether the system grants huge pages to memory that asks for them.
bool HugePagesOnRequest() {
  std::ifstream In("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string Modes;
  std::getline(In, Modes);
  return Modes.find("[always]") != std::string::npos || Modes.find("[madvise]") != std::string::npos;
}

// The flags of the mapping that holds Address, from /proc/self/smaps ("hg": huge pages asked
// for); empty when no mapping holds it.
std::vector<std::string> MappingFlags(std::uintptr_t Address) {
  std::ifstream In("/proc/self/smaps");
  bool Inside = false;
  for (std::string Line; std::getline(In, Line);) {
    std::uintptr_t From = 0, To = 0;
    char Dash = 0;
    std::istringstream Head(Line);
    if (Head >> std::hex >> From >> Dash >> To && Dash == '-') {
      Inside = Address >= From && Address < To;
      continue;
    }
    if (Inside && Line.rfind("VmFlags:", 0) == 0) {
      std::istringstream Flags(Line.substr(8));
      std::vector<std::string> Result;
      for (std::string F; Flags >> F;) Result.push_back(F);
      return Result;
    }
  }
  return {};
}

bool HasFlag(std::uintptr_t Address, const std::string& Flag) {
  for (const std::string& F : MappingFlags(Address))
    if (F == Flag) return true;
  return false;
}

struct TMapping {
  void* Data = nullptr;
  size_t Size = 0;
  explicit TMapping(size_t Bytes) : Size(Bytes) {
    Data = ::mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Data == MAP_FAILED) Data = nullptr;
  }
  ~TMapping() {
    if (Data) ::munmap(Data, Size);
  }
  std::uintptr_t At(size_t Offset) const { return reinterpret_cast<std::uintptr_t>(Data) + Offset; }
};

}  // namespace

// A large buffer asks for huge pages, the whole pages inside it only; a small one, a null one
// and an empty one ask for nothing. The memory stays as it was written.
TEST(Memory, LargeBuffersAskForHugePages) {
  TMapping Large(8 << 20), Small(1 << 20);
  ASSERT_TRUE(Large.Data && Small.Data);
  static_cast<char*>(Large.Data)[5] = 'x';
  AdviseHugePages(static_cast<char*>(Large.Data) + 100, Large.Size - 200);
  AdviseHugePages(Small.Data, Small.Size);
  AdviseHugePages(nullptr, 8 << 20);
  AdviseHugePages(Large.Data, 0);
  EXPECT_EQ(static_cast<char*>(Large.Data)[5], 'x');
  if (!HugePagesOnRequest()) GTEST_SKIP() << "the system grants no huge pages on request";
  EXPECT_TRUE(HasFlag(Large.At(4096), "hg"));
  EXPECT_TRUE(HasFlag(Large.At(Large.Size - 8192), "hg"));
  EXPECT_FALSE(HasFlag(Large.At(0), "hg"));  // the page holding the first bytes is not whole
  EXPECT_FALSE(HasFlag(Small.At(0), "hg"));
}

// While the scope lives, the heap grows in large steps and what it grows by is marked.
TEST(Memory, TheHeapGrowsOnHugePagesInTheScope) {
  const auto HeapEnd = [] { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); };
  std::vector<std::unique_ptr<char[]>> Blocks;
  Blocks.reserve(40000);
  size_t Marked = 0;
  std::uintptr_t Before = 0, After = 0;
  bool LastPageMarked = false;
  {
    THugePageHeap Heap(size_t(16) << 20);
    Before = HeapEnd();
    for (int I = 0; I < 40000; ++I) {
      Blocks.push_back(std::make_unique<char[]>(1000));
      if (I % 64 == 0) Heap.Update();
    }
    Heap.Update();
    After = HeapEnd();
    Marked = Heap.Marked();
    LastPageMarked = HasFlag(After - 4096, "hg");
  }
  if (After <= Before) GTEST_SKIP() << "the allocator in use does not grow a heap (a checking allocator)";
  EXPECT_GE(After - Before, size_t(40) << 20);  // 40 MB of blocks
  EXPECT_GE(Marked, size_t(40) << 20);          // all of it marked as it came
  if (!HugePagesOnRequest()) GTEST_SKIP() << "the system grants no huge pages on request";
  EXPECT_TRUE(LastPageMarked);
}

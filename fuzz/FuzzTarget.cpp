// The libFuzzer entry of one target: the check named by BX_FUZZ_CHECK, from the header
// BX_FUZZ_HEADER (both set per target in fuzz/CMakeLists.txt).

#include BX_FUZZ_HEADER

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  return fuzzcheck::Run(fuzzcheck::BX_FUZZ_CHECK, Data, Size);
}

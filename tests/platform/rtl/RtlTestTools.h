#pragma once
// Helpers shared by the run-time library tests: a fresh, empty folder per test under the test
// output folder, and the check of a raised exception's class and message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline std::string SysTestDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(BX_TEST_OUTPUT_DIR) / "sys" /
                              (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// f raises an E with exactly this message.
template <class E, class F>
void ExpectRaises(F f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

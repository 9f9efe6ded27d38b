#pragma once
// A fresh, empty folder per test under the test output folder.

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

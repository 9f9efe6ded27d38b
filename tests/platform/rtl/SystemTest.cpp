// Basic routines of the run-time.

#include <gtest/gtest.h>

#include <climits>

#include "platform/rtl/System.h"

namespace {

TEST(SystemTest, MulDivRoundsHalfAwayFromZeroAndReportsFailure) {
  struct Case {
    Integer a, b, c, result;
  };
  const Case cases[] = {
      {10, 3, 4, 8},                   // 7.5 up
      {-10, 3, 4, -8},                 // -7.5 away from zero
      {10, 3, -4, -8},
      {7, 1, 2, 4},
      {5, 1, 3, 2},                    // 1.67
      {INT_MAX, 2, 2, INT_MAX},        // the product needs 64 bits
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX, 2, 1, -1},             // result beyond 32 bits
      {12, 5, 0, -1},                  // division by zero
      {0, 5, 7, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace

// The growable bit array.

#include <gtest/gtest.h>

#include "platform/classes/Classes.h"

namespace {

TEST(Bits, GrowsOnWriteAndFindsTheFirstClearBit) {
  TBits bits;
  EXPECT_EQ(bits.Size(), 0);
  EXPECT_EQ(bits.OpenBit(), 0);
  EXPECT_FALSE(bits.Bits(100));  // reading past the end grows nothing
  EXPECT_EQ(bits.Size(), 0);
  bits.SetBits(100, false);
  EXPECT_EQ(bits.Size(), 0);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(bits.OpenBit(), i);
    bits.SetBits(bits.OpenBit(), true);
  }
  EXPECT_EQ(bits.Size(), 5);
  EXPECT_EQ(bits.OpenBit(), 5);  // all set: the size
  // A bit cleared below the remembered run is found again, and then the one after the run.
  bits.SetBits(2, false);
  EXPECT_EQ(bits.OpenBit(), 2);
  bits.SetBits(2, true);
  EXPECT_EQ(bits.OpenBit(), 5);
  bits.SetBits(9, true);
  EXPECT_EQ(bits.Size(), 10);
  EXPECT_EQ(bits.OpenBit(), 5);
  // Shrinking drops bits and the run with them.
  bits.SetSize(3);
  EXPECT_FALSE(bits.Bits(9));
  EXPECT_EQ(bits.OpenBit(), 3);
  bits.SetSize(6);
  EXPECT_FALSE(bits.Bits(4));
  EXPECT_EQ(bits.OpenBit(), 3);
}

TEST(Bits, NegativeIndexesAndSizesRaise) {
  TBits bits;
  EXPECT_THROW(bits.Bits(-1), EBitsError);
  EXPECT_THROW(bits.SetBits(-1, true), EBitsError);
  EXPECT_THROW(bits.SetSize(-1), EBitsError);
  try {
    bits.SetBits(-3, false);
  } catch (const EBitsError& e) {
    EXPECT_STREQ(e.what(), "Bits index out of range");
  }
}

}  // namespace

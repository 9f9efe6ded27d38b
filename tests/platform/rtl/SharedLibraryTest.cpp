// Libraries loaded at first use: the first name that loads is taken, and functions come from it
// by name; what is missing is a null answer, never a crash.

#include <gtest/gtest.h>

#include "platform/rtl/SharedLibrary.h"

TEST(SharedLibrary, TheFirstNameThatLoadsGivesItsFunctions) {
  // The C library's mathematics are on every machine this runs on.
  void* Library = OpenSharedLibrary({"libbrelvox-no-such-library.so.9", "libm.so.6"});
  ASSERT_NE(Library, nullptr);
  double (*Cos)(double) = nullptr;
  ASSERT_TRUE(ResolveFunction(Library, "cos", Cos));
  EXPECT_DOUBLE_EQ(Cos(0.0), 1.0);

  int (*Missing)() = reinterpret_cast<int (*)()>(1);
  EXPECT_FALSE(ResolveFunction(Library, "brelvox_no_such_function", Missing));
  EXPECT_EQ(Missing, nullptr);
}

TEST(SharedLibrary, NoNameThatLoadsIsNoLibraryAndNoFunctions) {
  EXPECT_EQ(OpenSharedLibrary({"libbrelvox-no-such-library.so.9"}), nullptr);
  EXPECT_EQ(OpenSharedLibrary({}), nullptr);
  EXPECT_EQ(SharedLibrarySymbol(nullptr, "cos"), nullptr);
}

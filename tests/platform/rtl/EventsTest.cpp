#include <gtest/gtest.h>

#include "platform/rtl/Events.h"
#include "platform/rtl/Exceptions.h"

namespace {

struct Counter : TObject {
  int count = 0;
  void Bump(TObject*) { ++count; }
  void Other(TObject*) { count += 10; }
  int Twice(int v) const { return 2 * v; }
};

int Triple(int v) { return 3 * v; }

TEST(Events, EmptyEventDoesNothingAndReturnsDefault) {
  TNotifyEvent e;
  EXPECT_FALSE(e);
  e(nullptr);
  Event<int(int)> f;
  EXPECT_EQ(f(5), 0);
}

TEST(Events, BoundMethodsCompareByObjectAndMethod) {
  Counter a, b;
  TNotifyEvent ea(&a, &Counter::Bump), ea2 = MakeEvent(&a, &Counter::Bump);
  TNotifyEvent eb(&b, &Counter::Bump), eo(&a, &Counter::Other);
  EXPECT_EQ(ea, ea2);
  EXPECT_NE(ea, eb);
  EXPECT_NE(ea, eo);
  EXPECT_NE(ea, TNotifyEvent());
  ea(nullptr);
  eo(nullptr);
  EXPECT_EQ(a.count, 11);
}

TEST(Events, ConstMethodsAndPlainFunctions) {
  const Counter c;
  Event<int(int)> twice(&c, &Counter::Twice), triple(&Triple);
  EXPECT_EQ(twice(4), 8);
  EXPECT_EQ(triple(4), 12);
  EXPECT_NE(twice, triple);
  EXPECT_EQ(triple, Event<int(int)>(&Triple));
}

TEST(Exceptions, ClassNamesAndHierarchy) {
  try {
    throw EReadError("Stream read error");
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.ClassName(), "EReadError");
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_THROW(Abort(), EAbort);
}

}  // namespace

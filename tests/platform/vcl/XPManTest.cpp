// The visual-style request component: registered for streaming, made from its class by name,
// owned like any component, and without an effect of its own.

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/XPMan.h"

TEST(XPManifestTest, IsRegisteredAndCreatableByName) {
  TClass C = GetClass("TXPManifest");
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C, TXPManifest::StaticClass());
  auto Owner = std::make_unique<TComponent>(nullptr);
  TObject* Made = C->CreateInstance(Owner.get());
  ASSERT_TRUE(IsA<TXPManifest>(Made));
  auto* Manifest = static_cast<TXPManifest*>(Made);
  Manifest->SetName("XPManifest1");
  EXPECT_EQ(Owner->FindComponent("XPManifest1"), Manifest);
  EXPECT_EQ(Owner->ComponentCount(), 1);
  Owner.reset();  // the owner frees it
}

// The form's icon: kept with the form and streamed with it.

#include "VclTestUtil.h"

#include "platform/gdi/Surface.h"
#include "platform/vcl/Graphics.h"

namespace {

using FormIconTest = VclTest;

TEST_F(FormIconTest, TheIconIsCopiedStreamedAndReadBack) {
  TForm* f = MakeForm();
  ASSERT_NE(f->Icon(), nullptr);
  EXPECT_TRUE(f->Icon()->Empty());
  EXPECT_EQ(ComponentToText(f).find("Icon"), String::npos);  // an empty icon is not written

  TIcon icon;
  auto image = std::make_unique<Surface>(16, 16);
  image->Fill(0xFF2080C0);
  image->SetPixel32(3, 4, 0x80FF0000);
  icon.SetImage(std::move(image));
  f->SetIcon(&icon);
  icon.SetImage(nullptr);  // the form keeps its own copy
  ASSERT_FALSE(f->Icon()->Empty());
  EXPECT_EQ(f->Icon()->Width(), 16);

  String text = ComponentToText(f);
  EXPECT_NE(text.find("Icon.Data = {"), String::npos) << text;
  TForm copy(nullptr, 0);
  TextToComponent(text, &copy);
  ASSERT_FALSE(copy.Icon()->Empty());
  ASSERT_NE(copy.Icon()->Image(), nullptr);
  EXPECT_EQ(copy.Icon()->Width(), 16);
  EXPECT_EQ(copy.Icon()->Height(), 16);
  EXPECT_EQ(copy.Icon()->Image()->GetPixel32(0, 0), 0xFF2080C0u);
  EXPECT_EQ(copy.Icon()->Image()->GetPixel32(3, 4), 0x80FF0000u);

  f->SetIcon(nullptr);
  EXPECT_TRUE(f->Icon()->Empty());
  EXPECT_EQ(ComponentToText(f).find("Icon"), String::npos);
}

TEST_F(FormIconTest, TheFrameShowsTheIcon) {
  TForm* f = MakeForm(100, 100, 300, 200);
  f->Show();
  Pump();
  const HWND h = f->Handle();
  EXPECT_EQ(SendMessage(h, WM_GETICON, ICON_SMALL, 0), 0);  // none while the icon is empty
  const uint32_t plain = ScreenSurface().GetPixel32(100 + 10, 100 + 12) & 0xFFFFFF;
  TIcon icon;
  auto image = std::make_unique<Surface>(16, 16);
  image->Fill(0xFF2080C0);
  icon.SetImage(std::move(image));
  f->SetIcon(&icon);
  Pump();
  EXPECT_NE(SendMessage(h, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_NE(SendMessage(h, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(ScreenSurface().GetPixel32(100 + 10, 100 + 12) & 0xFFFFFF, 0x2080C0u);
  // Changing the icon in place reaches the frame too; emptying it brings the plain box back.
  auto red = std::make_unique<Surface>(16, 16);
  red->Fill(0xFFFF0000);
  f->Icon()->SetImage(std::move(red));
  Pump();
  EXPECT_EQ(ScreenSurface().GetPixel32(100 + 10, 100 + 12) & 0xFFFFFF, 0xFF0000u);
  f->SetIcon(nullptr);
  Pump();
  EXPECT_EQ(SendMessage(h, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(ScreenSurface().GetPixel32(100 + 10, 100 + 12) & 0xFFFFFF, plain);
}

TEST_F(FormIconTest, DamagedIconDataRaisesAndLeavesTheIconEmpty) {
  TForm f(nullptr, 0);
  EXPECT_ANY_THROW(TextToComponent("object Form1: TForm\n  Icon.Data = {00010203}\nend\n", &f));
  EXPECT_TRUE(f.Icon()->Empty());
}

}  // namespace

// The image editor: values to pictures and back, settings and their streaming, layout and
// measuring, scrolling, the commands through keys, the clipboard and the context menu, the
// change handling, the weak link across dialogs and handlers, and its looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "PictureTestUtil.h"
#include "platform/controls/SettingsScope.h"
#include "platform/gdi/MetafileTestUtil.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DialogsFile.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "platform/win/Windows.h"
#include "ui/data/cxData.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editorset/cxBlobEdit.h"
#include "ui/editorset/cxImage.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/foundation/cxGraphics.h"

namespace {

// ---- Picture bytes of each kind -------------------------------------------------------------------------------

using pictest::BmpBytes;
using pictest::JpegBytes;
using pictest::PngBytes;
using pictest::QuarterBitmap;
using pictest::Saved;

String IconBytes() {
  TIcon I;
  I.AssignBitmap(QuarterBitmap(8, 8).get());
  return Saved(I);
}

// A 96 x 48 enhanced metafile with a red box.
String MetafileBytes() {
  mftest::TEmfBuilder B;
  B.Brush(1, 0x0000FF).Select(1).Rec(mftest::kEmrRectangle, {10, 10, 40, 30});
  return B.Bytes();
}

// The 8-byte header some writers put before the picture: count 1, type 0x0100, size of the rest.
String WithHeader(const String& Bytes, int SizeDelta = 0) {
  const uint32_t N = uint32_t(Bytes.size()) + uint32_t(SizeDelta);
  String H = {char(1), char(0), char(0), char(1), char(N & 0xFF), char((N >> 8) & 0xFF), char((N >> 16) & 0xFF),
              char(N >> 24)};
  return H + Bytes;
}

String Damaged(String Bytes) {
  for (size_t I = Bytes.size() / 3; I < Bytes.size(); ++I) Bytes[I] = char(0xA5 ^ I);
  return Bytes;
}

class ImageTest : public estest::EditorSetTest {
protected:
  void SetUp() override {
    EditorSetTest::SetUp();
    Clipboard()->Clear();
    FDirScope = std::make_unique<TRunFolderScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editorset/cximage");
    Dir = FDirScope->Path();
  }
  void TearDown() override {
    Clipboard()->Clear();
    FFileScope.reset();
    FDirScope.reset();
    EditorSetTest::TearDown();
  }
  TcxImage* MakeImage(int W = 140, int H = 100) {
    if (!Form) {
      Form = MakeForm(0, 0, 600, 400);
      Form->Show();
    }
    auto* I = new TcxImage(Form);
    I->SetParent(Form);
    I->SetBounds(10, 10, W, H);
    I->Style()->SetColor(clWhite);
    Pump();
    return I;
  }
  // Scripted answers to the file dialogs.
  TScriptedFileResponder& Files() {
    if (!FFileScope) FFileScope = std::make_unique<TModalResponderScope>(FFiles);
    return FFiles;
  }
  std::string In(const std::string& Name) const { return (std::filesystem::path(Dir) / Name).string(); }
  static String ValueBytes(TcxCustomImage* I) {
    const Variant V = I->EditValue();
    return VarIsNull(V) ? String("<null>") : VarToStr(V);
  }

  TForm* Form = nullptr;
  std::unique_ptr<TRunFolderScope> FDirScope;
  std::string Dir;
  TScriptedFileResponder FFiles;
  std::unique_ptr<TModalResponderScope> FFileScope;
};

// ---- Values and pictures --------------------------------------------------------------------------------------

TEST_F(ImageTest, LoadPictureFromValueTable) {
  const String Bmp = BmpBytes(), Png = PngBytes(), Jpeg = JpegBytes(), Ico = IconBytes();
  struct TCase {
    const char* Name;
    Variant Value;
    TClass Class;
    TClass Expected;  // null: an empty picture
    int Width;
  };
  const TCase Cases[] = {
      {"null", Null(), TBitmap::StaticClass(), nullptr, 0},
      {"a number", Variant(Integer(5)), TBitmap::StaticClass(), nullptr, 0},
      {"empty", Variant(String()), TBitmap::StaticClass(), nullptr, 0},
      {"seven bytes", Variant(Bmp.substr(0, 7)), TBitmap::StaticClass(), nullptr, 0},
      {"bitmap", Variant(Bmp), TBitmap::StaticClass(), TBitmap::StaticClass(), 4},
      {"bitmap, no class", Variant(Bmp), nullptr, TBitmap::StaticClass(), 4},
      {"bitmap behind a header", Variant(WithHeader(Bmp)), TBitmap::StaticClass(), TBitmap::StaticClass(), 4},
      {"header of a wrong size", Variant(WithHeader(Bmp, 1)), TBitmap::StaticClass(), nullptr, 0},
      {"header and nothing", Variant(WithHeader(String())), TBitmap::StaticClass(), nullptr, 0},
      {"icon", Variant(Ico), TIcon::StaticClass(), TIcon::StaticClass(), 8},
      {"JPEG", Variant(Jpeg), TJPEGImage::StaticClass(), TJPEGImage::StaticClass(), 16},
      {"JPEG behind a header", Variant(WithHeader(Jpeg)), TJPEGImage::StaticClass(), TJPEGImage::StaticClass(), 16},
      {"PNG", Variant(Png), TPngImage::StaticClass(), TPngImage::StaticClass(), 6},
      {"PNG read as a bitmap", Variant(Png), TBitmap::StaticClass(), nullptr, 0},
      {"bitmap read as JPEG", Variant(Bmp), TJPEGImage::StaticClass(), nullptr, 0},
      {"damaged bitmap", Variant(Damaged(Bmp).substr(0, 40)), TBitmap::StaticClass(), nullptr, 0},
      {"damaged icon", Variant(Ico.substr(0, 30)), TIcon::StaticClass(), nullptr, 0},
      {"damaged JPEG", Variant(Jpeg.substr(0, Jpeg.size() / 4)), TJPEGImage::StaticClass(), nullptr, 0},
      {"damaged PNG", Variant(Damaged(Png)), TPngImage::StaticClass(), nullptr, 0},
      {"damaged metafile", Variant(String(40, char(1))), TMetafile::StaticClass(), nullptr, 0},
  };
  for (const TCase& C : Cases) {
    TPicture P;
    P.SetGraphic(QuarterBitmap(2, 2).get());  // something to replace
    LoadPictureFromValue(&P, C.Class, C.Value);
    if (!C.Expected) {
      EXPECT_TRUE(!P.Graphic() || P.Graphic()->Empty()) << C.Name;
      EXPECT_EQ(SavePictureToValue(&P), "") << C.Name;
      continue;
    }
    ASSERT_NE(P.Graphic(), nullptr) << C.Name;
    EXPECT_EQ(P.Graphic()->ClassType(), C.Expected) << C.Name;
    EXPECT_EQ(P.Width(), C.Width) << C.Name;
  }
}

TEST_F(ImageTest, ValuesRoundTripByteForByte) {
  struct TCase {
    const char* Name;
    String Bytes;
    TClass Class;
  };
  const TCase Cases[] = {{"bitmap", BmpBytes(5, 3), TBitmap::StaticClass()},
                         {"icon", IconBytes(), TIcon::StaticClass()},
                         {"JPEG", JpegBytes(), TJPEGImage::StaticClass()},
                         {"PNG", PngBytes(), TPngImage::StaticClass()}};
  for (const TCase& C : Cases) {
    TPicture P;
    LoadPictureFromValue(&P, C.Class, Variant(C.Bytes));
    EXPECT_EQ(SavePictureToValue(&P), C.Bytes) << C.Name;
    // Behind a header: the picture's own bytes come back, without the header.
    LoadPictureFromValue(&P, C.Class, Variant(WithHeader(C.Bytes)));
    EXPECT_EQ(SavePictureToValue(&P), C.Bytes) << C.Name;
  }
  TPicture Empty;
  EXPECT_EQ(SavePictureToValue(&Empty), "");
  EXPECT_EQ(SavePictureToValue(nullptr), "");
}

// Every byte value survives the editor and the clipboard: a 24-bit bitmap whose pixels hold
// the bytes 0 to 255 in turn.
TEST_F(ImageTest, EveryByteKeptThroughEditorAndClipboard) {
  TBitmap B;
  B.SetPixelFormat(pf24bit);
  B.SetSize(86, 1);
  auto* Row = static_cast<uint8_t*>(B.ScanLine(0));
  for (int I = 0; I < 86 * 3; ++I) Row[I] = uint8_t(I);
  const String Bytes = Saved(B);
  bool All[256] = {};
  for (char Ch : Bytes) All[uint8_t(Ch)] = true;
  for (int I = 0; I < 256; ++I) ASSERT_TRUE(All[I]) << I;

  TcxImage* A = MakeImage();
  A->SetEditValue(Variant(Bytes));
  EXPECT_EQ(ValueBytes(A), Bytes);
  EXPECT_TRUE(VarIsStr(A->EditValue()));
  A->CopyToClipboard();
  TcxImage* Other = MakeImage();
  Other->PasteFromClipboard();
  EXPECT_EQ(ValueBytes(Other), Bytes);
  // Equal values compare equal byte for byte.
  EXPECT_TRUE(VarToStr(A->EditValue()) == VarToStr(Other->EditValue()));
  // Through a data controller's string field and back into an editor.
  TcxDataController DC(nullptr);
  TObject Item;
  DC.AddItemField(&Item)->ChangeValueType(TcxStringValueType::Class());
  const Integer Record = DC.AppendRecord();
  DC.SetValue(Record, 0, A->EditValue());
  const Variant Stored = DC.GetValue(Record, 0);
  EXPECT_EQ(VarToStr(Stored), Bytes);
  TcxImage* Third = MakeImage();
  Third->SetEditValue(Stored);
  EXPECT_EQ(ValueBytes(Third), Bytes);
}

TEST_F(ImageTest, GraphicClassListAndNames) {
  const std::vector<TClass> Expected = {TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass(),
                                        TJPEGImage::StaticClass(), TPngImage::StaticClass()};
  EXPECT_EQ(GraphicClassList(), Expected);
  EXPECT_EQ(FindGraphicClassByName("tjpegimage"), TJPEGImage::StaticClass());
  EXPECT_EQ(FindGraphicClassByName("TPngImage"), TPngImage::StaticClass());
  EXPECT_EQ(FindGraphicClassByName("TGifImage"), nullptr);
  TcxImageProperties P(nullptr);
  EXPECT_EQ(P.GraphicClass(), TBitmap::StaticClass());
  EXPECT_EQ(P.GraphicClassName(), "TBitmap");
  P.SetGraphicClassName("TIcon");
  EXPECT_EQ(P.GraphicClass(), TIcon::StaticClass());
  P.SetGraphicClassName("TNoSuchClass");
  EXPECT_EQ(P.GraphicClass(), TIcon::StaticClass()) << "an unknown name changes nothing";
  P.SetGraphicClassName("");
  EXPECT_EQ(P.GraphicClass(), nullptr);
  EXPECT_EQ(P.GraphicClassName(), "");
}

TEST_F(ImageTest, GraphicClassNameStreamsIncludingTheEmptyName) {
  Form = MakeForm(0, 0, 400, 300);
  struct TCase {
    const char* Name;
    TClass Class;
    const char* Stored;  // what the text holds
  };
  const TCase Cases[] = {{"default", TBitmap::StaticClass(), nullptr},
                         {"JPEG", TJPEGImage::StaticClass(), "GraphicClassName = 'TJPEGImage'"},
                         {"none", nullptr, "IsGraphicClassNameEmpty = True"}};
  for (const TCase& C : Cases) {
    auto* I = new TcxImage(Form);
    I->SetName("Image1");
    I->Properties()->SetGraphicClass(C.Class);
    const String Text = ComponentToText(I);
    if (C.Stored)
      EXPECT_NE(Text.find(C.Stored), String::npos) << C.Name << "\n" << Text;
    else
      EXPECT_EQ(Text.find("GraphicClass"), String::npos) << C.Name << "\n" << Text;
    delete I;
    auto* Again = new TcxImage(Form);
    EXPECT_EQ(Again->Properties()->GraphicClass(), TBitmap::StaticClass()) << "made afresh";
    TextToComponent(Text, Again);
    EXPECT_EQ(Again->Properties()->GraphicClass(), C.Class) << C.Name;
    delete Again;
  }
}

TEST_F(ImageTest, SettingsAssignAndNotify) {
  TcxImageProperties A(nullptr), B(nullptr);
  int Changes = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } Count{&Changes};
  B.OnPropertiesChanged = TNotifyEvent(&Count, &TCount::Hit);
  A.SetCaption("No picture");
  A.SetCenter(false);
  A.SetCustomFilter("Mine|*.x");
  A.SetGraphicClass(TJPEGImage::StaticClass());
  A.SetGraphicTransparency(gtOpaque);
  A.SetShowFocusRect(false);
  A.SetStretch(true);
  A.PopupMenuLayout()->SetMenuItems(TcxPopupMenuItems{pmiLoad, pmiCustom});
  A.PopupMenuLayout()->SetCustomMenuItemCaption("Mine");
  B.Assign(&A);
  EXPECT_EQ(Changes, 1) << "one notification for the whole copy";
  EXPECT_EQ(B.Caption(), "No picture");
  EXPECT_FALSE(B.Center());
  EXPECT_EQ(B.CustomFilter(), "Mine|*.x");
  EXPECT_EQ(B.GraphicClass(), TJPEGImage::StaticClass());
  EXPECT_EQ(B.GraphicTransparency(), gtOpaque);
  EXPECT_FALSE(B.ShowFocusRect());
  EXPECT_TRUE(B.Stretch());
  EXPECT_EQ(B.PopupMenuLayout()->MenuItems(), (TcxPopupMenuItems{pmiLoad, pmiCustom}));
  EXPECT_EQ(B.PopupMenuLayout()->CustomMenuItemCaption(), "Mine");
  B.SetCustomFilter("Other|*.y");
  EXPECT_EQ(Changes, 1) << "the filter is stored without notification";
  String Text;
  B.GetValueDisplayText(Null(), Text);
  EXPECT_EQ(Text, "");
  B.GetValueDisplayText(Variant(String("x")), Text);
  EXPECT_EQ(Text, "No picture");
}

// ---- Layout and measuring -------------------------------------------------------------------------------------

TEST_F(ImageTest, FitProportionallyAndDestinations) {
  EXPECT_EQ(FitProportionally(TRect{0, 0, 40, 40}, 100, 50), (TRect{0, 0, 40, 20}));
  EXPECT_EQ(FitProportionally(TRect{0, 0, 40, 40}, 50, 100), (TRect{0, 0, 20, 40}));
  EXPECT_EQ(FitProportionally(TRect{5, 5, 15, 15}, 1, 1), (TRect{5, 5, 15, 15})) << "small pictures grow";
  EXPECT_EQ(FitProportionally(TRect{3, 4, 3, 40}, 10, 10), (TRect{3, 4, 3, 40})) << "an empty R is the answer";
  // A side of 0: nothing to draw (no division by zero).
  EXPECT_EQ(FitProportionally(TRect{0, 0, 40, 40}, 0, 10), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(FitProportionally(TRect{0, 0, 40, 40}, 10, 0), (TRect{0, 0, 0, 0}));
  // Products beyond 32 bits.
  EXPECT_EQ(FitProportionally(TRect{0, 0, 60000, 50000}, 65000, 60000), (TRect{0, 0, 54166, 50000}));
  EXPECT_EQ(FitProportionally(TRect{0, 0, 50000, 60000}, 60000, 65000), (TRect{0, 0, 50000, 54166}));

  TcxImageViewInfo VI;
  TPicture P;
  P.SetGraphic(QuarterBitmap(100, 50).get());
  VI.Picture = &P;
  VI.ClientRect = TRect{0, 0, 40, 40};
  VI.Stretch = true;
  VI.Center = false;
  EXPECT_EQ(VI.PictureDestination(), (TRect{0, 0, 40, 20}));
  VI.Center = true;
  EXPECT_EQ(VI.PictureDestination(), (TRect{0, 10, 40, 30}));
  VI.Stretch = false;
  EXPECT_EQ(VI.PictureDestination(), (TRect{-30, -5, 70, 45})) << "centred, truncated toward zero";
  VI.Center = false;
  VI.TopLeft = TPoint{8, 16};
  EXPECT_EQ(VI.PictureDestination(), (TRect{-8, -16, 92, 34}));
}

TEST_F(ImageTest, MeasuringCells) {
  TcxImageProperties P(nullptr);
  P.SetStretch(true);
  TcxEditStyle Style(nullptr, true);
  std::unique_ptr<TcxCustomEditViewData> VD = P.CreateViewData(&Style, true);
  TcxScreenCanvas Canvas;
  const Variant Value(BmpBytes(100, 30));
  struct TCase {
    int Width, Height;
    TSize Expected;
  };
  for (const TCase& C : {TCase{50, -1, {50, 15}}, TCase{-1, 60, {200, 60}}, TCase{0, 0, {100, 30}},
                         TCase{33, -1, {33, 10}}, TCase{5, -1, {5, 2}}}) {
    TcxEditSizeProperties SP;
    SP.Width = C.Width;
    SP.Height = C.Height;
    TSize S;
    VD->GetContentSize(Canvas, Value, S, SP);
    EXPECT_EQ(S.cx, C.Expected.cx) << C.Width << " x " << C.Height;
    EXPECT_EQ(S.cy, C.Expected.cy) << C.Width << " x " << C.Height;
  }
  // Without a value: the default height; a caption measures as text.
  TSize S;
  VD->GetContentSize(Canvas, Null(), S, TcxEditSizeProperties{});
  EXPECT_EQ(S.cx, 0);
  EXPECT_EQ(S.cy, 15);
  P.SetCaption("Nothing here");
  VD = P.CreateViewData(&Style, true);
  VD->GetContentSize(Canvas, Null(), S, TcxEditSizeProperties{});
  EXPECT_GT(S.cx, 20);
}

TEST_F(ImageTest, ACellDecodesItsValueOncePerChange) {
  TcxImageProperties P(nullptr);
  TcxEditStyle Style(nullptr, true);
  std::unique_ptr<TcxCustomEditViewData> VD = P.CreateViewData(&Style, true);
  TcxImageViewInfo VI;
  TcxScreenCanvas Canvas;
  const Variant A(BmpBytes(4, 2)), B(BmpBytes(6, 2));
  for (int I = 0; I < 5; ++I) VD->EditValueToDrawValue(Canvas, A, &VI);
  EXPECT_EQ(VI.DecodeCount, 1);
  EXPECT_TRUE(VI.FreePicture);
  EXPECT_EQ(VI.Picture->Width(), 4);
  VD->EditValueToDrawValue(Canvas, B, &VI);
  EXPECT_EQ(VI.DecodeCount, 2);
  EXPECT_EQ(VI.Picture->Width(), 6);
  VD->EditValueToDrawValue(Canvas, Null(), &VI);
  EXPECT_EQ(VI.Picture->Graphic(), nullptr);
  VD->EditValueToDrawValue(Canvas, B, &VI);
  EXPECT_EQ(VI.DecodeCount, 3);
}

// ---- Scrolling ---------------------------------------------------------------------------------------------------

TEST_F(ImageTest, ScrollsALargePictureByLinesAndStopsAtTheEnd) {
  TcxImage* I = MakeImage(100, 100);
  I->Properties()->SetCenter(false);
  I->Picture()->SetGraphic(QuarterBitmap(300, 60).get());
  Pump();
  ASSERT_NE(I->HScrollBar(), nullptr);
  EXPECT_TRUE(I->HScrollBar()->Visible());
  EXPECT_FALSE(I->VScrollBar()->Visible());
  const int Page = I->HScrollBar()->PageSize();
  EXPECT_GT(Page, 80);
  int Pos = 300 - Page - 5;
  I->HandleScroll(sbHorizontal, scLineDown, Pos);
  EXPECT_EQ(Pos, 300 - Page) << "limited to the picture less the page";
  EXPECT_EQ(I->ImageViewInfo()->TopLeft.x, 300 - Page);
  I->HandleScroll(sbHorizontal, scLineUp, Pos);
  EXPECT_EQ(Pos, 300 - Page - 8);
  EXPECT_EQ(I->ImageViewInfo()->TopLeft.x, 300 - Page - 8);
  // A new picture starts at the top-left again; centred pictures do not scroll.
  I->Picture()->SetGraphic(QuarterBitmap(400, 60).get());
  Pump();
  EXPECT_EQ(I->ImageViewInfo()->TopLeft.x, 0);
  I->Properties()->SetCenter(true);
  Pump();
  EXPECT_FALSE(I->HScrollBar()->Visible());
}

// A picture set before the editor has a window (as a form file sets it while loading) scrolls
// once the editor is shown, without anything else changing first.
TEST_F(ImageTest, APictureSetBeforeTheWindowExistsScrollsOnceShown) {
  enum TWay { wParentAfterwards, wFormShownAfterwards, wReadFromFormText };
  struct Case {
    const char* Name;
    TWay Way;
  };
  // The form text of an editor holding the picture, for the editor read from it.
  String Text;
  {
    TcxImage Source(nullptr);
    Source.SetName("Image1");
    Source.SetBounds(10, 10, 100, 100);
    Source.Properties()->SetCenter(false);
    Source.Picture()->SetGraphic(QuarterBitmap(300, 400).get());
    Text = ComponentToText(&Source);
  }
  for (const Case C : {Case{"parent set afterwards", wParentAfterwards},
                       Case{"form shown afterwards", wFormShownAfterwards},
                       Case{"read from a form text", wReadFromFormText}}) {
    SCOPED_TRACE(C.Name);
    TForm* F = MakeForm(0, 0, 600, 400);
    auto* I = new TcxImage(F);
    if (C.Way != wParentAfterwards) I->SetParent(F);
    if (C.Way == wReadFromFormText) {
      TextToComponent(Text, I);
    } else {
      I->SetBounds(10, 10, 100, 100);
      I->Properties()->SetCenter(false);
      I->Picture()->SetGraphic(QuarterBitmap(300, 400).get());
    }
    ASSERT_FALSE(I->HandleAllocated());
    ASSERT_EQ(I->Picture()->Height(), 400);
    if (C.Way == wParentAfterwards) I->SetParent(F);
    F->Show();
    Pump();
    ASSERT_TRUE(I->HandleAllocated());
    ASSERT_NE(I->VScrollBar(), nullptr);
    EXPECT_TRUE(I->HScrollBar()->Visible());
    EXPECT_TRUE(I->VScrollBar()->Visible());
    int Pos = 0;
    I->HandleScroll(sbVertical, scLineDown, Pos);
    EXPECT_EQ(Pos, 8);
    EXPECT_EQ(I->ImageViewInfo()->TopLeft.y, 8);
    F->Hide();
  }
}

// ---- Commands, keys and the clipboard ---------------------------------------------------------------------------

TEST_F(ImageTest, CopyEachClassPasteIntoEachGraphicClass) {
  struct TSource {
    const char* Name;
    String Bytes;
    TClass Class;
  };
  const TSource Sources[] = {{"bitmap", BmpBytes(4, 2), TBitmap::StaticClass()},
                             {"icon", IconBytes(), TIcon::StaticClass()},
                             {"JPEG", JpegBytes(4, 2), TJPEGImage::StaticClass()},
                             {"PNG", PngBytes(4, 2), TPngImage::StaticClass()},
                             {"metafile", MetafileBytes(), TMetafile::StaticClass()}};
  const TClass Targets[] = {TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass(),
                            TJPEGImage::StaticClass(), TPngImage::StaticClass(), nullptr};
  TcxImage* From = MakeImage();
  TcxImage* To = MakeImage();
  for (const TSource& S : Sources) {
    From->Properties()->SetGraphicClass(S.Class);
    From->SetEditValue(Variant(S.Bytes));
    ASSERT_NE(From->Picture()->Graphic(), nullptr) << S.Name;
    Clipboard()->Clear();
    From->CopyToClipboard();
    const bool Meta = S.Class == TMetafile::StaticClass();
    EXPECT_EQ(Clipboard()->HasFormat(CF_BITMAP), !Meta) << S.Name << ": pixels go as a bitmap";
    EXPECT_EQ(Clipboard()->HasFormat(CF_METAFILEPICT), Meta) << S.Name << ": a metafile as itself";
    for (TClass T : Targets) {
      const String TName = T ? T->ClassName() : "none";
      To->Picture()->SetGraphic(nullptr);
      To->Properties()->SetGraphicClass(T);
      To->PasteFromClipboard();
      TGraphic* G = To->Picture()->Graphic();
      // A metafile pastes into the metafile class and into an editor without a class; pixels
      // into any class but the icon and metafile ones.
      const bool Pastes = Meta ? (T == TMetafile::StaticClass() || !T)
                               : (T != TIcon::StaticClass() && T != TMetafile::StaticClass());
      if (!Pastes) {
        EXPECT_EQ(G, nullptr) << S.Name << " into " << TName << ": nothing pasted";
        continue;
      }
      ASSERT_NE(G, nullptr) << S.Name << " into " << TName;
      const TClass Made = Meta ? TMetafile::StaticClass()
                          : T == TJPEGImage::StaticClass() || T == TPngImage::StaticClass() ? T
                                                                                            : TBitmap::StaticClass();
      EXPECT_EQ(G->ClassType(), Made) << S.Name << " into " << TName;
      EXPECT_EQ(G->Width(), From->Picture()->Width()) << S.Name << " into " << TName;
      // What is pasted reads back through the class (a JPEG paste stores a JPEG).
      TPicture Back;
      LoadPictureFromValue(&Back, Made, To->EditValue());
      ASSERT_NE(Back.Graphic(), nullptr) << S.Name << " into " << TName;
      EXPECT_EQ(Back.Graphic()->ClassType(), Made);
    }
  }
}

TEST_F(ImageTest, KeysRunTheCommands) {
  TcxImage* I = MakeImage();
  I->SetEditValue(Variant(BmpBytes()));
  I->SetFocus();
  Pump();
  struct TCase {
    const char* Name;
    std::function<void()> Press;
    bool Copied, Cleared;
  };
  auto Key = [&](UINT Vk, TShiftState Shift) {
    return [=] {
      uint16_t K = uint16_t(Vk);
      I->KeyDown(K, Shift);
    };
  };
  auto Char = [&](uint32_t C) {
    return [=] {
      uint32_t K = C;
      I->KeyPress(K);
    };
  };
  const TCase Cases[] = {
      {"Ctrl+Insert", Key(VK_INSERT, TShiftState{ssCtrl}), true, false},
      {"Ctrl+Shift+Insert pastes", Key(VK_INSERT, TShiftState{ssCtrl, ssShift}), false, false},
      {"Shift+Delete", Key(VK_DELETE, TShiftState{ssShift}), true, true},
      {"Ctrl+C", Char(3), true, false},
      {"Ctrl+X", Char(24), true, true},
      {"Delete alone", Key(VK_DELETE, TShiftState{}), false, false},
  };
  for (const TCase& C : Cases) {
    I->SetEditValue(Variant(BmpBytes()));
    Clipboard()->Clear();
    C.Press();
    EXPECT_EQ(Clipboard()->HasFormat(CF_BITMAP), C.Copied) << C.Name;
    EXPECT_EQ(I->Picture()->Graphic() == nullptr, C.Cleared) << C.Name;
  }
  // Pasting: Shift+Insert and Ctrl+V; with the icon class nothing pastes.
  Clipboard()->Assign(QuarterBitmap(7, 3).get());
  for (const std::function<void()>& Press : std::vector<std::function<void()>>{Key(VK_INSERT, TShiftState{ssShift}), Char(22)}) {
    I->Picture()->SetGraphic(nullptr);
    Press();
    EXPECT_EQ(I->Picture()->Width(), 7);
  }
  I->Properties()->SetGraphicClass(TIcon::StaticClass());
  I->Picture()->SetGraphic(nullptr);
  Key(VK_INSERT, TShiftState{ssShift})();
  EXPECT_EQ(I->Picture()->Graphic(), nullptr);
  // Read-only: nothing is cut or pasted.
  I->Properties()->SetGraphicClass(TBitmap::StaticClass());
  I->Properties()->SetReadOnly(true);
  Char(22)();
  EXPECT_EQ(I->Picture()->Graphic(), nullptr);
}

// ---- The context menu ----------------------------------------------------------------------------------------

TEST_F(ImageTest, MenuItemsFollowTheLayoutAndTheState) {
  TcxImage* I = MakeImage();
  // Visibility by MenuItems: the separators go with what they separate.
  struct TVis {
    TcxPopupMenuItems Items;
    const char* Visible;  // items 0..8, 'x' visible
  };
  const TVis Vis[] = {
      {TcxPopupMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave}, "xxxxxxx.."},
      {TcxPopupMenuItems{pmiLoad}, "....xx..."},
      {TcxPopupMenuItems{pmiSave, pmiCustom}, "....x.xxx"},
      {TcxPopupMenuItems{pmiCopy}, ".x......."},
  };
  for (const TVis& V : Vis) {
    I->Properties()->PopupMenuLayout()->SetMenuItems(V.Items);
    I->PrepareContextMenu();
    TMenuItem* Root = I->ContextMenu()->Items();
    ASSERT_EQ(Root->Count(), 9);
    for (int K = 0; K < 9; ++K) EXPECT_EQ(Root->Items(K)->Visible(), V.Visible[K] == 'x') << V.Visible << " item " << K;
  }
  TMenuItem* Root = I->ContextMenu()->Items();
  const char* const Captions[] = {"Cu&t", "&Copy", "&Paste", "&Delete", "-", "&Load...", "Save &As...", "-"};
  for (int K = 0; K < 8; ++K) EXPECT_EQ(Root->Items(K)->Caption(), Captions[K]);
  EXPECT_EQ(I->ContextMenu()->Images(), MenuImages());
  EXPECT_EQ(Root->Items(5)->ImageIndex(), 4);
  EXPECT_EQ(Root->Items(6)->Tag(), 5);

  // Enabled states by E (may modify), P (empty), I (icon class), C (can paste).
  struct TState {
    bool E, P, I, C;
    const char* Enabled;  // cut copy paste delete load save custom
  };
  const TState States[] = {
      {true, false, false, true, "xxxxxxx"},   {true, true, false, true, "..x.x.x"},
      {false, false, false, true, ".x...xx"},  {true, false, true, false, "...xxxx"},
      {true, false, false, false, "xx.xxxx"},  {false, true, false, false, "......x"},
  };
  I->Properties()->PopupMenuLayout()->SetMenuItems(TcxPopupMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad,
                                                                     pmiSave, pmiCustom});
  for (const TState& S : States) {
    I->Properties()->SetReadOnly(!S.E);
    I->Properties()->SetGraphicClass(S.I ? TIcon::StaticClass() : TBitmap::StaticClass());
    I->Picture()->SetGraphic(S.P ? nullptr : QuarterBitmap(4, 4).get());
    if (S.C)
      Clipboard()->Assign(QuarterBitmap(2, 2).get());
    else
      Clipboard()->Clear();
    I->PrepareContextMenu();
    const int Items[] = {0, 1, 2, 3, 5, 6, 8};
    for (int K = 0; K < 7; ++K)
      EXPECT_EQ(Root->Items(Items[K])->Enabled(), S.Enabled[K] == 'x')
          << "E" << S.E << " P" << S.P << " I" << S.I << " C" << S.C << " item " << Items[K];
  }
}

TEST_F(ImageTest, ContextMenuByKeyboardAtTenTenAndTheContainersMenuWithoutItems) {
  TcxImage* I = MakeImage();
  I->SetEditValue(Variant(BmpBytes()));
  I->SetFocus();
  Pump();
  TPoint At{-1, -1};
  TMenuItem* Delete = nullptr;
  cxtest::TIdleScript Script({[&] {
                                auto* Menu = I->ContextMenu();
                                Delete = Menu ? Menu->Items()->Items(3) : nullptr;
                                At = Menu ? TPoint{Menu->PopupPoint().x, Menu->PopupPoint().y} : TPoint{};
                              },
                              [&] { InjectKeyPress(VK_ESCAPE); }});
  bool Handled = false;
  I->DoContextPopup(TPoint{-1, -1}, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(At, I->ClientToScreen(TPoint{10, 10}));
  ASSERT_NE(Delete, nullptr);
  // Without items the container handles the request (no menu of its own).
  I->Properties()->PopupMenuLayout()->SetMenuItems(TcxPopupMenuItems{});
  Handled = false;
  TPopupMenu* Before = I->ContextMenu();
  I->DoContextPopup(TPoint{5, 5}, Handled);
  EXPECT_EQ(I->ContextMenu(), Before);
}

TEST_F(ImageTest, DeleteFromAKeyboardMenu) {
  TcxImage* I = MakeImage();
  I->SetEditValue(Variant(BmpBytes()));
  I->SetFocus();
  Pump();
  // Down to Delete (fourth) and Enter.
  cxtest::TIdleScript Script({[&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_DOWN); },
                              [&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_DOWN); },
                              [&] { InjectKeyPress(VK_RETURN); }});
  InjectKeyPress(VK_APPS);
  Pump();
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(I->Picture()->Graphic(), nullptr);
  EXPECT_TRUE(VarIsNull(I->EditValue()));
}

// ---- Change handling and handlers -----------------------------------------------------------------------------

TEST_F(ImageTest, PictureChangesInOrder) {
  TcxImage* I = MakeImage();
  std::vector<String> Log;
  struct THandlers {
    std::vector<String>* Log;
    TcxImage* Image;
    void Change(TObject*) {
      Log->push_back(String("change ") + (Image->Picture()->Graphic() && Image->Picture()->Graphic()->Transparent() ? "transparent" : "opaque"));
    }
    void EditValueChanged(TObject*) { Log->push_back("value"); }
  } H{&Log, I};
  I->Properties()->OnChange = TNotifyEvent(&H, &THandlers::Change);
  I->Properties()->SetGraphicTransparency(gtTransparent);
  Log.clear();
  // A picture set by code: the transparency is forced first, then one change event.
  I->Picture()->SetGraphic(QuarterBitmap(4, 4).get());
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0], "change transparent");
  EXPECT_TRUE(I->Picture()->Graphic()->Transparent());
  // A value from the data side: no change event.
  Log.clear();
  I->SetEditValue(Variant(BmpBytes()));
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(I->Picture()->Graphic()->Transparent());
  // A user's command marks the change pending.
  Clipboard()->Assign(QuarterBitmap(3, 3).get());
  I->RunMenuCommand(2);
  EXPECT_EQ(Log.size(), 1u);
  EXPECT_TRUE(I->EditModified());
}

TEST_F(ImageTest, HandlersThatFreeTheEditorAreSurvived) {
  // Each handler frees the editor; the command that called it stops quietly.
  struct TKiller {
    TcxImage** Image;
    void Free() {
      delete *Image;
      *Image = nullptr;
    }
    void Notify(TObject*) { Free(); }
    void Assign(TObject*, TPicture*) { Free(); }
    void EditClass(TObject*, bool, TClass&) { Free(); }
  };
  TcxImage* I = nullptr;
  TKiller K{&I};
  auto Fresh = [&] {
    I = MakeImage();
    I->SetEditValue(Variant(BmpBytes()));
  };
  Fresh();
  I->Properties()->OnCustomClick = TNotifyEvent(&K, &TKiller::Notify);
  I->RunMenuCommand(6);
  EXPECT_EQ(I, nullptr);
  Fresh();
  I->Properties()->OnAssignPicture = TcxImageAssignPictureEvent(&K, &TKiller::Assign);
  I->FireAssignPicture();
  EXPECT_EQ(I, nullptr);
  Fresh();
  I->Properties()->SetGraphicClass(nullptr);
  I->OnGetGraphicClass = TcxImageEditGraphicClassEvent(&K, &TKiller::EditClass);
  Clipboard()->Assign(QuarterBitmap(2, 2).get());
  I->RunMenuCommand(2);
  EXPECT_EQ(I, nullptr);
  Fresh();
  I->Properties()->OnChange = TNotifyEvent(&K, &TKiller::Notify);
  I->RunMenuCommand(3);
  EXPECT_EQ(I, nullptr);
  // The load dialog's loop frees the editor before the answer comes back.
  Fresh();
  struct TFreeingResponder : public TScriptedFileResponder {
    TKiller* Killer;
    TFileDialogAnswer FileDialog(const TFileDialogRequest& R) override {
      Killer->Free();
      return TScriptedFileResponder::FileDialog(R);
    }
  } Freeing;
  Freeing.Killer = &K;
  {
    TModalResponderScope Scope(Freeing);
    const std::string File = In("gone.bmp");
    std::ofstream(File, std::ios::binary) << BmpBytes();
    Freeing.FileAnswers = {TFileDialogAnswer{true, {File}, 0}};
    I->RunMenuCommand(4);
    EXPECT_EQ(I, nullptr);
    Fresh();
    Freeing.FileAnswers = {TFileDialogAnswer{true, {In("gone2.bmp")}, 0}};
    I->RunMenuCommand(5);
    EXPECT_EQ(I, nullptr);
    EXPECT_FALSE(std::filesystem::exists(In("gone2.bmp")));
  }
}

// The custom item's handler frees the editor while its menu is still being closed.
TEST_F(ImageTest, AMenuCommandThatFreesTheEditorEndsQuietly) {
  TcxImage* I = MakeImage();
  I->SetEditValue(Variant(BmpBytes()));
  I->Properties()->PopupMenuLayout()->SetMenuItems(TcxPopupMenuItems{pmiCustom});
  I->Properties()->PopupMenuLayout()->SetCustomMenuItemCaption("Drop");
  struct TKiller {
    TcxImage** Image;
    int Calls = 0;
    void Hit(TObject* Sender) {
      ++Calls;
      EXPECT_EQ(Sender, *Image);
      delete *Image;
      *Image = nullptr;
    }
  } K{&I};
  I->Properties()->OnCustomClick = TNotifyEvent(&K, &TKiller::Hit);
  I->SetFocus();
  Pump();
  cxtest::TIdleScript Script({[&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); }});
  InjectKeyPress(VK_APPS);
  Pump();
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(K.Calls, 1);
  EXPECT_EQ(I, nullptr);
}

TEST_F(ImageTest, LoadAndSaveThroughTheDialogs) {
  TcxImage* I = MakeImage();
  const std::string Png = In("in.png");
  std::ofstream(Png, std::ios::binary) << PngBytes();
  std::vector<TcxEditCloseUpReason> Closes;
  struct TClose {
    std::vector<TcxEditCloseUpReason>* L;
    void Hit(TcxCustomEdit*, TcxEditCloseUpReason R) { L->push_back(R); }
  } C{&Closes};
  I->Properties()->OnClosePopup = TcxEditClosePopupEvent(&C, &TClose::Hit);
  I->Properties()->SetGraphicClass(nullptr);
  Files().FileAnswers = {TFileDialogAnswer{true, {Png}, 0}, TFileDialogAnswer{}};
  I->LoadPictureWithDialog();
  ASSERT_NE(dynamic_cast<TPngImage*>(I->Picture()->Graphic()), nullptr);
  EXPECT_EQ(Files().FileRequests[0].Filter, GraphicFilter(TGraphic::StaticClass()));
  EXPECT_FALSE(Files().FileRequests[0].Save);
  I->LoadPictureWithDialog();  // cancelled
  EXPECT_EQ(Closes, (std::vector<TcxEditCloseUpReason>{crEnter, crCancel}));
  EXPECT_EQ(SavePictureToValue(I->Picture()), PngBytes());
  // Saving: the graphic's own filter and extension.
  Files().FileAnswers = {TFileDialogAnswer{true, {"out"}, 0}};
  Files().FileRequests.clear();
  I->SavePictureWithDialog();
  ASSERT_EQ(Files().FileRequests.size(), 1u);
  EXPECT_TRUE(Files().FileRequests[0].Save);
  EXPECT_EQ(Files().FileRequests[0].DefaultExt, "png");
  EXPECT_EQ(Files().FileRequests[0].Filter, GraphicFilter(TPngImage::StaticClass()));
  // A custom filter wins; a read-only editor loads nothing.
  I->Properties()->SetCustomFilter("Mine|*.png");
  I->Properties()->SetReadOnly(true);
  Files().FileRequests.clear();
  I->LoadPictureWithDialog();
  EXPECT_TRUE(Files().FileRequests.empty());
}

TEST_F(ImageTest, OffScreenBitmapFallsBackWhenOutOfResources) {
  TcxImage* I = MakeImage(60, 40);
  I->Properties()->SetShowFocusRect(false);
  I->SetEditValue(Variant(BmpBytes(20, 10)));
  I->Picture()->Graphic()->SetTransparent(true);
  Pump();
  TcxImageViewInfo* VI = I->ImageViewInfo();
  TBitmap Out(60, 40);
  TcxCanvas Canvas(Out.Canvas());
  VI->PaintOn(Canvas);
  EXPECT_EQ(VI->TempBitmapAllocations, 1);
  VI->PaintOn(Canvas);
  EXPECT_EQ(VI->TempBitmapAllocations, 1) << "kept between paints";
  const TColor Middle = Out.Canvas()->Pixels(30, 20);
  // No bitmap to be had: the same picture drawn directly.
  VI->TempBitmap.reset();
  TBitmap Direct(60, 40);
  TcxCanvas DirectCanvas(Direct.Canvas());
  const int64_t Old = SetBitmapPixelLimit(10);
  VI->PaintOn(DirectCanvas);
  SetBitmapPixelLimit(Old);
  EXPECT_EQ(VI->TempBitmap, nullptr);
  EXPECT_EQ(Direct.Canvas()->Pixels(30, 20), Middle);
  EXPECT_EQ(Direct.Canvas()->Pixels(2, 2), Out.Canvas()->Pixels(2, 2));
}

// A 64 x 48 PNG of a colour gradient whose alpha rises from left to right.
String GradientPng() {
  Surface S(64, 48, 32);
  for (int Y = 0; Y < 48; ++Y)
    for (int X = 0; X < 64; ++X)
      reinterpret_cast<uint32_t*>(S.ScanLine(Y))[X] =
          (uint32_t(X * 4) << 24) | (uint32_t(X * 4) << 16) | (uint32_t(Y * 5) << 8) | uint32_t(255 - X * 2);
  std::vector<uint8_t> V = EncodePng(S, true);
  return String(V.begin(), V.end());
}

// Whether A and B hold the same pixels inside R.
bool SamePixels(TBitmap& A, TBitmap& B, const TRect& R, std::string& Where) {
  for (int Y = R.top; Y < R.bottom; ++Y)
    for (int X = R.left; X < R.right; ++X)
      if (A.Canvas()->Pixels(X, Y) != B.Canvas()->Pixels(X, Y)) {
        Where = std::to_string(X) + "," + std::to_string(Y);
        return false;
      }
  return true;
}

// A picture scaled or blended over the background is drawn once into the off-screen bitmap and
// copied from it while nothing changed, with the pixels of drawing it afresh; a change of the
// picture's pixels or of the editor's size draws it anew.
TEST_F(ImageTest, PreparedPictureIsKeptBetweenPaints) {
  struct TCase {
    const char* Name;
    String Bytes;
    TClass Class;
    bool Stretch, Center;
  };
  const TCase Cases[] = {
      {"transparent png stretched", GradientPng(), TPngImage::StaticClass(), true, true},
      {"jpeg stretched", JpegBytes(64, 48), TJPEGImage::StaticClass(), true, false},
      {"bitmap enlarged", BmpBytes(30, 20), TBitmap::StaticClass(), true, true},
      {"transparent png at its size", PngBytes(200, 150), TPngImage::StaticClass(), false, false},
      {"metafile stretched", MetafileBytes(), TMetafile::StaticClass(), true, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TcxImage* I = MakeImage(120, 90);
    I->Properties()->SetShowFocusRect(false);
    I->Properties()->SetGraphicClass(C.Class);
    I->Properties()->SetStretch(C.Stretch);
    I->Properties()->SetCenter(C.Center);
    I->SetEditValue(Variant(C.Bytes));
    Pump();
    TcxImageViewInfo* VI = I->ImageViewInfo();
    ASSERT_NE(I->Picture()->Graphic(), nullptr);
    TBitmap First(120, 90), Again(120, 90);
    TcxCanvas FirstCanvas(First.Canvas()), AgainCanvas(Again.Canvas());
    VI->PaintOn(FirstCanvas);
    const int Renders = VI->PictureRenderCount;
    EXPECT_GE(Renders, 1);
    VI->PaintOn(AgainCanvas);
    EXPECT_EQ(VI->PictureRenderCount, Renders) << "kept between paints";
    const TRect R = VI->ClientRect;
    const TRect D = VI->PictureDestination();
    const TRect V{std::max(D.left, R.left), std::max(D.top, R.top), std::min(D.right, R.right),
                  std::min(D.bottom, R.bottom)};
    std::string Where;
    EXPECT_TRUE(SamePixels(First, Again, TRect{0, 0, 120, 90}, Where)) << Where;
    // Drawn directly over the background, without the off-screen bitmap.
    TBitmap Direct(120, 90);
    Direct.Canvas()->Brush()->SetColor(VI->BackgroundColor);
    Direct.Canvas()->FillRect(TRect{0, 0, 120, 90});
    Direct.Canvas()->StretchDraw(D, I->Picture()->Graphic());
    EXPECT_TRUE(SamePixels(First, Direct, V, Where)) << Where;
    // A new size draws it anew (the window's own paint does).
    const int Before = VI->PictureRenderCount;
    I->SetBounds(10, 10, 100, 80);
    Pump();
    TBitmap Smaller(100, 80);
    TcxCanvas SmallerCanvas(Smaller.Canvas());
    VI->PaintOn(SmallerCanvas);
    EXPECT_EQ(VI->PictureRenderCount, Before + 1);
    delete I;
  }
  // Pixels changed in place (the same graphic, the same size) draw it anew.
  TcxImage* I = MakeImage(120, 90);
  I->Properties()->SetShowFocusRect(false);
  I->Properties()->SetGraphicClass(TBitmap::StaticClass());
  I->Properties()->SetStretch(true);
  I->SetEditValue(Variant(BmpBytes(30, 20)));
  Pump();
  TcxImageViewInfo* VI = I->ImageViewInfo();
  TBitmap Out(120, 90);
  TcxCanvas Canvas(Out.Canvas());
  VI->PaintOn(Canvas);
  const TRect D = VI->PictureDestination();
  const int Renders = VI->PictureRenderCount;
  EXPECT_EQ(Out.Canvas()->Pixels(D.left + 2, D.top + 2), clRed);
  TCanvas* PC = I->Picture()->Bitmap()->Canvas();
  PC->Brush()->SetColor(clBlack);
  PC->FillRect(TRect{0, 0, 30, 20});
  VI->PaintOn(Canvas);
  EXPECT_EQ(VI->PictureRenderCount, Renders + 1);
  EXPECT_EQ(Out.Canvas()->Pixels(D.left + 2, D.top + 2), clBlack);
}

// The focus frame shows in the text colour whatever pen the frame drawing left behind, with a
// picture and without one.
TEST_F(ImageTest, FocusFrameIsDrawnInTheTextColour) {
  TcxImage* I = MakeImage(80, 60);
  TcxImage* Other = MakeImage(80, 60);
  Other->SetLeft(200);
  I->Style()->SetTextColor(clBlack);
  for (bool WithPicture : {true, false}) {
    I->SetEditValue(WithPicture ? Variant(BmpBytes(10, 10)) : Null());
    Other->SetFocus();
    Pump();
    const TRect R = I->ImageViewInfo()->ClientRect;
    const int MidY = (R.top + R.bottom) / 2;
    EXPECT_EQ(PixelOf(I, R.left, MidY), 0xFFFFFFu) << WithPicture << ": not focused";
    // Focus alone brings the frame.
    I->SetFocus();
    Pump();
    ASSERT_TRUE(I->ImageViewInfo()->ShowFocusRect);
    EXPECT_EQ(PixelOf(I, R.left, MidY), 0x000000u) << WithPicture;
    EXPECT_EQ(PixelOf(I, R.left + 1, R.top + 1), 0xFFFFFFu) << WithPicture;
    // A settings change repaints.
    I->Properties()->SetShowFocusRect(false);
    Pump();
    EXPECT_EQ(PixelOf(I, R.left, MidY), 0xFFFFFFu) << WithPicture;
    I->Properties()->SetShowFocusRect(true);
  }
}

// ---- Looks -----------------------------------------------------------------------------------------------------------

// Image editors on a sheet, one row per look (standard, flat, ultra flat, Office 11, native):
// a caption without a picture; a centred bitmap; a stretched one; one scrolled; the focus frame;
// a transparent PNG over a grey background; then the context menu's six images.
TEST_F(ImageTest, ReferenceImageLooks) {
  SetVisualStyles(true);
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  Form = MakeForm(0, 0, 6 * 84 + 4, 5 * 64 + 30);
  Form->SetBorderStyle(bsNone);
  Form->Show();
  TcxImage* Focused = nullptr;
  for (int Look = 0; Look < 5; ++Look) {
    std::vector<TcxImage*> Images;
    for (int K = 0; K < 6; ++K) {
      auto* I = new TcxImage(Form);
      I->SetParent(Form);
      I->SetBounds(4 + K * 84, 4 + Look * 64, 80, 60);
      I->Style()->SetColor(K == 5 ? clSilver : clWhite);
      I->Style()->LookAndFeel()->SetKind(Kinds[Look]);
      I->Style()->LookAndFeel()->SetNativeStyle(Look == 4);
      I->Properties()->SetShowFocusRect(K == 4);
      Images.push_back(I);
    }
    Images[0]->Properties()->SetCaption("Empty");
    Images[1]->SetEditValue(Variant(BmpBytes(30, 20)));
    Images[2]->Properties()->SetStretch(true);
    Images[2]->SetEditValue(Variant(BmpBytes(30, 20)));
    Images[3]->Properties()->SetCenter(false);
    Images[3]->SetEditValue(Variant(BmpBytes(200, 120)));
    Images[4]->SetEditValue(Variant(BmpBytes(30, 20)));
    Images[5]->Properties()->SetGraphicClass(TPngImage::StaticClass());
    Images[5]->Properties()->SetStretch(true);
    Images[5]->SetEditValue(Variant(PngBytes(12, 8)));
    Pump();
    int Pos = 80;
    Images[3]->HandleScroll(sbHorizontal, scPosition, Pos);
    if (Look == 0) Focused = Images[4];
  }
  Focused->SetFocus();
  Pump();
  EXPECT_TRUE(Focused->Focused());
  EXPECT_TRUE(Focused->ImageViewInfo()->ShowFocusRect);
  auto Sheet = Capture(Form);
  // The menu's six images along the bottom.
  TImageList* Glyphs = MenuImages();
  ASSERT_EQ(Glyphs->Count(), 6);
  Sheet->Canvas()->Brush()->SetColor(clBtnFace);
  Sheet->Canvas()->FillRect(TRect{0, 5 * 64 + 4, Sheet->Width(), Sheet->Height()});
  for (int K = 0; K < 6; ++K) Glyphs->Draw(Sheet->Canvas(), 8 + K * 24, 5 * 64 + 8, K, true);
  ExpectBitmapMatchesReference(Sheet->Handle(), "tests/ui/editorset", "ui_editorset", "cxImageLooks");
}

// The context menu as it opens from the keyboard over an editor with a picture: the six command
// items with their images (Paste disabled: nothing on the clipboard), the separator before Load.
TEST_F(ImageTest, ReferenceImageContextMenu) {
  Form = MakeForm(0, 0, 240, 200);
  Form->SetBorderStyle(bsNone);
  Form->Show();
  TcxImage* I = MakeImage(80, 60);
  I->SetEditValue(Variant(BmpBytes(30, 20)));
  I->SetFocus();
  Pump();
  std::unique_ptr<TBitmap> Shot;
  cxtest::TIdleScript Script({[&] { Shot = Capture(Form); }, [&] { InjectKeyPress(VK_ESCAPE); }});
  InjectKeyPress(VK_APPS);
  Pump();
  Pump();
  EXPECT_TRUE(Script.Done());
  ASSERT_NE(Shot, nullptr);
  ExpectBitmapMatchesReference(Shot->Handle(), "tests/ui/editorset", "ui_editorset", "cxImageMenu");
}

// ---- End to end ------------------------------------------------------------------------------------------------------

// Two editors: a PNG loaded through the dialog, saved as JPEG, copied, pasted into a JPEG-class
// editor, and deleted there from the keyboard menu; then two blob editors: a memo edited in its
// popup and closed by Ctrl+Enter and by F4 with AlwaysSaveData on and off, and a picture loaded
// in its popup.
TEST_F(ImageTest, EndToEndLoadSaveCopyPasteDelete) {
  TcxImage* A = MakeImage();
  TcxImage* B = MakeImage();
  B->SetLeft(200);
  A->Properties()->SetGraphicClass(nullptr);
  B->Properties()->SetGraphicClass(TJPEGImage::StaticClass());
  const std::string Png = In("photo.png");
  std::ofstream(Png, std::ios::binary) << PngBytes(40, 30);
  Files().FileAnswers = {TFileDialogAnswer{true, {Png}, 0}};
  A->RunMenuCommand(4);
  ASSERT_NE(dynamic_cast<TPngImage*>(A->Picture()->Graphic()), nullptr);
  EXPECT_TRUE(A->EditModified());

  // Save as JPEG: the picture is converted by the caller's choice of class.
  TJPEGImage Jpeg;
  Jpeg.Assign(A->Picture()->Graphic());
  const std::string JpegFile = In("photo.jpg");
  Jpeg.SaveToFile(JpegFile);
  TPicture Reread;
  Reread.LoadFromFile(JpegFile);
  EXPECT_EQ(Reread.Width(), 40);

  A->RunMenuCommand(1);
  B->SetFocus();
  Pump();
  B->RunMenuCommand(2);
  ASSERT_NE(dynamic_cast<TJPEGImage*>(B->Picture()->Graphic()), nullptr);
  const String Value = VarToStr(B->EditValue());
  EXPECT_EQ(uint8_t(Value[0]), 0xFF);
  EXPECT_EQ(uint8_t(Value[1]), 0xD8) << "a JPEG value";

  // Up from nothing chosen: Save, Load, then over the separator to Delete.
  cxtest::TIdleScript Script({[&] { InjectKeyPress(VK_UP); }, [&] { InjectKeyPress(VK_UP); },
                              [&] { InjectKeyPress(VK_UP); }, [&] { InjectKeyPress(VK_RETURN); }});
  InjectKeyPress(VK_APPS);
  Pump();
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(B->Picture()->Graphic(), nullptr);
  EXPECT_NE(A->Picture()->Graphic(), nullptr);

  // Two blob editors beside them, by keyboard: a memo edited in its popup, and a picture loaded
  // in the popup image through the same dialog.
  auto MakeBlobEdit = [&](TcxBlobEditKind Kind, int Top) {
    auto* E = new TcxBlobEdit(Form);
    E->SetParent(Form);
    E->SetBounds(10, Top, 160, 21);
    E->Properties()->SetBlobEditKind(Kind);
    return E;
  };
  TcxBlobEdit* Memo = MakeBlobEdit(bekMemo, 150);
  TcxBlobEdit* Pict = MakeBlobEdit(bekPict, 180);
  Memo->SetEditValue(Variant("Runway"));
  auto Type = [&](const char* Text, UINT CloseKey, bool Ctrl) {
    Memo->SetFocus();
    Pump();
    InjectKeyPress(VK_F4);
    Pump();
    ASSERT_TRUE(Memo->DroppedDown());
    InjectKey(VK_CONTROL, true);
    InjectKeyPress(VK_END);
    InjectKey(VK_CONTROL, false);
    InjectText(Text);
    Pump();
    if (Ctrl) InjectKey(VK_CONTROL, true);
    InjectKeyPress(CloseKey);
    if (Ctrl) InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_FALSE(Memo->DroppedDown());
  };
  Type(" 09", VK_RETURN, true);
  EXPECT_EQ(VarToStr(Memo->EditValue()), "Runway 09");
  Memo->Properties()->SetAlwaysSaveData(true);
  Type("/27", VK_F4, false);
  EXPECT_EQ(VarToStr(Memo->EditValue()), "Runway 09/27");
  Memo->Properties()->SetAlwaysSaveData(false);
  Type(" lost", VK_F4, false);
  EXPECT_EQ(VarToStr(Memo->EditValue()), "Runway 09/27");

  Pict->SetFocus();
  Pump();
  InjectKeyPress(VK_F4);
  Pump();
  ASSERT_TRUE(Pict->DroppedDown());
  ASSERT_NE(Pict->PopupImage(), nullptr);
  Files().FileAnswers.push_back(TFileDialogAnswer{true, {Png}, 0});  // the script's next answer
  cxtest::TIdleScript Load({[&] { InjectKeyPress(VK_UP); }, [&] { InjectKeyPress(VK_UP); },
                            [&] { InjectKeyPress(VK_RETURN); }});
  InjectKeyPress(VK_APPS);
  Pump();
  Pump();
  EXPECT_TRUE(Load.Done());
  EXPECT_FALSE(Pict->DroppedDown()) << "loading closes the popup";
  EXPECT_EQ(VarToStr(Pict->EditValue()), PngBytes(40, 30)) << "the file is the value, byte for byte";
}

}  // namespace

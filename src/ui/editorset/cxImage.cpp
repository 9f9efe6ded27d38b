// The image editor: the graphic class list, values to pictures and back, the menu images, the
// settings, layout and painting, and the control with its commands, keys, menu and scrolling.

#include "ui/editorset/cxImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gdi/Resources.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DialogsFile.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"

namespace {

std::vector<TClass>* GGraphicClassList = nullptr;
TImageList* GMenuImages = nullptr;
int GImageUnitStarts = 0;

// ---- The menu images ----------------------------------------------------------------------------------------
// 16 x 16 pictures on a magenta ground (the bottom-left pixel, which the masked image list
// takes as transparent).

constexpr int kGlyph = 16;
constexpr uint32_t kGround = 0xFFFF00FFu, kInk = 0xFF000000u, kPaper = 0xFFFFFFFFu, kGrey = 0xFF808080u,
                   kSilver = 0xFFC0C0C0u, kRed = 0xFFC00000u, kBlue = 0xFF000080u, kYellow = 0xFFF0D050u,
                   kBrown = 0xFF996633u;

class TGlyphPicture {
public:
  TGlyphPicture() : FPixels(size_t(kGlyph * kGlyph), kGround) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < kGlyph && y < kGlyph) FPixels[size_t(y * kGlyph + x)] = c;
  }
  void Fill(int l, int t, int r, int b, uint32_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Set(x, y, c);
  }
  void Box(int l, int t, int r, int b, uint32_t ink, uint32_t inside) {
    Fill(l, t, r, b, ink);
    Fill(l + 1, t + 1, r - 1, b - 1, inside);
  }
  // A page with lines of text.
  void Page(int l, int t, int r, int b) {
    Box(l, t, r, b, kInk, kPaper);
    for (int y = t + 2; y < b - 1; y += 2) Fill(l + 2, y, r - 2, y + 1, kGrey);
  }
  void Line(int x0, int y0, int x1, int y1, uint32_t c, int thick = 1) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
      const int x = x0 + (x1 - x0) * i / std::max(n, 1), y = y0 + (y1 - y0) * i / std::max(n, 1);
      Fill(x, y, x + thick, y + thick, c);
    }
  }
  void Ring(int cx, int cy, int r, uint32_t c) {
    for (int y = cy - r - 1; y <= cy + r + 1; ++y)
      for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
        const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= r * r + r && d >= (r - 1) * (r - 1)) Set(x, y, c);
      }
  }
  void Register(const char* AName) { RegisterBitmapResource(TResourceKey::FromName(AName), kGlyph, kGlyph, FPixels); }

private:
  std::vector<uint32_t> FPixels;
};

const char* const kMenuImageNames[] = {"CXMENUIMAGE_CUT",    "CXMENUIMAGE_COPY", "CXMENUIMAGE_PASTE",
                                       "CXMENUIMAGE_DELETE", "CXMENUIMAGE_LOAD", "CXMENUIMAGE_SAVE"};

void RegisterMenuImageResources() {
  {  // Scissors: two blades crossing above two red handles.
    TGlyphPicture G;
    G.Line(5, 1, 9, 9, kInk);
    G.Line(10, 1, 6, 9, kInk);
    G.Fill(7, 7, 9, 9, kGrey);
    G.Ring(4, 12, 2, kRed);
    G.Ring(11, 12, 2, kRed);
    G.Register(kMenuImageNames[0]);
  }
  {  // Two pages, one over the other.
    TGlyphPicture G;
    G.Page(1, 1, 10, 12);
    G.Page(6, 4, 15, 15);
    G.Register(kMenuImageNames[1]);
  }
  {  // A clipboard with a page on it.
    TGlyphPicture G;
    G.Box(1, 2, 12, 15, kInk, kBrown);
    G.Box(4, 1, 9, 4, kInk, kSilver);
    G.Page(7, 6, 15, 15);
    G.Register(kMenuImageNames[2]);
  }
  {  // A red cross.
    TGlyphPicture G;
    G.Line(3, 3, 11, 11, kRed, 2);
    G.Line(11, 3, 3, 11, kRed, 2);
    G.Register(kMenuImageNames[3]);
  }
  {  // An open yellow folder.
    TGlyphPicture G;
    G.Box(1, 3, 7, 6, kInk, kYellow);
    G.Box(1, 5, 14, 14, kInk, kYellow);
    G.Fill(3, 8, 15, 9, kInk);
    G.Register(kMenuImageNames[4]);
  }
  {  // A floppy disk.
    TGlyphPicture G;
    G.Box(1, 1, 15, 15, kInk, kBlue);
    G.Box(4, 1, 12, 7, kInk, kPaper);
    G.Fill(4, 10, 12, 15, kSilver);
    G.Fill(9, 11, 11, 14, kBlue);
    G.Register(kMenuImageNames[5]);
  }
}

// LoadMenuImages: the six bitmaps in an image list the size of the first.
void LoadMenuImages() {
  if (GMenuImages) return;
  if (!HasResource(TResourceKind::Bitmap, TResourceKey::FromName(kMenuImageNames[0]))) RegisterMenuImageResources();
  auto List = std::make_unique<TImageList>(nullptr);
  for (size_t I = 0; I < std::size(kMenuImageNames); ++I) {
    TBitmap B;
    B.LoadFromResourceName(kMenuImageNames[I]);
    if (I == 0) {
      List->SetWidth(B.Width());
      List->SetHeight(B.Height());
    }
    List->AddMasked(&B, clDefault);
  }
  GMenuImages = List.release();
}

void FreeUnitObjects() {
  delete GGraphicClassList;
  GGraphicClassList = nullptr;
  delete GMenuImages;
  GMenuImages = nullptr;
}

bool PictureEmpty(const TPicture* P) { return !P || !P->Graphic() || P->Graphic()->Empty(); }

int ImgWidth(const TRect& R) { return R.right - R.left; }
int ImgHeight(const TRect& R) { return R.bottom - R.top; }
bool ImgEmpty(const TRect& R) { return R.right <= R.left || R.bottom <= R.top; }

TRect ImgIntersect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right), std::min(A.bottom, B.bottom)};
  if (ImgEmpty(R)) return TRect{0, 0, 0, 0};
  return R;
}

// Round half to even, as the measuring rules ask.
int RoundHalfEven(double V) { return int(std::nearbyint(V)); }

}  // namespace

// ---- Unit-level routines --------------------------------------------------------------------------------------------

std::vector<TClass>& GraphicClassList() {
  if (!GGraphicClassList) {
    GGraphicClassList = new std::vector<TClass>();
    for (TClass C : {TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass(),
                     TJPEGImage::StaticClass(), TPngImage::StaticClass()})
      if (std::find(GGraphicClassList->begin(), GGraphicClassList->end(), C) == GGraphicClassList->end())
        GGraphicClassList->push_back(C);
  }
  return *GGraphicClassList;
}

TClass FindGraphicClassByName(const String& AName) {
  const String Name = UpperCase(AName);
  for (TClass C : GraphicClassList())
    if (UpperCase(C->ClassName()) == Name) return C;
  return nullptr;
}

TImageList* MenuImages() {
  LoadMenuImages();
  return GMenuImages;
}

void LoadPictureFromValue(TPicture* APicture, TClass AGraphicClass, const Variant& AValue) {
  if (!APicture) return;
  if (!VarIsStr(AValue)) {
    APicture->SetGraphic(nullptr);
    return;
  }
  const String Bytes = VarToStr(AValue);
  size_t Start = 0;
  if (Bytes.size() < 8) {
    Start = Bytes.size();  // too short for anything: an empty stream
  } else {
    auto B = [&](size_t I) { return uint32_t(uint8_t(Bytes[I])); };
    const uint32_t Count = B(0) | (B(1) << 8), Type = B(2) | (B(3) << 8),
                   Size = B(4) | (B(5) << 8) | (B(6) << 16) | (B(7) << 24);
    if (Count == 1 && Type == 0x0100 && uint64_t(Size) == uint64_t(Bytes.size()) - 8) Start = 8;
  }
  if (Start >= Bytes.size()) {
    APicture->SetGraphic(nullptr);
    return;
  }
  TMemoryStream Stream;
  Stream.WriteBuffer(Bytes.data() + Start, Int64(Bytes.size() - Start));
  Stream.SetPosition(0);
  try {
    if (AGraphicClass) {
      std::unique_ptr<TGraphic> G = NewGraphic(AGraphicClass);
      G->LoadFromStream(Stream);
      APicture->SetGraphic(G.get());
    } else {
      APicture->Bitmap()->LoadFromStream(Stream);
    }
  } catch (...) {
    // Bytes the class cannot read leave an empty picture, without a message.
    APicture->SetGraphic(nullptr);
  }
}

String SavePictureToValue(TPicture* APicture) {
  if (PictureEmpty(APicture)) return String();
  TMemoryStream Stream;
  APicture->Graphic()->SaveToStream(Stream);
  Stream.SetPosition(0);
  return Stream.ReadBytes(Stream.Size());
}

TRect FitProportionally(const TRect& R, int W, int H) {
  if (ImgEmpty(R)) return R;
  // A picture without a size has no proportions: nothing is drawn.
  if (W <= 0 || H <= 0) return TRect{R.left, R.top, R.left, R.top};
  const int64_t RW = ImgWidth(R), RH = ImgHeight(R);
  TRect D{R.left, R.top, R.right, R.bottom};
  if (double(RW) / double(RH) >= double(W) / double(H))
    D.right = D.left + int((RH * W) / H);
  else
    D.bottom = D.top + int((RW * H) / W);
  return D;
}

void cxRegisterImage() {
  if (GImageUnitStarts++ > 0) return;
  RegisterMenuImageResources();
  LoadMenuImages();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxImageProperties::StaticClass()) < 0)
    R->Register(TcxImageProperties::StaticClass(), TranslateResourceText("Image|Represents an image editor"));
}

void cxUnregisterImage() {
  if (GImageUnitStarts == 0 || --GImageUnitStarts > 0) return;
  GetEditPropertiesRegistry()->Unregister(TcxImageProperties::StaticClass());
  FreeUnitObjects();
}

// ---- TcxPopupMenuLayout ---------------------------------------------------------------------------------------------

void TcxPopupMenuLayout::PublishProperties(TPublisher<TcxPopupMenuLayout>& P) {
  using T = TcxPopupMenuLayout;
  P.Property("MenuItems", &T::MenuItems, &T::SetMenuItems)
      .Default(TcxPopupMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave});
  P.Property("CustomMenuItemCaption", &T::CustomMenuItemCaption, &T::SetCustomMenuItemCaption);
  P.Property("CustomMenuItemGlyph", &T::CustomMenuItemGlyph, &T::SetCustomMenuItemGlyph)
      .StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->HasCustomMenuItemGlyph(); });
}

TcxPopupMenuLayout::TcxPopupMenuLayout() = default;
TcxPopupMenuLayout::~TcxPopupMenuLayout() = default;

void TcxPopupMenuLayout::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxPopupMenuLayout*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  if (S == this) return;
  SetMenuItems(S->MenuItems());
  SetCustomMenuItemCaption(S->CustomMenuItemCaption());
  CustomMenuItemGlyph()->Assign(S->CustomMenuItemGlyph());
}

TBitmap* TcxPopupMenuLayout::CustomMenuItemGlyph() {
  if (!FCustomMenuItemGlyph) FCustomMenuItemGlyph = std::make_unique<TBitmap>();
  return FCustomMenuItemGlyph.get();
}

void TcxPopupMenuLayout::SetCustomMenuItemGlyph(TBitmap* Value) {
  if (!Value) {
    FCustomMenuItemGlyph.reset();
    return;
  }
  CustomMenuItemGlyph()->Assign(Value);
}

bool TcxPopupMenuLayout::HasCustomMenuItemGlyph() const { return FCustomMenuItemGlyph && !FCustomMenuItemGlyph->Empty(); }

// ---- TcxCustomImageProperties ------------------------------------------------------------------------------------------

TcxCustomImageProperties::TcxCustomImageProperties(TPersistent* AOwner)
    : TcxCustomEditProperties(AOwner),
      FGraphicClass(GetDefaultGraphicClass()),
      FPopupMenuLayout(std::make_unique<TcxPopupMenuLayout>()) {}

TcxCustomImageProperties::~TcxCustomImageProperties() = default;

TClass TcxCustomImageProperties::GetDefaultGraphicClass() {
  std::vector<TClass>& L = GraphicClassList();
  return L.empty() ? nullptr : L.front();
}

void TcxCustomImageProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomImageProperties*>(Source);
  if (!S) {
    TcxCustomEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomEditProperties::Assign(Source);
    SetCaption(S->Caption());
    SetCenter(S->Center());
    SetCustomFilter(S->CustomFilter());
    SetGraphicClass(S->GraphicClass());
    SetGraphicTransparency(S->GraphicTransparency());
    SetPopupMenuLayout(S->PopupMenuLayout());
    SetShowFocusRect(S->ShowFocusRect());
    SetStretch(S->Stretch());
    OnAssignPicture = S->OnAssignPicture;
    OnCustomClick = S->OnCustomClick;
    OnGetGraphicClass = S->OnGetGraphicClass;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomImageProperties::DefineProperties(TFiler* Filer) {
  TcxCustomEditProperties::DefineProperties(Filer);
  // An empty class name is not stored as such (the default class would come back on reading):
  // a flag says so instead.
  Filer->DefineProperty(
      "IsGraphicClassNameEmpty",
      [this](TReader* R) {
        R->ReadBoolean();
        SetGraphicClass(nullptr);
      },
      [](TWriter* W) { W->WriteBoolean(true); }, FGraphicClass == nullptr);
}

void TcxCustomImageProperties::SetCaption(const String& Value) { Store(FCaption, Value); }
void TcxCustomImageProperties::SetCenter(bool Value) { Store(FCenter, Value); }
void TcxCustomImageProperties::SetGraphicClass(TClass Value) { Store(FGraphicClass, Value); }
void TcxCustomImageProperties::SetGraphicTransparency(TcxImageTransparency Value) { Store(FGraphicTransparency, Value); }
void TcxCustomImageProperties::SetShowFocusRect(bool Value) { Store(FShowFocusRect, Value); }
void TcxCustomImageProperties::SetStretch(bool Value) { Store(FStretch, Value); }

String TcxCustomImageProperties::GraphicClassName() const { return FGraphicClass ? String(FGraphicClass->ClassName()) : String(); }

void TcxCustomImageProperties::SetGraphicClassName(const String& Value) {
  if (Value.empty()) {
    SetGraphicClass(nullptr);
    return;
  }
  if (TClass C = FindGraphicClassByName(Value)) SetGraphicClass(C);
}

bool TcxCustomImageProperties::IsGraphicClassNameStored() const { return FGraphicClass != GetDefaultGraphicClass(); }

TClass TcxCustomImageProperties::GetGraphicClass(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard) {
  if (FGraphicClass) return FGraphicClass;
  TClass C = APastingFromClipboard ? TBitmap::StaticClass() : nullptr;
  OnGetGraphicClass(AItem, ARecordIndex, APastingFromClipboard, C);
  return C;
}

TcxCustomEditViewDataClass TcxCustomImageProperties::GetViewDataClass() { return cxEditViewDataClass<TcxImageViewData>(); }
TClass TcxCustomImageProperties::GetContainerClass() { return TcxImage::StaticClass(); }
TClass TcxCustomImageProperties::GetViewInfoClass() { return TcxImageViewInfo::StaticClass(); }

void TcxCustomImageProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  AText = VarIsNull(AEditValue) ? String() : FCaption;
}

void TcxCustomImageProperties::ValidateDisplayValue(Variant&, String&, bool& AError, TcxCustomEdit* AEdit) {
  AError = false;  // a picture is always valid
  auto* E = dynamic_cast<TcxCustomImage*>(AEdit);
  if (E) E->FireAssignPicture();
}

void TcxImageProperties::PublishProperties(TPublisher<TcxImageProperties>& P) {
  using T = TcxImageProperties;
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("Caption", &T::Caption, &T::SetCaption);
  P.Property("Center", &T::Center, &T::SetCenter).Default(true);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("CustomFilter", &T::CustomFilter, &T::SetCustomFilter);
  P.Property("GraphicClassName", &T::GraphicClassName, &T::SetGraphicClassName)
      .StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->IsGraphicClassNameStored(); });
  P.Property("GraphicTransparency", &T::GraphicTransparency, &T::SetGraphicTransparency).Default(gtDefault);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("PopupMenuLayout", &T::PopupMenuLayout, &T::SetPopupMenuLayout);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
  P.Property("Stretch", &T::Stretch, &T::SetStretch).Default(false);
  P.Field("OnAssignPicture", &T::OnAssignPicture);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnCustomClick", &T::OnCustomClick);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnGetGraphicClass", &T::OnGetGraphicClass);
}

// ---- TcxImageViewInfo ------------------------------------------------------------------------------------------------

TcxImageViewInfo::TcxImageViewInfo(TObject* AOwner) : TcxCustomEditViewInfo(AOwner) {}
TcxImageViewInfo::~TcxImageViewInfo() = default;

TPicture* TcxImageViewInfo::OwnPicture() {
  if (!FOwnPicture) FOwnPicture = std::make_unique<TPicture>();
  Picture = FOwnPicture.get();
  FreePicture = true;
  return Picture;
}

bool TcxImageViewInfo::IsStateRelevant() { return PictureEmpty(Picture) && !Caption.empty(); }

TRect TcxImageViewInfo::PictureDestination() const {
  const TRect& R = ClientRect;
  const int PW = Picture ? Picture->Width() : 0, PH = Picture ? Picture->Height() : 0;
  TRect D;
  if (Stretch) {
    D = FitProportionally(R, PW, PH);
    if (Center) {
      const int DX = (ImgWidth(R) - ImgWidth(D)) / 2, DY = (ImgHeight(R) - ImgHeight(D)) / 2;
      D = TRect{D.left + DX, D.top + DY, D.right + DX, D.bottom + DY};
    }
  } else {
    D = TRect{R.left, R.top, R.left + PW, R.top + PH};
    int DX, DY;
    if (Center) {
      DX = (ImgWidth(R) - PW) / 2;
      DY = (ImgHeight(R) - PH) / 2;
    } else {
      DX = -TopLeft.x;
      DY = -TopLeft.y;
    }
    D = TRect{D.left + DX, D.top + DY, D.right + DX, D.bottom + DY};
  }
  return D;
}

void TcxImageViewInfo::DrawFocusFrame(TCanvas& C, const TRect& R) {
  // An outline in a plain pen of the text colour (what the frame drawing left selected may be
  // the background's), the inside left alone.
  C.Pen()->SetStyle(psSolid);
  C.Pen()->SetWidth(1);
  C.Pen()->SetColor(TextColor);
  C.Brush()->SetStyle(bsClear);
  C.Rectangle(R);
  C.Brush()->SetStyle(bsSolid);
}

void TcxImageViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  if (PictureEmpty(Picture)) {
    TcxCustomEditViewInfo::PaintFrameAndBackground(ACanvas);
    TCanvas& C = *ACanvas.Canvas();
    if (!Caption.empty()) {
      C.Brush()->SetStyle(bsClear);
      if (Font) C.Font()->Assign(Font);
      C.Font()->SetColor(TextColor);
      ACanvas.DrawTextWithFlags(Caption, ClientRect, true, cxAlignHCenter | cxAlignVCenter | cxSingleLine);
      C.Brush()->SetStyle(bsSolid);
    }
    if (ShowFocusRect) DrawFocusFrame(C, ClientRect);
    return;
  }
  PaintImage(ACanvas);
}

void TcxImageViewInfo::DrawGraphic(TcxCanvas& ACanvas, const TRect& D, const TRect& R) {
  TGraphic* G = Picture->Graphic();
  TCanvas& C = *ACanvas.Canvas();
  const bool GraphicTransparent = G->Transparent();
  // Over what lies beneath (a transparent editor), and an opaque graphic at its own size: straight
  // onto the canvas (which clips it to the visible part).
  const bool Scaled = ImgWidth(D) != G->Width() || ImgHeight(D) != G->Height();
  if (Transparent || (!GraphicTransparent && !Scaled)) {
    FRendered.Valid = false;
    C.StretchDraw(D, G);
    return;
  }
  // Otherwise through the off-screen bitmap, which covers only the visible part of the picture
  // (the same pixels as drawing directly) and is kept: a graphic scaled or blended over the
  // background is prepared once, and painting it again copies the visible part.
  const TRect V = ImgIntersect(D, R);
  if (ImgEmpty(V)) return;
  auto SameRect = [](const TRect& A, const TRect& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
  };
  if (TempBitmap && FRendered.Valid && FRendered.Graphic == G && FRendered.GraphicTransparent == GraphicTransparent &&
      SameRect(FRendered.Destination, D) && SameRect(FRendered.Visible, V) && FRendered.Background == BackgroundColor) {
    C.Draw(V.left, V.top, TempBitmap.get());
    return;
  }
  FRendered.Valid = false;
  try {
    if (!TempBitmap) TempBitmap = std::make_unique<TBitmap>();
    if (TempBitmap->Width() != ImgWidth(V) || TempBitmap->Height() != ImgHeight(V)) {
      TempBitmap->SetSize(ImgWidth(V), ImgHeight(V));
      ++TempBitmapAllocations;
    }
    TCanvas& B = *TempBitmap->Canvas();
    B.Brush()->SetStyle(bsSolid);
    B.Brush()->SetColor(BackgroundColor);
    B.FillRect(TRect{0, 0, ImgWidth(V), ImgHeight(V)});
    B.StretchDraw(TRect{D.left - V.left, D.top - V.top, D.right - V.left, D.bottom - V.top}, G);
    ++PictureRenderCount;
    FRendered.Valid = true;
    FRendered.Graphic = G;
    FRendered.GraphicTransparent = GraphicTransparent;
    FRendered.Destination = D;
    FRendered.Visible = V;
    FRendered.Background = BackgroundColor;
    C.Draw(V.left, V.top, TempBitmap.get());
  } catch (const EOutOfResources&) {
    // No bitmap to be had: the background and the graphic straight onto the canvas.
    TempBitmap.reset();
    FRendered.Valid = false;
    ACanvas.FillRect(ClientRect, BackgroundColor);
    C.StretchDraw(D, G);
  }
}

void TcxImageViewInfo::PaintImage(TcxCanvas& ACanvas) {
  TRect R = ClientRect;
  const TRect D = PictureDestination();
  {  // The frame and background outside the client area.
    std::unique_ptr<TcxRegion> Saved = ACanvas.GetClipRegion();
    ACanvas.ExcludeClipRect(R);
    DrawEditFrameAndButtons(ACanvas, this, !Transparent, 0);
    ACanvas.SetClipRegion(Saved, roSet);
  }
  bool Shrunk = false;
  if (ShowFocusRect) {
    DrawFocusFrame(*ACanvas.Canvas(), R);
    R = TRect{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
    Shrunk = true;
  }
  std::unique_ptr<TcxRegion> Saved = ACanvas.GetClipRegion();
  ACanvas.IntersectClipRect(R);
  if (Shrunk) R = TRect{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1};
  if (!ImgEmpty(D)) DrawGraphic(ACanvas, D, R);
  const TRect Visible = ImgIntersect(D, R);
  if (!Transparent && !(Visible.left == R.left && Visible.top == R.top && Visible.right == R.right &&
                        Visible.bottom == R.bottom)) {
    if (!ImgEmpty(D)) ACanvas.ExcludeClipRect(D);
    ACanvas.FillRect(R, BackgroundColor);
  }
  ACanvas.SetClipRegion(Saved, roSet);
}

// ---- TcxImageViewData ------------------------------------------------------------------------------------------------

void TcxImageViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                         TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                         const TPoint& P) {
  TcxCustomEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* VI = dynamic_cast<TcxImageViewInfo*>(AViewInfo);
  if (!VI) return;
  // The editor's own view info shows the editor's picture.
  if (auto* E = dynamic_cast<TcxCustomImage*>(Edit))
    if (E->ViewInfo() == AViewInfo && !VI->FreePicture) VI->Picture = E->Picture();
  if (ImgEmpty(ABounds)) return;
  TcxCustomImageProperties* Props = ImageProperties();
  VI->Caption = Props->Caption();
  VI->Center = Props->Center();
  VI->ShowFocusRect = Props->ShowFocusRect() && VI->Focused && !IsInplace;
  VI->Stretch = Props->Stretch();
  if (VI->Center || VI->Stretch) VI->TopLeft = TPoint{0, 0};
}

void TcxImageViewData::EditValueToDrawValue(TcxCanvas&, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* VI = dynamic_cast<TcxImageViewInfo*>(AViewInfo);
  if (!VI) return;
  TcxCustomImageProperties* Props = ImageProperties();
  if (VarIsStr(AEditValue) && !VarToStr(AEditValue).empty()) {
    const String Bytes = VarToStr(AEditValue);
    const TClass C = Props->GetGraphicClass(Item, RecordIndex, false);
    TPicture* Pic = VI->FreePicture ? VI->Picture : VI->OwnPicture();
    // A value is decoded once: painting the same bytes again reuses the picture.
    if (!VI->HasDecodedValue || VI->DecodedClass != C || VI->DecodedValue != Bytes) {
      LoadPictureFromValue(Pic, C, AEditValue);
      VI->PictureChanged();
      VI->DecodedValue = Bytes;
      VI->DecodedClass = C;
      VI->HasDecodedValue = true;
      ++VI->DecodeCount;
    }
    if (Props->GraphicTransparency() != gtDefault && Pic->Graphic())
      Pic->Graphic()->SetTransparent(Props->GraphicTransparency() == gtTransparent);
    return;
  }
  if (VI->FreePicture && VI->Picture) {
    VI->Picture->SetGraphic(nullptr);
    VI->HasDecodedValue = false;
    VI->DecodedValue.clear();
  }
}

void TcxImageViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                      const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomImageProperties* Props = ImageProperties();
  if (IsInplace) {
    if (Edit) {
      TSize Extra;
      GetContentExtraSize(Extra);
      ASize = TSize{Edit->Width() - Extra.cx, Edit->Height() - Extra.cy};
      return;
    }
    ASize = TSize{0, Props->DefaultContentHeight()};
    if (VarIsStr(AEditValue)) {
      TPicture Pic;
      LoadPictureFromValue(&Pic, Props->GetGraphicClass(Item, RecordIndex, false), AEditValue);
      const int64_t W = Pic.Width(), H = Pic.Height();
      ASize = TSize{int(W), int(H)};
      if (Props->Stretch()) {
        if (AEditSizeProperties.Width > 0 && W > 0)
          ASize = TSize{AEditSizeProperties.Width, RoundHalfEven(double(int64_t(AEditSizeProperties.Width) * H) / double(W))};
        else if (AEditSizeProperties.Height > 0 && H > 0)
          ASize = TSize{RoundHalfEven(double(int64_t(AEditSizeProperties.Height) * W) / double(H)), AEditSizeProperties.Height};
      }
    } else if (!Props->Caption().empty()) {
      ACanvas.SetFont(*Style()->GetEffectiveFont());
      const SIZE S = ACanvas.TextExtent(Props->Caption());
      ASize = TSize{S.cx, S.cy};
    }
    return;
  }
  auto* E = dynamic_cast<TcxCustomImage*>(Edit);
  ASize = E ? TSize{E->Picture()->Width(), E->Picture()->Height()} : TSize{0, 0};
}

// ---- TcxCustomImage -----------------------------------------------------------------------------------------------

TcxCustomImage::TcxCustomImage(TComponent* AOwner) : TcxCustomEdit(AOwner) { InitializeImage(); }
TcxCustomImage::TcxCustomImage(TComponent* AOwner, bool AIsInplace) : TcxCustomEdit(AOwner, AIsInplace) {
  InitializeImage();
}

TcxCustomImage::~TcxCustomImage() {
  FContextMenu.reset();
  if (TcxImageViewInfo* VI = ImageViewInfo())
    if (!VI->FreePicture) VI->Picture = nullptr;
  if (FPicture) FPicture->OnChange = nullptr;
  FPicture.reset();
}

void TcxCustomImage::InitializeImage() {
  UpdateEditorClasses();
  FAutoSize = false;
  SetBounds(Left(), Top(), 140, 100);
  FClipboardFormat = CF_PICTURE;
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChange = TNotifyEvent(this, &TcxCustomImage::HandlePictureChange);
  if (TcxImageViewInfo* VI = ImageViewInfo()) VI->Picture = FPicture.get();
}

void TcxCustomImage::SetPicture(TPicture* Value) { FPicture->Assign(Value); }

bool TcxCustomImage::Focused() const {
  if (FDialogShown) return true;
  if (ComponentState().Contains(csDesigning)) return false;
  const HWND F = GetFocus();
  return F && HandleAllocated() && F == const_cast<TcxCustomImage*>(this)->Handle();
}

bool TcxCustomImage::CanAutoSizeEdit() { return TcxCustomEdit::CanAutoSizeEdit() && !PictureEmpty(FPicture.get()); }

Variant TcxCustomImage::GetEditValue() {
  if (PictureEmpty(FPicture.get())) return Null();
  return Variant(SavePictureToValue(FPicture.get()));
}

TClass TcxCustomImage::GetGraphicClass(bool APastingFromClipboard) {
  TcxCustomImageProperties* P = ActiveProperties();
  if (IsInplace()) return P->GetGraphicClass(InplacePosition().Item, InplacePosition().RecordIndex, APastingFromClipboard);
  if (P->GraphicClass()) return P->GraphicClass();
  TClass C = APastingFromClipboard ? TBitmap::StaticClass() : nullptr;
  OnGetGraphicClass(this, APastingFromClipboard, C);
  return C;
}

void TcxCustomImage::ApplyEditValue(const Variant& Value, bool) {
  TcxObjectLinkScope Link(this);
  FFromValue = true;
  try {
    if (VarIsStr(Value)) {
      const TClass C = GetGraphicClass(false);
      if (!Link.Alive()) return;
      LoadPictureFromValue(FPicture.get(), C, Value);
    } else {
      FPicture->SetGraphic(nullptr);
    }
  } catch (...) {
    if (Link.Alive()) {
      SetChangedInSession(false);
      FFromValue = false;
    }
    throw;
  }
  if (!Link.Alive()) return;
  SetChangedInSession(false);
  FFromValue = false;
}

void TcxCustomImage::HandlePictureChange(TObject*) {
  if (TcxImageViewInfo* VI = ImageViewInfo()) VI->PictureChanged();
  if (IsDestroying()) return;
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  try {
    TcxCustomImageProperties* P = ActiveProperties();
    if (P->GraphicTransparency() != gtDefault && !PictureEmpty(FPicture.get())) {
      const TNotifyEvent Saved = FPicture->OnChange;
      FPicture->OnChange = nullptr;
      try {
        FPicture->Graphic()->SetTransparent(P->GraphicTransparency() == gtTransparent);
      } catch (...) {
        FPicture->OnChange = Saved;
        throw;
      }
      FPicture->OnChange = Saved;
    }
    if (!IsLoading()) {
      ResetScrollPosition();
      ApplyAutoSize();
    }
    if (!Link.Alive()) return;
    if (!FFromValue) {
      if (FUserAction) SetPendingChange(true);
      FireChange();
      if (!Link.Alive()) return;
      RefreshAtMousePos();
      if (!Link.Alive()) return;
    }
    if (ActiveProperties()->ImmediatePost() && NeedsPostEditValue() && ValidateDisplayText(false)) {
      if (!Link.Alive()) return;
      CommitEditValue(false);
    }
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (!Link.Alive()) return;
  if (!LockChangeEvents(false) || !Link.Alive()) return;
  RecalcScrollBars();
  // The picture shows anew (the refresh repaints only what the frame's state changed).
  if (Link.Alive() && HandleAllocated()) Invalidate();
}

void TcxCustomImage::HandlePropertiesChanged(TObject* Sender) {
  if (IsInnerEditAbsent()) return;
  TcxObjectLinkScope Link(this);
  HandlePictureChange(nullptr);
  if (!Link.Alive()) return;
  RecalcScrollBars();
  if (!Link.Alive()) return;
  TcxCustomEdit::HandlePropertiesChanged(Sender);
  // Centring, stretching, the caption or the focus frame may have changed: all of it repaints.
  if (Link.Alive() && HandleAllocated()) Invalidate();
}

void TcxCustomImage::HandleFocusStateChange() {
  TcxCustomEdit::HandleFocusStateChange();
  // The focus frame comes and goes with the focus (the state refresh repaints only the border).
  if (HandleAllocated() && ActiveProperties()->ShowFocusRect()) Invalidate();
}

void TcxCustomImage::FireAssignPicture() {
  TcxObjectLinkScope Link(this);
  LockEditValueChanging(true);
  try {
    Properties()->OnAssignPicture(this, FPicture.get());
    if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnAssignPicture(this, FPicture.get());
    if (Link.Alive()) {
      SaveModifiedFlags();
      try {
        SetChangedInSession(false);
        RequestEditing();
      } catch (...) {
        if (Link.Alive()) RestoreModifiedFlags();
        throw;
      }
      if (Link.Alive()) RestoreModifiedFlags();
    }
  } catch (...) {
    if (Link.Alive()) LockEditValueChanging(false);
    throw;
  }
  if (Link.Alive()) LockEditValueChanging(false);
}

// ---- Commands ----------------------------------------------------------------------------------------------------

void TcxCustomImage::CopyToClipboard() {
  if (FPicture->Graphic()) Clipboard()->Assign(FPicture.get());
}

void TcxCustomImage::ClearEditValue() {
  TcxObjectLinkScope Link(this);
  if (RequestEditing() && Link.Alive()) FPicture->SetGraphic(nullptr);
}

void TcxCustomImage::CutToClipboard() {
  TcxObjectLinkScope Link(this);
  CopyToClipboard();
  if (Link.Alive()) ClearEditValue();
}

bool TcxCustomImage::CanPastePicture() {
  const TClass C = ActiveProperties()->GraphicClass();
  if (!C) return Clipboard()->HasFormat(CF_PICTURE);
  if (C == TBitmap::StaticClass() || C == TJPEGImage::StaticClass() || C == TPngImage::StaticClass())
    return Clipboard()->HasFormat(CF_BITMAP);
  if (C == TIcon::StaticClass()) return false;
  if (C == TMetafile::StaticClass()) return Clipboard()->HasFormat(CF_METAFILEPICT);
  return Clipboard()->HasFormat(FClipboardFormat);
}

void TcxCustomImage::PasteFromClipboard() {
  TcxObjectLinkScope Link(this);
  if (!CanPastePicture()) return;
  if (!RequestEditing() || !Link.Alive()) return;
  if (!Clipboard()->HasFormat(CF_BITMAP)) {
    FPicture->Assign(Clipboard());
    return;
  }
  const TClass C = GetGraphicClass(true);
  if (!Link.Alive()) return;
  if (C == TJPEGImage::StaticClass() || C == TPngImage::StaticClass()) {
    // A bitmap pasted into a JPEG or PNG editor is compressed as that format.
    TBitmap B;
    B.Assign(Clipboard());
    std::unique_ptr<TGraphic> G = NewGraphic(C);
    G->Assign(&B);
    if (auto* J = dynamic_cast<TJPEGImage*>(G.get())) J->JPEGNeeded();
    FPicture->SetGraphic(G.get());
    return;
  }
  FPicture->Bitmap()->Assign(Clipboard());
}

void TcxCustomImage::LoadPictureWithDialog() {
  if (!CanModify()) return;
  TcxCustomImageProperties* P = ActiveProperties();
  TcxObjectLinkScope Link(this);
  auto Dialog = std::make_unique<TOpenPictureDialog>(nullptr);
  String Filter = P->CustomFilter();
  if (Filter.empty() && P->GraphicClass()) Filter = GraphicFilter(P->GraphicClass());
  if (Filter.empty()) Filter = GraphicFilter(TGraphic::StaticClass());
  Dialog->SetFilter(Filter);
  FDialogShown = true;
  bool Chosen = false;
  try {
    Chosen = Dialog->Execute();
  } catch (...) {
    if (Link.Alive()) FDialogShown = false;
    throw;
  }
  // The dialog runs its own message loop: the editor may be gone when it returns.
  if (!Link.Alive()) return;
  FDialogShown = false;
  if (Chosen && RequestEditing() && Link.Alive()) {
    FPicture->LoadFromFile(Dialog->FileName());
    if (!Link.Alive()) return;
    FireClosePopup(crEnter);
  } else if (Link.Alive()) {
    FireClosePopup(crCancel);
  }
}

void TcxCustomImage::SavePictureWithDialog() {
  TGraphic* G = FPicture->Graphic();
  if (!G) return;
  TcxCustomImageProperties* P = ActiveProperties();
  TcxObjectLinkScope Link(this);
  auto Dialog = std::make_unique<TSavePictureDialog>(nullptr);
  const String Filter = P->CustomFilter().empty() ? GraphicFilter(G->ClassType()) : P->CustomFilter();
  Dialog->SetFilter(Filter);
  Dialog->SetDefaultExt(GraphicExtension(G->ClassType()));
  FDialogShown = true;
  bool Chosen = false;
  try {
    Chosen = Dialog->Execute();
  } catch (...) {
    if (Link.Alive()) FDialogShown = false;
    throw;
  }
  if (!Link.Alive()) return;
  FDialogShown = false;
  if (Chosen) FPicture->SaveToFile(Dialog->FileName());
}

void TcxCustomImage::FireCustomClick() {
  TcxObjectLinkScope Link(this);
  Properties()->OnCustomClick(this);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnCustomClick(this);
}

void TcxCustomImage::RunWithUserAction(void (TcxCustomImage::*ACommand)()) {
  TcxObjectLinkScope Link(this);
  const bool Saved = FUserAction;
  FUserAction = true;
  try {
    (this->*ACommand)();
  } catch (...) {
    if (Link.Alive()) FUserAction = Saved;
    throw;
  }
  if (Link.Alive()) FUserAction = Saved;
}

void TcxCustomImage::RunMenuCommand(int ATag) {
  switch (ATag) {
    case 0: RunWithUserAction(&TcxCustomImage::CutToClipboard); break;
    case 1: RunWithUserAction(&TcxCustomImage::CopyToClipboard); break;
    case 2: RunWithUserAction(&TcxCustomImage::PasteFromClipboard); break;
    case 3: RunWithUserAction(&TcxCustomImage::ClearEditValue); break;
    case 4: RunWithUserAction(&TcxCustomImage::LoadPictureWithDialog); break;
    case 5: RunWithUserAction(&TcxCustomImage::SavePictureWithDialog); break;
    case 6: RunWithUserAction(&TcxCustomImage::FireCustomClick); break;
    default: break;
  }
}

void TcxCustomImage::MenuItemClick(TObject* Sender) {
  if (auto* Item = dynamic_cast<TMenuItem*>(Sender)) RunMenuCommand(Item->Tag());
}

void TcxCustomImage::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::KeyDown(Key, Shift);
  if (!Link.Alive() || Key == 0) return;
  if (Key == VK_INSERT && Shift.Contains(ssShift)) {
    RunWithUserAction(&TcxCustomImage::PasteFromClipboard);
  } else if (Key == VK_INSERT && Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) {
    RunWithUserAction(&TcxCustomImage::CopyToClipboard);
  } else if (Key == VK_DELETE && Shift.Contains(ssShift)) {
    RunWithUserAction(&TcxCustomImage::CutToClipboard);
  }
}

void TcxCustomImage::KeyPress(uint32_t& Key) {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::KeyPress(Key);
  if (!Link.Alive()) return;
  switch (Key) {
    case 3: RunWithUserAction(&TcxCustomImage::CopyToClipboard); break;
    case 22: RunWithUserAction(&TcxCustomImage::PasteFromClipboard); break;
    case 24: RunWithUserAction(&TcxCustomImage::CutToClipboard); break;
    default: break;
  }
}

// ---- The context menu --------------------------------------------------------------------------------------------

void TcxCustomImage::PrepareContextMenu() {
  TcxPopupMenuLayout* Layout = ActiveProperties()->PopupMenuLayout();
  if (!FContextMenu) {
    FContextMenu = std::make_unique<TPopupMenu>(nullptr);
    FContextMenu->SetImages(MenuImages());
    static const int kTags[] = {0, 1, 2, 3, -1, 4, 5, -1, 6};
    for (int I = 0; I < 9; ++I) {
      auto* Item = new TMenuItem(FContextMenu.get());
      Item->SetTag(kTags[I]);
      if (kTags[I] < 0) {
        Item->SetCaption(cLineCaption);
      } else {
        if (kTags[I] < 6) Item->SetImageIndex(kTags[I]);
        Item->OnClick = TNotifyEvent(this, &TcxCustomImage::MenuItemClick);
      }
      FContextMenu->Items()->Add(Item);
    }
  }
  TMenuItem* Root = FContextMenu->Items();
  static const char* const kCaptions[] = {"Cu&t", "&Copy", "&Paste", "&Delete", "", "&Load...", "Save &As..."};
  for (int I : {0, 1, 2, 3, 5, 6}) Root->Items(I)->SetCaption(TranslateResourceText(kCaptions[I]));
  const TcxPopupMenuItems Items = Layout->MenuItems();
  const TcxPopupMenuItem kKinds[] = {pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiCustom, pmiLoad, pmiSave, pmiCustom, pmiCustom};
  for (int I : {0, 1, 2, 3, 5, 6, 8}) Root->Items(I)->SetVisible(Items.Contains(kKinds[I]));
  Root->Items(4)->SetVisible(Items.Contains(pmiLoad) || Items.Contains(pmiSave));
  Root->Items(7)->SetVisible(Items.Contains(pmiCustom));
  TMenuItem* Custom = Root->Items(8);
  Custom->SetCaption(Layout->CustomMenuItemCaption());
  if (Layout->HasCustomMenuItemGlyph()) {
    Layout->CustomMenuItemGlyph()->SetTransparent(true);
    Custom->Bitmap()->Assign(Layout->CustomMenuItemGlyph());
  } else {
    Custom->SetBitmap(nullptr);
  }
  const bool E = CanModify(), P = PictureEmpty(FPicture.get()),
             I = ActiveProperties()->GraphicClass() == TIcon::StaticClass(), C = CanPastePicture();
  Root->Items(0)->SetEnabled(E && !P && !I);
  Root->Items(1)->SetEnabled(!P && !I);
  Root->Items(2)->SetEnabled(E && C);
  Root->Items(3)->SetEnabled(E && !P);
  Root->Items(5)->SetEnabled(E);
  Root->Items(6)->SetEnabled(!P);
  Custom->SetEnabled(true);
}

void TcxCustomImage::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (PopupMenu() || ActiveProperties()->PopupMenuLayout()->MenuItems().Empty()) {
    TcxContainer::DoContextPopup(MousePos, Handled);
    return;
  }
  Handled = true;
  TPoint P = MousePos.x == -1 && MousePos.y == -1 ? TPoint{10, 10} : MousePos;
  PrepareContextMenu();
  P = ClientToScreen(P);
  // The menu runs its own loop; the chosen command runs last, after the menu closed, and may
  // free the editor: nothing is touched after Popup.
  FContextMenu->Popup(P.x, P.y);
}

// ---- Scrolling ------------------------------------------------------------------------------------------------------

void TcxCustomImage::CalcScrollBarsInfo() {
  if (IsInplace() || AutoSize()) return;
  const TRect CB = GetClientBounds();
  if (ImgEmpty(CB) || PictureEmpty(FPicture.get())) return;
  TcxCustomImageProperties* P = ActiveProperties();
  if (P->Center() || P->Stretch()) return;
  TcxImageViewInfo* VI = ImageViewInfo();
  const TPoint Offset = VI ? VI->TopLeft : TPoint{0, 0};
  SetScrollBarInfo(sbHorizontal, 0, FPicture->Width() - 1, 8, ImgWidth(CB), Offset.x, true, true);
  SetScrollBarInfo(sbVertical, 0, FPicture->Height() - 1, 8, ImgHeight(CB), Offset.y, true, true);
  ApplyScrollOffset();
}

void TcxCustomImage::CreateHandle() {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::CreateHandle();
  if (Link.Alive() && HandleAllocated()) RecalcScrollBars();
}

void TcxCustomImage::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  if (ACode == scLineUp)
    APosition -= 8;
  else if (ACode == scLineDown)
    APosition += 8;
  TcxScrollBar* Bar = AKind == sbHorizontal ? static_cast<TcxScrollBar*>(HScrollBar()) : VScrollBar();
  if (Bar) {
    const int Size = AKind == sbHorizontal ? FPicture->Width() : FPicture->Height();
    APosition = std::min(APosition, Size - Bar->PageSize());
    APosition = std::max(APosition, 0);
    Bar->SetPosition(APosition);
    APosition = Bar->Position();
  }
  ApplyScrollOffset();
}

void TcxCustomImage::RecalcScrollBars() {
  TcxObjectLinkScope Link(this);
  TcxControl::RecalcScrollBars();
  if (Link.Alive()) ApplyScrollOffset();
}

void TcxCustomImage::ResetScrollPosition() {
  if (HScrollBar()) HScrollBar()->SetPosition(0);
  if (VScrollBar()) VScrollBar()->SetPosition(0);
  ApplyScrollOffset();
}

void TcxCustomImage::ApplyScrollOffset() {
  if (!HandleAllocated()) return;
  TcxImageViewInfo* VI = ImageViewInfo();
  if (!VI) return;
  const TPoint Old = VI->TopLeft;
  VI->TopLeft.x = HScrollBar() && HScrollBar()->Visible() ? HScrollBar()->Position() : 0;
  VI->TopLeft.y = VScrollBar() && VScrollBar()->Visible() ? VScrollBar()->Position() : 0;
  TcxObjectLinkScope Link(this);
  RefreshAtMousePos();
  if (!Link.Alive()) return;
  if (Old.x != VI->TopLeft.x || Old.y != VI->TopLeft.y) InvalidateArea(VI->ClientRect, false);
}

// ---- TcxImage ---------------------------------------------------------------------------------------------------------

void TcxImage::PublishProperties(TPublisher<TcxImage>& P) {
  using T = TcxImage;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
  P.Property("Constraints", &T::Constraints, [](T& c, TSizeConstraints* v) { c.Constraints()->Assign(v); });
  P.Property("Picture", &T::Picture, &T::SetPicture);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Field("OnEditing", &T::OnEditing);
  P.Field("OnEndDock", &T::OnEndDock);
  P.Field("OnGetGraphicClass", &T::OnGetGraphicClass);
  P.Field("OnStartDock", &T::OnStartDock);
}

TcxImage::TcxImage(TComponent* AOwner) : TcxCustomImage(AOwner) { UpdateEditorClasses(); }
TcxImage::TcxImage(TComponent* AOwner, bool AIsInplace) : TcxCustomImage(AOwner, AIsInplace) { UpdateEditorClasses(); }

namespace {
const bool kImageClassesRegistered =
    (RegisterClasses({TcxImage::StaticClass(), TcxImageProperties::StaticClass(), TcxPopupMenuLayout::StaticClass()}),
     true);
}  // namespace

// The go dialog, the slant settings and the tab image list.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ImgList.h"
#include "ui/pagecontrol/cxPCInternal.h"

using namespace bx_ui_pagecontrol;

// ---- TcxTabSlants ------------------------------------------------------------------------------------

void TcxTabSlants::PublishProperties(TPublisher<TcxTabSlants>& P) {
  P.Property("Kind", &TcxTabSlants::Kind, &TcxTabSlants::SetKind).Default(skSlant);
  P.Property("Positions", &TcxTabSlants::Positions, &TcxTabSlants::SetPositions)
      .Default(TcxTabSlantPositions{spLeft}.Bits());
}

void TcxTabSlants::Assign(TPersistent* Source) {
  if (auto* Slants = dynamic_cast<TcxTabSlants*>(Source)) {
    SetKind(Slants->Kind());
    SetPositions(Slants->Positions());
    return;
  }
  TPersistent::Assign(Source);
}

void TcxTabSlants::SetKind(TcxTabSlantKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  OnChange(this);
}

void TcxTabSlants::SetPositions(TcxTabSlantPositions Value) {
  if (Value == FPositions) return;
  FPositions = Value;
  OnChange(this);
}

// ---- TcxPCImageList ----------------------------------------------------------------------------------

TcxPCImageList::TcxPCImageList(TcxCustomTabControl* AControl)
    : FChangeLink(std::make_unique<TChangeLink>()),
      FFreeNotificator(std::make_unique<TcxFreeNotificator>()),
      FTabControl(AControl) {
  FChangeLink->OnChange = TNotifyEvent(this, &TcxPCImageList::BaseImagesChanged);
  FFreeNotificator->OnComponentRemoved = TcxComponentRemovedEvent(this, &TcxPCImageList::BaseImagesRemoved);
}

TcxPCImageList::~TcxPCImageList() {
  if (FBaseImages) {
    FBaseImages->UnRegisterChanges(FChangeLink.get());
    FFreeNotificator->UnwatchComponent(FBaseImages);
  }
  FFreeNotificator.reset();
  FChangeLink.reset();
}

void TcxPCImageList::SetBaseImages(TCustomImageList* Value) {
  if (Value == FBaseImages) return;
  if (FBaseImages) {
    FBaseImages->UnRegisterChanges(FChangeLink.get());
    FFreeNotificator->UnwatchComponent(FBaseImages);
  }
  FBaseImages = Value;
  if (FBaseImages) {
    FBaseImages->RegisterChanges(FChangeLink.get());
    FFreeNotificator->WatchComponent(FBaseImages);
  }
  Rebuild();
}

void TcxPCImageList::BaseImagesChanged(TObject*) { Rebuild(); }

void TcxPCImageList::BaseImagesRemoved(TObject*, TComponent* AComponent) {
  if (AComponent != FBaseImages) return;
  FBaseImages = nullptr;
  Rebuild();
}

void TcxPCImageList::SetImageRotation(int Value) {
  FImageRotation = Value;
  Rebuild();
}

void TcxPCImageList::Rebuild() {
  FRotatedImages.clear();
  if (FImageRotation != 0 && HasImages(FBaseImages)) {
    FRotatedImages.resize(size_t(FBaseImages->Count()));
    for (TRotatedImage& Image : FRotatedImages) {
      Image.Bitmap = std::make_unique<TBitmap>();
      Image.Bitmap->SetPixelFormat(pf32bit);
    }
  }
  OnChange(this);
}

TSize TcxPCImageList::GetImageSize() const {
  if (FBaseImages && FBaseImages->Width() > 0 && FBaseImages->Height() > 0)
    return TSize{FBaseImages->Width(), FBaseImages->Height()};
  return TSize{0, 0};
}

TSize TcxPCImageList::GetRotatedImageSize() const {
  TSize Size = GetImageSize();
  if (FImageRotation != 0) std::swap(Size.cx, Size.cy);
  return Size;
}

void TcxPCImageList::DrawError(const String& AMessage) const { RaisePCError("TcxPCImageList", "Draw", AMessage); }

void TcxPCImageList::UpdateCacheEntry(int AIndex, TColor ABackgroundColor, bool AEnabled) {
  TRotatedImage& Entry = FRotatedImages[size_t(AIndex)];
  if (Entry.Valid && Entry.BackgroundColor == ABackgroundColor) return;
  Entry.BackgroundColor = ABackgroundColor;
  Entry.Valid = true;
  PrepareImageBitmap(*Entry.Bitmap, *FTabControl->Canvas(), GetImageSize(), ABackgroundColor);
  OnPrepareBitmap(Entry.Bitmap.get());
  FBaseImages->Draw(Entry.Bitmap->Canvas(), 0, 0, AIndex, AEnabled);
  TcxCanvas::RotateBitmap(*Entry.Bitmap, FImageRotation);
}

void TcxPCImageList::Draw(TcxCanvas& ACanvas, int X, int Y, bool AEnabled, TColor ABackgroundColor, int AIndex) {
  if (!HasImages(FBaseImages)) DrawError(TranslateResourceText(scxPCNoBaseImages));
  if (AIndex < 0 || AIndex >= FBaseImages->Count())
    DrawError(FormatPCText(scxPCImageListIndexError, {AIndex, FBaseImages->Count() - 1}));
  if (FImageRotation != 0) {
    if (size_t(AIndex) >= FRotatedImages.size()) Rebuild();
    UpdateCacheEntry(AIndex, ABackgroundColor, AEnabled);
    ACanvas.DrawGraphic(X, Y, FRotatedImages[size_t(AIndex)].Bitmap.get());
    return;
  }
  if (FTabControl->Painter()->IsNativePainting()) {
    FBaseImages->Draw(ACanvas.Canvas(), X, Y, AIndex, AEnabled);
    return;
  }
  TBitmap Bitmap;
  Bitmap.SetPixelFormat(pf32bit);
  PrepareImageBitmap(Bitmap, *FTabControl->Canvas(), GetImageSize(), ABackgroundColor);
  OnPrepareBitmap(&Bitmap);
  FBaseImages->Draw(Bitmap.Canvas(), 0, 0, AIndex, AEnabled);
  ACanvas.DrawGraphic(X, Y, &Bitmap);
}

// ---- The go dialog ---------------------------------------------------------------------------------------

String RemoveAccelChars(const String& S) {
  String Result;
  Result.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != '&') {
      Result += S[I];
      continue;
    }
    if (I + 1 < S.size()) Result += S[++I];
  }
  return Result;
}

TcxPCGoDialog::TcxPCGoDialog(TcxCustomTabControl* AControl) : TPopupMenu(AControl), FTabControl(AControl) {}

void TcxPCGoDialog::Popup(bool ASort) {
  FillItems(ASort);
  const TPoint P = GetPopupPoint();
  TPopupMenu::Popup(P.x, P.y);
}

void TcxPCGoDialog::FillItems(bool ASort) {
  struct TEntry {
    String Text;
    TcxTab* Tab;
  };
  std::vector<TEntry> Entries;
  TcxVisibleTabList* List = FTabControl->VisibleTabList();
  for (int V = 0; V < List->Count(); ++V) {
    TcxTab* Tab = List->GetTab(V);
    if (Tab->RealEnabled()) Entries.push_back({RemoveAccelChars(Tab->Caption()), Tab});
  }
  if (ASort)
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TEntry& A, const TEntry& B) { return AnsiCompareText(A.Text, B.Text) < 0; });
  Items()->Clear();
  for (const TEntry& E : Entries) {
    auto* Item = new TMenuItem(this);
    Item->SetCaption(E.Tab->Caption());
    Item->SetTag(E.Tab->Index());
    Item->OnClick = TNotifyEvent(this, &TcxPCGoDialog::ItemClick);
    Items()->Add(Item);
  }
}

void TcxPCGoDialog::ItemClick(TObject* Sender) {
  if (auto* Item = dynamic_cast<TMenuItem*>(Sender)) OnTabClick(int(Item->Tag()));
}

TPoint TcxPCGoDialog::GetPopupPoint() const {
  const TRect R = FTabControl->Painter()->GetGoDialogButtonBounds();
  return FTabControl->ClientToScreen(TPoint{R.left, R.bottom});
}

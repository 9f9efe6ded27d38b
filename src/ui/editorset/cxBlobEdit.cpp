#include "ui/editorset/cxBlobEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxEditTextUtils.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxDropDownEditInternal.h"
#include "platform/vcl/Dialogs.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGeometry.h"

// ---- Icons ----------------------------------------------------------------------------------------------------

namespace {

constexpr int BlobIconSize = 16;
// Characters of a memo's first line the view lays out: more than any editor shows.
constexpr size_t kBlobShownTextSize = 4096;
constexpr uint32_t BlobMask = 0xFF808000u;  // the olive mask colour

const char* const BlobBitmapNames[8] = {"CXBMBLOB_BLOB_NULL", "CXBMBLOB_BLOB", "CXBMBLOB_MEMO_NULL", "CXBMBLOB_MEMO",
                                        "CXBMBLOB_PICT_NULL", "CXBMBLOB_PICT", "CXBMBLOB_OLE_NULL", "CXBMBLOB_OLE"};

// A sheet with a folded corner; the filled icons carry their kind's mark, the null ones an
// empty grey sheet.
std::vector<uint32_t> DrawBlobIcon(int AIndex) {
  const int N = BlobIconSize;
  std::vector<uint32_t> px(size_t(N * N), BlobMask);
  auto put = [&](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < N && y < N) px[size_t(y * N + x)] = c;
  };
  const bool filled = AIndex % 2 == 1;
  const uint32_t edge = filled ? 0xFF000000u : 0xFF808080u, paper = 0xFFFFFFFFu;
  for (int y = 1; y <= 14; ++y)
    for (int x = 2; x <= 13; ++x) {
      const bool corner = x >= 10 && y <= 4 && (x - 10) > (y - 1);
      if (corner) continue;
      const bool border = x == 2 || y == 14 || x == 13 || y == 1 || ((x - 10) == (y - 1) && x >= 10);
      put(x, y, border ? edge : paper);
    }
  for (int i = 0; i <= 3; ++i) put(10, 1 + i, edge), put(10 + i, 4, edge);
  if (!filled) return px;
  const int kind = AIndex / 2;  // 0 blob, 1 memo, 2 picture, 3 OLE
  if (kind == 0) {
    // Bits: rows of short and long dashes.
    for (int y = 6; y <= 12; y += 2)
      for (int x = 4; x <= 11; ++x)
        if (((x + y) / 2) % 3 != 0) put(x, y, 0xFF000080u);
  } else if (kind == 1) {
    for (int y = 6; y <= 12; y += 2)
      for (int x = 4; x <= (y == 12 ? 8 : 11); ++x) put(x, y, 0xFF000000u);
  } else if (kind == 2) {
    for (int y = 6; y <= 12; ++y)
      for (int x = 4; x <= 11; ++x) put(x, y, y <= 9 ? 0xFF00A0FFu : 0xFF008000u);
    put(9, 7, 0xFFFFFF00u), put(10, 7, 0xFFFFFF00u), put(9, 8, 0xFFFFFF00u), put(10, 8, 0xFFFFFF00u);
  } else {
    for (int y = 6; y <= 9; ++y)
      for (int x = 4; x <= 7; ++x) put(x, y, 0xFFC00000u);
    for (int y = 9; y <= 12; ++y)
      for (int x = 8; x <= 11; ++x)
        if ((x - 9.5) * (x - 9.5) + (y - 10.5) * (y - 10.5) <= 4.5) put(x, y, 0xFF0000C0u);
  }
  return px;
}

std::unique_ptr<TImageList>& BlobImagesHolder() {
  static std::unique_ptr<TImageList> images;
  return images;
}

}  // namespace

TImageList* BlobImages() { return BlobImagesHolder().get(); }

void LoadBlobImages() {
  for (int i = 0; i < 8; ++i)
    if (!HasResource(TResourceKind::Bitmap, TResourceKey::FromName(BlobBitmapNames[i])))
      RegisterBitmapResource(TResourceKey::FromName(BlobBitmapNames[i]), BlobIconSize, BlobIconSize, DrawBlobIcon(i));
  std::unique_ptr<TBitmap> first = std::make_unique<TBitmap>();
  first->LoadFromResourceName(BlobBitmapNames[0]);
  auto images = std::make_unique<TImageList>(first->Width(), first->Height());
  for (int i = 0; i < 8; ++i) {
    TBitmap b;
    b.LoadFromResourceName(BlobBitmapNames[i]);
    images->AddMasked(&b, TColor(0x008080));
  }
  BlobImagesHolder() = std::move(images);
}

void FreeBlobImages() { BlobImagesHolder().reset(); }

// ---- Settings -------------------------------------------------------------------------------------------------

TcxCustomBlobEditProperties::TcxCustomBlobEditProperties(TPersistent* AOwner)
    : TcxCustomPopupEditProperties(AOwner), FPictureGraphicClass(GetDefaultPictureGraphicClass()) {
  SetImmediatePopup(true);
  SetPopupMinWidth(160);
  SetPopupMinHeight(140);
  SetPopupWidth(250);
  SetPopupHeight(200);
  if (Buttons()->Count() > 0) Buttons()->Items(0)->SetKind(bkEllipsis);
}

void TcxCustomBlobEditProperties::SetBlobEditKind(TcxBlobEditKind Value) {
  if (Value == FBlobEditKind) return;
  FBlobEditKind = Value;
  if (Buttons()->Count() > 0)
    Buttons()->Items(0)->SetKind(Value == bekMemo || Value == bekPict ? bkDown : bkEllipsis);
  Changed();
}

void TcxCustomBlobEditProperties::SetBlobPaintStyle(TcxBlobPaintStyle Value) {
  if (Value == FBlobPaintStyle) return;
  FBlobPaintStyle = Value;
  Changed();
}

void TcxCustomBlobEditProperties::SetPictureGraphicClass(TClass Value) {
  if (Value == FPictureGraphicClass) return;
  FPictureGraphicClass = Value;
  Changed();
}

TClass TcxCustomBlobEditProperties::GetDefaultPictureGraphicClass() {
  return TcxCustomImageProperties::GetDefaultGraphicClass();
}

String TcxCustomBlobEditProperties::PictureGraphicClassName() const {
  return FPictureGraphicClass ? String(FPictureGraphicClass->ClassName()) : String();
}

void TcxCustomBlobEditProperties::SetPictureGraphicClassName(const String& Value) {
  if (Value.empty()) {
    SetPictureGraphicClass(nullptr);
    return;
  }
  if (TClass C = FindGraphicClassByName(Value)) SetPictureGraphicClass(C);
}

bool TcxCustomBlobEditProperties::IsPictureGraphicClassNameStored() const {
  return FPictureGraphicClass != GetDefaultPictureGraphicClass();
}

TClass TcxCustomBlobEditProperties::GetGraphicClass(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard) {
  if (FPictureGraphicClass) return FPictureGraphicClass;
  TClass C = APastingFromClipboard ? TBitmap::StaticClass() : nullptr;
  OnGetGraphicClass(AItem, ARecordIndex, APastingFromClipboard, C);
  return C;
}

void TcxCustomBlobEditProperties::DefineProperties(TFiler* Filer) {
  TcxCustomPopupEditProperties::DefineProperties(Filer);
  // An empty class name is not stored as such (the default class would come back on reading):
  // a flag says so instead.
  Filer->DefineProperty(
      "IsPictureGraphicClassNameEmpty",
      [this](TReader* R) {
        R->ReadBoolean();
        SetPictureGraphicClass(nullptr);
      },
      [](TWriter* W) { W->WriteBoolean(true); }, FPictureGraphicClass == nullptr);
}

void TcxCustomBlobEditProperties::ResolveBlobEditKind() {
  if (FBlobEditKind != bekAuto) return;
  IcxEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  if (provider && !provider->IsDataAvailable()) return;
  LockChangedNotification(true);
  TcxBlobEditKind kind = bekBlob;
  if (provider) {
    switch (provider->GetDefaultBlobKind()) {
      case 2: kind = bekPict; break;
      case 3: kind = bekMemo; break;
      case 4: kind = bekOle; break;
      default: kind = bekBlob; break;
    }
  }
  SetBlobEditKind(kind);
  LockChangedNotification(false);
}

void TcxCustomBlobEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomBlobEditProperties*>(Source);
  if (!S) {
    TcxCustomPopupEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomPopupEditProperties::Assign(Source);
    FAlwaysSaveData = S->FAlwaysSaveData;
    SetBlobEditKind(S->FBlobEditKind);
    SetBlobPaintStyle(S->FBlobPaintStyle);
    FMemoAutoReplace = S->FMemoAutoReplace;
    FMemoWantReturns = S->FMemoWantReturns;
    FMemoWantTabs = S->FMemoWantTabs;
    FMemoOEMConvert = S->FMemoOEMConvert;
    FMemoWordWrap = S->FMemoWordWrap;
    FMemoMaxLength = S->FMemoMaxLength;
    FMemoCharCase = S->FMemoCharCase;
    FMemoScrollBars = S->FMemoScrollBars;
    FPictureAutoSize = S->FPictureAutoSize;
    FPictureFilter = S->FPictureFilter;
    SetPictureGraphicClass(S->FPictureGraphicClass);
    FPictureTransparency = S->FPictureTransparency;
    FShowExPopupItems = S->FShowExPopupItems;
    FShowPicturePopup = S->FShowPicturePopup;
    OnAssignPicture = S->OnAssignPicture;
    OnGetGraphicClass = S->OnGetGraphicClass;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TClass TcxCustomBlobEditProperties::GetContainerClass() { return TcxBlobEdit::StaticClass(); }
TClass TcxCustomBlobEditProperties::GetViewInfoClass() { return TcxBlobEditViewInfo::StaticClass(); }
TcxCustomEditViewDataClass TcxCustomBlobEditProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxBlobEditViewData>();
}

bool TcxCustomBlobEditProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  ResolveBlobEditKind();
  return FBlobPaintStyle == bpsText && FBlobEditKind == bekMemo && VarIsStr(AValue1) && VarIsStr(AValue2) &&
         VarToStr(AValue1) == VarToStr(AValue2);
}

void TcxCustomBlobEditProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  AText.clear();
  if (VarIsNull(AEditValue)) return;
  switch (FBlobEditKind) {
    case bekMemo: AText = GetBlobDisplayText(AEditValue, this, false); break;
    case bekPict: AText = TranslateResourceText("(PICTURE)"); break;
    case bekOle: AText = "OLE"; break;
    case bekBlob: AText = "BLOB"; break;
    case bekAuto: break;
  }
}

int TcxCustomBlobEditProperties::GetFeatureFlags() {
  return TcxCustomPopupEditProperties::GetFeatureFlags() | (FBlobEditKind == bekPict ? 1 : 0);
}

void TcxBlobEditProperties::PublishProperties(TPublisher<TcxBlobEditProperties>& P) {
  using T = TcxBlobEditProperties;
  P.Property("AlwaysSaveData", &T::AlwaysSaveData, &T::SetAlwaysSaveData).Default(true);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("BlobEditKind", &T::BlobEditKind, &T::SetBlobEditKind).Default(bekAuto);
  P.Property("BlobPaintStyle", &T::BlobPaintStyle, &T::SetBlobPaintStyle).Default(bpsIcon);
  P.Property("ImmediatePopup", &T::ImmediatePopup, &T::SetImmediatePopup).Default(true);
  P.Property("MemoAutoReplace", &T::MemoAutoReplace, &T::SetMemoAutoReplace).Default(false);
  P.Property("MemoCharCase", &T::MemoCharCase, &T::SetMemoCharCase).Default(ecNormal);
  P.Property("MemoMaxLength", &T::MemoMaxLength, &T::SetMemoMaxLength).Default(0);
  P.Property("MemoOEMConvert", &T::MemoOEMConvert, &T::SetMemoOEMConvert).Default(false);
  P.Property("MemoScrollBars", &T::MemoScrollBars, &T::SetMemoScrollBars).Default(ssNone);
  P.Property("MemoWantReturns", &T::MemoWantReturns, &T::SetMemoWantReturns).Default(true);
  P.Property("MemoWantTabs", &T::MemoWantTabs, &T::SetMemoWantTabs).Default(true);
  P.Property("MemoWordWrap", &T::MemoWordWrap, &T::SetMemoWordWrap).Default(true);
  P.Property("PictureAutoSize", &T::PictureAutoSize, &T::SetPictureAutoSize).Default(true);
  P.Property("PictureFilter", &T::PictureFilter, &T::SetPictureFilter);
  P.Property("PictureGraphicClassName", &T::PictureGraphicClassName, &T::SetPictureGraphicClassName)
      .StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->IsPictureGraphicClassNameStored(); });
  P.Property("PictureTransparency", &T::PictureTransparency, &T::SetPictureTransparency).Default(gtDefault);
  P.Property("PopupHeight", &T::PopupHeight, &T::SetPopupHeight).Default(200);
  P.Property("PopupWidth", &T::PopupWidth, &T::SetPopupWidth).Default(250);
  P.Property("ShowExPopupItems", &T::ShowExPopupItems, &T::SetShowExPopupItems).Default(true);
  P.Property("ShowPicturePopup", &T::ShowPicturePopup, &T::SetShowPicturePopup).Default(true);
  P.Field("OnAssignPicture", &T::OnAssignPicture);
  P.Field("OnButtonClick", &T::OnButtonClick);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnCloseQuery", &T::OnCloseQuery);
  P.Field("OnCloseUp", &T::OnCloseUp);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnGetGraphicClass", &T::OnGetGraphicClass);
  P.Field("OnInitPopup", &T::OnInitPopup);
  P.Field("OnPopup", &T::OnPopup);
  P.Field("OnValidate", &T::OnValidate);
}

// ---- Routines -------------------------------------------------------------------------------------------------

String GetBlobDisplayText(const Variant& AValue, TcxCustomBlobEditProperties* AProperties, bool AEditing) {
  const TcxBlobEditKind kind = AProperties->BlobEditKind();
  if (AEditing && kind == bekMemo && VarIsStr(AValue)) return VarToStr(AValue);
  switch (AProperties->BlobPaintStyle()) {
    case bpsDefault:
      if (kind == bekMemo) return TranslateResourceText(VarIsNull(AValue) ? "(memo)" : "(MEMO)");
      if (kind == bekPict) return TranslateResourceText(VarIsNull(AValue) ? "(picture)" : "(PICTURE)");
      return String();
    case bpsText: {
      if (kind != bekMemo || !VarIsStr(AValue)) return String();
      // Only as far as the first line break: a long memo costs its first line, not its length.
      const String& text = AValue.StringRef();
      const size_t end = text.find_first_of("\r\n");
      return end == String::npos ? text : text.substr(0, end);
    }
    case bpsIcon: break;
  }
  return String();
}

int GetPopupKeyResult(uint16_t& Key, TShiftState Shift, bool AEnterCloses, bool AAlwaysSaveData) {
  int result = 0;
  if ((Key == VK_F4 && !Shift.Contains(ssAlt)) || Key == VK_ESCAPE ||
      ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)))
    result = AAlwaysSaveData && Key != VK_ESCAPE ? mrOk : mrCancel;
  else if (Key == VK_RETURN && (AEnterCloses || Shift.Contains(ssCtrl)))
    result = mrOk;
  if (result != 0) Key = 0;
  return result;
}

bool BlobPopupKeepsContent(int AModalResult, bool AAlwaysSaveData, bool AChanged,
                           const std::function<bool()>& ARequestEditing) {
  if (!AChanged) return false;
  if (!(AModalResult == mrOk || (AModalResult != mrCancel && AAlwaysSaveData))) return false;
  return ARequestEditing();
}

TcxBlobPopupButtonPlacement CalcBlobPopupButtons(TcxEditPopupCorner ACorner, int AWindowWidth, const TRect& AGrip,
                                                 int AMinPanelHeight, int AButtonHeight, int AButtonWidth, bool AHasOk) {
  const int A = AButtonHeight, W = AButtonWidth, P = AMinPanelHeight;
  const bool gripRight = ACorner == ecoTopRight || ACorner == ecoBottomRight;
  int M;
  if (gripRight) {
    M = W + A / 6 + (AWindowWidth - AGrip.left);
  } else {
    M = W + 2 * (A / 6);
    if (M - W < AGrip.left) M = AGrip.left + W;
  }
  TcxBlobPopupButtonPlacement result;
  result.AnchoredToBottom = ACorner == ecoBottomLeft || ACorner == ecoBottomRight;
  const int T = result.AnchoredToBottom ? AGrip.bottom - A - (P - A) / 2 + 2 : AGrip.top + (P - A) / 2 - 2;
  result.Cancel = TRect{AWindowWidth - M, T, AWindowWidth - M + W, T + A};
  if (AHasOk) {
    const int left = result.Cancel.left - A / 3 - W;
    result.Ok = TRect{left, T, left + W, T + A};
  }
  return result;
}

// ---- View -----------------------------------------------------------------------------------------------------

void TcxBlobEditViewInfo::Offset(int DX, int DY) {
  TcxCustomTextEditViewInfo::Offset(DX, DY);
  IconRect = OffsetRectBy(IconRect, DX, DY);
}

void TcxBlobEditViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  if (IconIndex >= 0) Text.clear();
  TcxCustomTextEditViewInfo::PaintFrameAndBackground(ACanvas);
  TImageList* images = BlobImages();
  if (IconIndex < 0 || !images || IconIndex >= images->Count()) return;
  TRect R{};
  if (!IntersectRects(R, IconRect, ClientRect)) return;
  std::unique_ptr<TcxRegion> saved = ACanvas.GetClipRegion();
  ACanvas.IntersectClipRect(R);
  images->Draw(ACanvas.Canvas(), IconRect.left, IconRect.top, IconIndex, Enabled);
  ACanvas.SetClipRegion(saved, roSet);
}

void TcxBlobEditViewData::EditValueToDisplayText(const Variant& AEditValue, String& AText) {
  auto* P = dynamic_cast<TcxCustomBlobEditProperties*>(Properties);
  if (P && P->BlobPaintStyle() == bpsText && P->BlobEditKind() == bekMemo && VarIsStr(AEditValue)) {
    // The view shows one line ending in an ellipsis: of a first line of megabytes only its start
    // is taken, laid out and drawn.
    const String head = AEditValue.StringRef().substr(0, kBlobShownTextSize * 4);  // 4 bytes at most a character
    const size_t limit = Utf8ByteOffset(head, kBlobShownTextSize);
    AText = head.substr(0, std::min(limit, head.find_first_of("\r\n")));
    return;
  }
  AText = P ? GetBlobDisplayText(AEditValue, P, false) : String();
}

void TcxBlobEditViewData::EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue,
                                               TcxCustomEditViewInfo* AViewInfo) {
  auto* P = dynamic_cast<TcxCustomBlobEditProperties*>(Properties);
  if (P) P->ResolveBlobEditKind();
  FIconIndex = -1;
  if (P && P->BlobPaintStyle() == bpsIcon) {
    int base = 0;
    switch (P->BlobEditKind()) {
      case bekMemo: base = 2; break;
      case bekPict: base = 4; break;
      case bekOle: base = 6; break;
      // An unresolved kind (no data) shows the BLOB icons.
      default: base = 0; break;
    }
    const bool empty = VarIsNull(AEditValue) || (VarIsStr(AEditValue) && AEditValue.StringRef().empty());
    FIconIndex = base + (empty ? 0 : 1);
  } else {
    TcxCustomDropDownEditViewData::EditValueToDrawValue(ACanvas, AEditValue, AViewInfo);
  }
  if (auto* V = dynamic_cast<TcxBlobEditViewInfo*>(AViewInfo)) {
    V->IconIndex = FIconIndex;
    if (FIconIndex >= 0) V->Text.clear();
  }
}

void TcxBlobEditViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                            TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                            const TPoint& P) {
  TcxCustomDropDownEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = dynamic_cast<TcxBlobEditViewInfo*>(AViewInfo);
  if (!V) return;
  TImageList* images = BlobImages();
  const int w = images ? images->Width() : BlobIconSize, h = images ? images->Height() : BlobIconSize;
  const TRect& C = V->ClientRect;
  const int left = C.left + (C.right - C.left - w) / 2, top = C.top + (C.bottom - C.top - h) / 2;
  V->IconRect = TRect{left, top, left + w, top + h};
  if (Edit) EditValueToDrawValue(ACanvas, Edit->EditValue(), V);
  else V->IconIndex = FIconIndex;
  if (V->IconIndex >= 0) V->Text.clear();
}

void TcxBlobEditViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                         const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomDropDownEditViewData::GetContentSize(ACanvas, AEditValue, ASize, AEditSizeProperties);
  auto* P = dynamic_cast<TcxCustomBlobEditProperties*>(Properties);
  if (P && P->BlobPaintStyle() == bpsIcon) ASize.cx += BlobImages() ? BlobImages()->Width() : BlobIconSize;
}

int TcxBlobEditViewData::GetTextFlags() {
  int flags = cxtlSingleLine | cxtlVCenter | cxtlKeepLeftInside | cxtlKeepTopInside;
  if (!IsInplace || (PaintOptions & epoShowEndEllipsis)) flags |= cxtlEndEllipsis;
  return flags;
}

// ---- The popup memo ---------------------------------------------------------------------------------------------

void TcxPopupMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (BlobEdit) {
    TcxCustomBlobEditProperties* P = BlobEdit->ActiveProperties();
    const int result = GetPopupKeyResult(Key, Shift, !P->MemoWantReturns(), P->AlwaysSaveData());
    if (result != 0) {
      FSwallowChar = true;
      BlobEdit->ClosePopupWithResult(result);
      return;
    }
  }
  FSwallowChar = false;
  TcxMemo::KeyDown(Key, Shift);
}

void TcxPopupMemo::HandleEditKeyPress(char32_t& Key) {
  if (FSwallowChar) {
    FSwallowChar = false;
    if (Key == 13 || Key == 10 || Key == 27) {
      Key = 0;
      return;
    }
  }
  if (ReplaceOnNextChar && Key >= 32) {
    ReplaceOnNextChar = false;
    if (Properties()->GetReadOnly()) {
      Key = 0;
      return;
    }
    TcxObjectLinkScope link(this);
    SetEditValue(Variant(Utf8Encode(Key)));
    if (!link.Alive()) return;
    SetSelectionStart(1);
    SetChangedInSession(true);
    if (BlobEdit) BlobEdit->PopupContentChanged();
    Key = 0;
    return;
  }
  TcxMemo::HandleEditKeyPress(Key);
}

// ---- The popup image --------------------------------------------------------------------------------------------

void TcxPopupImage::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (BlobEdit) {
    const int result = GetPopupKeyResult(Key, Shift, true, BlobEdit->ActiveProperties()->AlwaysSaveData());
    if (result != 0) {
      BlobEdit->ClosePopupWithResult(result);
      return;
    }
  }
  TcxImage::KeyDown(Key, Shift);
}

// ---- The editor -------------------------------------------------------------------------------------------------

TcxCustomBlobEdit::TcxCustomBlobEdit(TComponent* AOwner) : TcxCustomPopupEdit(AOwner) {
  UpdateEditorClasses();
  RecreatePopupWindow();
  ForcePaintedText = true;
  SetControlStyle(ControlStyle() - csSetCaption);
  SetTabStop(true);
  HandlePropertiesChanged(Properties());
}

TcxCustomBlobEdit::TcxCustomBlobEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomPopupEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  RecreatePopupWindow();
  ForcePaintedText = true;
  SetControlStyle(ControlStyle() - csSetCaption);
  SetTabStop(true);
  HandlePropertiesChanged(Properties());
}

TcxCustomBlobEdit::~TcxCustomBlobEdit() { DestroyPopupContent(); }

bool TcxCustomBlobEdit::PopupReadOnly() {
  return ActiveProperties()->GetReadOnly() || !DataBinding()->IsDataAvailable();
}

template <class TControlClass>
TControlClass* TcxCustomBlobEdit::CreatePopupControl() {
  if (FPopupControl && !dynamic_cast<TControlClass*>(FPopupControl.get())) DestroyPopupContent();
  if (!FPopupControl) {
    auto control = std::make_unique<TControlClass>(nullptr);
    control->BlobEdit = this;
    control->OnEditing = TcxEditEditingEvent(this, &TcxCustomBlobEdit::PopupContentEditing);
    control->Style()->SetBorderStyle(ebsNone);
    control->Properties()->OnChange = TNotifyEvent(this, &TcxCustomBlobEdit::EnableOkButton);
    FPopupControl = std::move(control);
  }
  auto* control = static_cast<TControlClass*>(FPopupControl.get());
  control->Properties()->SetReadOnly(PopupReadOnly());
  TcxCustomBlobEditProperties* P = ActiveProperties();
  P->SetPopupControl(control);
  P->SetPopupSysPanelStyle(true);
  if (Properties() != P) {
    Properties()->SetPopupControl(control);
    Properties()->SetPopupSysPanelStyle(true);
  }
  return control;
}

void TcxCustomBlobEdit::CreatePopupContent() {
  TcxCustomBlobEditProperties* P = ActiveProperties();
  P->ResolveBlobEditKind();
  if (P->BlobEditKind() == bekPict) {
    CreatePictureContent();
    return;
  }
  if (P->BlobEditKind() != bekMemo) {
    // OLE objects and raw data have no popup content.
    DestroyPopupContent();
    return;
  }
  auto* memo = CreatePopupControl<TcxPopupMemo>();
  memo->ReplaceOnNextChar = FAutoReplacePending;
  const bool readOnly = PopupReadOnly();
  TcxMemoProperties* MP = static_cast<TcxMemoProperties*>(memo->Properties());
  MP->SetCharCase(P->MemoCharCase());
  MP->SetImeMode(P->ImeMode());
  MP->SetImeName(P->ImeName());
  MP->SetMaxLength(P->MemoMaxLength());
  MP->SetScrollBars(P->MemoScrollBars());
  MP->SetWantReturns(P->MemoWantReturns());
  MP->SetWantTabs(P->MemoWantTabs());
  MP->SetWordWrap(P->MemoWordWrap());
  P->SetPopupAutoSize(false);
  memo->SetEditValue(EditValue());
  memo->SetChangedInSession(false);
  memo->Style()->SetColor(Style()->Color());
  CreatePopupButtons(readOnly);
}

bool TcxCustomBlobEdit::CreatePictureContent() {
  TcxCustomBlobEditProperties* P = ActiveProperties();
  auto* image = CreatePopupControl<TcxPopupImage>();
  TcxCustomImageProperties* IP = image->Properties();
  IP->SetShowFocusRect(false);
  IP->SetStretch(true);
  IP->SetCustomFilter(P->PictureFilter());
  IP->SetGraphicTransparency(P->PictureTransparency());
  IP->OnClosePopup = TcxEditClosePopupEvent(this, &TcxCustomBlobEdit::HandlePopupImageClose);
  // The menu offers what the settings allow; read anew at every popup.
  TcxPopupMenuItems items{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave};
  if (!P->ShowPicturePopup()) items = TcxPopupMenuItems{};
  else if (!P->ShowExPopupItems()) items = TcxPopupMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete};
  IP->PopupMenuLayout()->SetMenuItems(items);
  IP->SetGraphicClass(P->PictureGraphicClass());
  image->OnGetGraphicClass = TcxImageEditGraphicClassEvent(this, &TcxCustomBlobEdit::PopupImageGraphicClass);
  IP->OnGetGraphicClass = TcxImageGraphicClassEvent(this, &TcxCustomBlobEdit::PopupImagePropertiesGraphicClass);
  // The class may come from a handler, which may free this editor (and the image with it).
  TcxObjectLinkScope link(this);
  const TClass graphicClass = GetGraphicClass(false);
  if (!link.Alive()) return false;
  image = PopupImage();
  if (!image) return false;
  LoadPictureFromValue(image->Picture(), graphicClass, EditValue());
  if (!link.Alive()) return false;
  image = PopupImage();
  if (!image) return false;
  image->SetChangedInSession(false);
  image->Style()->LookAndFeel()->SetMasterLookAndFeel(PopupControlsLookAndFeel());
  P->SetPopupAutoSize(P->PictureAutoSize());
  CreatePopupButtons(PopupReadOnly());
  return true;
}

void TcxCustomBlobEdit::CreatePopupButtons(bool AReadOnly) {
  const String closeCaption = TranslateResourceText(AReadOnly ? "&Close" : "&Cancel");
  const String okCaption = TranslateResourceText("&OK");
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(Font());
  const int W = std::max(measure.Canvas()->TextWidth(okCaption + "00"), measure.Canvas()->TextWidth(closeCaption + "00"));
  const int H = MulDiv(measure.Canvas()->TextHeight("Wg"), 20, 13);
  FButtonWidth = W;
  auto setup = [&](std::unique_ptr<TcxButton>& AButton, const String& ACaption) {
    if (!AButton) {
      AButton = std::make_unique<TcxButton>(nullptr);
      AButton->SetUseSystemPaint(false);
      AButton->OnClick = TNotifyEvent(this, &TcxCustomBlobEdit::ButtonClicked);
    }
    AButton->SetCaption(ACaption);
    AButton->Font()->Assign(Font());
    AButton->LookAndFeel()->SetMasterLookAndFeel(PopupControlsLookAndFeel());
    AButton->SetHeight(H);
    AButton->SetWidth(W);
  };
  setup(FCancelButton, closeCaption);
  FCancelButton->SetCancel(true);
  FCancelButton->SetModalResult(mrCancel);
  if (AReadOnly) {
    FOkButton.reset();
  } else {
    setup(FOkButton, okCaption);
    FOkButton->SetModalResult(mrOk);
    FOkButton->SetEnabled(FPopupControl && FPopupControl->ModifiedAfterEnter());
    FOkButton->SetDefault(false);
  }
  if (PopupWindow()) PopupWindow()->SetMinSysPanelHeight(H + H / 3);
  const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
  ActiveProperties()->SetPopupMinWidth(scrollBar + (FOkButton ? 2 * (H / 3 + W) : H / 3 + W) + H / 2);
}

void TcxCustomBlobEdit::DestroyPopupContent() {
  if (FPopupControl) {
    if (Properties() && Properties()->PopupControl() == FPopupControl.get()) Properties()->SetPopupControl(nullptr);
    if (TcxCustomBlobEditProperties* P = dynamic_cast<TcxCustomBlobEditProperties*>(GetEffectiveProperties()))
      if (P->PopupControl() == FPopupControl.get()) P->SetPopupControl(nullptr);
  }
  FOkButton.reset();
  FCancelButton.reset();
  FPopupControl.reset();
}

bool TcxCustomBlobEdit::CanOpenPopup() {
  const TcxBlobEditKind kind = ActiveProperties()->BlobEditKind();
  return FPopupControl != nullptr || kind == bekMemo || kind == bekPict || kind == bekAuto;
}

void TcxCustomBlobEdit::CreatePopupWindow() {
  TcxCustomPopupEdit::CreatePopupWindow();
  // The popup runs in the program's own message loop, as the calculator's does.
  if (FPopupWindow) FPopupWindow->SetModal(false);
}

void TcxCustomBlobEdit::InitPopup() {
  FModalResult = mrNone;
  TcxObjectLinkScope link(this);
  TcxCustomPopupEdit::InitPopup();
  if (!link.Alive()) return;
  CreatePopupContent();
}

void TcxCustomBlobEdit::SetupPopupWindow() {
  TcxObjectLinkScope link(this);
  if (!FCancelButton) {
    TcxCustomPopupEdit::SetupPopupWindow();
    return;
  }
  // The buttons close the popup: no close button of its own.
  Style()->SetPopupCloseButton(false);
  TcxCustomPopupEdit::SetupPopupWindow();
  if (!link.Alive() || !PopupWindow()) return;
  TcxCustomEditPopupWindowViewInfo* VI = PopupWindow()->ViewInfo();
  const TcxBlobPopupButtonPlacement place =
      CalcBlobPopupButtons(VI->SizeGripCorner, PopupWindow()->Width(), VI->SizeGripRect, VI->MinSysPanelHeight,
                           FCancelButton->Height(), FButtonWidth, FOkButton != nullptr);
  const TAnchors anchors = place.AnchoredToBottom ? TAnchors{akRight, akBottom} : TAnchors{akTop, akRight};
  FCancelButton->SetParent(PopupWindow());
  FCancelButton->SetBoundsRect(place.Cancel);
  FCancelButton->SetAnchors(anchors);
  if (FOkButton) {
    FOkButton->SetParent(PopupWindow());
    FOkButton->SetBoundsRect(place.Ok);
    FOkButton->SetAnchors(anchors);
  }
}

TWinControl* TcxCustomBlobEdit::GetPopupFocusControl() {
  if (FPopupControl) return FPopupControl.get();
  return TcxCustomPopupEdit::GetPopupFocusControl();
}

TSize TcxCustomBlobEdit::GetPopupContentSize() {
  TcxCustomBlobEditProperties* P = ActiveProperties();
  if (TcxPopupImage* image = PopupImage(); image && P->BlobEditKind() == bekPict && P->PictureAutoSize())
    return TSize{image->Picture()->Width() + 4, image->Picture()->Height() + 4};
  return TcxCustomPopupEdit::GetPopupContentSize();
}

Variant TcxCustomBlobEdit::GetEditingValue() {
  if (HasOpenPopup()) {
    if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get())) return Variant(memo->Lines()->Text());
    if (TcxPopupImage* image = PopupImage()) return image->EditValue();
  }
  return EditValue();
}

TClass TcxCustomBlobEdit::GetGraphicClass(bool APastingFromClipboard) {
  TcxCustomBlobEditProperties* P = ActiveProperties();
  if (IsInplace())
    return P->GetGraphicClass(InplacePosition().Item, InplacePosition().RecordIndex, APastingFromClipboard);
  if (P->PictureGraphicClass()) return P->PictureGraphicClass();
  TClass C = APastingFromClipboard ? TBitmap::StaticClass() : nullptr;
  OnGetGraphicClass(this, APastingFromClipboard, C);
  return C;
}

void TcxCustomBlobEdit::PopupImageGraphicClass(TObject*, bool APastingFromClipboard, TClass& AGraphicClass) {
  AGraphicClass = GetGraphicClass(APastingFromClipboard);
}

void TcxCustomBlobEdit::PopupImagePropertiesGraphicClass(TObject*, Integer, bool APastingFromClipboard,
                                                         TClass& AGraphicClass) {
  AGraphicClass = GetGraphicClass(APastingFromClipboard);
}

void TcxCustomBlobEdit::ClosePopupWithResult(int AModalResult) {
  FModalResult = AModalResult;
  PostClosePopup(AModalResult == mrOk ? crEnter : crCancel);
}

void TcxCustomBlobEdit::ButtonClicked(TObject* Sender) {
  if (Sender == FOkButton.get()) ClosePopupWithResult(mrOk);
  else if (Sender == FCancelButton.get()) ClosePopupWithResult(mrCancel);
}

void TcxCustomBlobEdit::PopupContentChanged() { EnableOkButton(nullptr); }

void TcxCustomBlobEdit::EnableOkButton(TObject*) {
  // Only a change of the content counts: the popup image also reports changes of its settings.
  if (!FOkButton || !FPopupControl || !FPopupControl->ModifiedAfterEnter()) return;
  FOkButton->SetEnabled(true);
  FOkButton->SetDefault(true);
}

void TcxCustomBlobEdit::PopupContentEditing(TObject*, bool& CanEdit) { CanEdit = CanModify(); }

void TcxCustomBlobEdit::SavePopupContent() {
  Variant value;
  if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get()))
    value = Variant(memo->Lines()->Text());
  else if (TcxPopupImage* image = PopupImage())
    value = image->EditValue();  // the picture's bytes, or Null
  else
    return;
  TcxObjectLinkScope link(this);
  SetEditValueIfAllowed(value);
  if (!link.Alive()) return;
  SetPendingChange(true);
}

void TcxCustomBlobEdit::ConfirmPopupPicture() {
  TcxPopupImage* image = PopupImage();
  if (!image) return;
  TcxObjectLinkScope link(this);
  LockEditValueChanging(true);
  try {
    // The handlers see the popup's picture; any of them may free this editor (and the image).
    Properties()->OnAssignPicture(this, image->Picture());
    if (link.Alive() && RepositoryItem() && (image = PopupImage()) != nullptr)
      ActiveProperties()->OnAssignPicture(this, image->Picture());
    if (link.Alive()) {
      SaveModifiedFlags();
      try {
        SetChangedInSession(false);
        RequestEditing();
      } catch (...) {
        if (link.Alive()) RestoreModifiedFlags();
        throw;
      }
      if (link.Alive()) RestoreModifiedFlags();
    }
  } catch (...) {
    if (link.Alive()) LockEditValueChanging(false);
    throw;
  }
  if (link.Alive()) LockEditValueChanging(false);
}

void TcxCustomBlobEdit::HandlePopupImageClose(TcxCustomEdit*, TcxEditCloseUpReason AReason) {
  TcxObjectLinkScope link(this);
  if (HasOpenPopup()) {
    // A file loaded while the popup stays open (its dialog answered without taking the
    // activation) closes it keeping the picture, as a dialog that takes the activation does.
    if (AReason != crEnter) return;
    if (TcxPopupImage* image = PopupImage()) image->SetChangedInSession(true);
    ClosePopupWithResult(mrOk);
    return;
  }
  // The dialog took the activation and the popup closed meanwhile: the loaded file becomes the
  // value now.
  if (AReason == crEnter) {
    SavePopupContent();
    if (!link.Alive()) return;
  }
  FireClosePopup(AReason);
}

void TcxCustomBlobEdit::HandlePopupClosed(TObject* Sender) {
  TcxObjectLinkScope link(this);
  // A close by Esc, Cancel or Close discards; by focus loss or an outside click only with
  // AlwaysSaveData keeps.
  if (FModalResult == mrNone && LastCloseReason() == crCancel) FModalResult = mrCancel;
  const bool changed = FPopupControl && FPopupControl->ModifiedAfterEnter();
  LockChangeEvents(true);
  const bool keep = BlobPopupKeepsContent(FModalResult, ActiveProperties()->AlwaysSaveData(), changed,
                                          [this] { return RequestEditing(); });
  if (!link.Alive()) return;
  if (keep) {
    SavePopupContent();
    if (!link.Alive()) return;
    ConfirmPopupPicture();
    if (!link.Alive()) return;
    if (ActiveProperties()->ImmediatePost() && NeedsPostEditValue() && ValidateDisplayText(false)) {
      if (!link.Alive()) return;
      CommitEditValue(false);
      if (!link.Alive()) return;
    }
  }
  LockChangeEvents(false);
  if (!link.Alive()) return;
  TcxCustomPopupEdit::HandlePopupClosed(Sender);
  if (!link.Alive()) return;
  Invalidate();
}

void TcxCustomBlobEdit::HandlePropertiesChanged(TObject* Sender) {
  if (ComponentState().Contains(csDestroying)) return;
  TcxObjectLinkScope link(this);
  TcxCustomPopupEdit::HandlePropertiesChanged(Sender);
  if (!link.Alive()) return;
  if (TcxPopupImage* image = PopupImage()) image->Properties()->SetGraphicClass(ActiveProperties()->PictureGraphicClass());
  if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get())) {
    memo->Properties()->SetImeMode(ActiveProperties()->ImeMode());
    memo->Properties()->SetImeName(ActiveProperties()->ImeName());
  }
}

void TcxCustomBlobEdit::HandleColorChange() {
  TcxObjectLinkScope link(this);
  TcxCustomPopupEdit::HandleColorChange();
  if (!link.Alive() || ComponentState().Contains(csDestroying) || !HasOpenPopup()) return;
  if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get()))
    memo->Style()->SetColor(GetCurrentStateStyle()->Color());
}

void TcxCustomBlobEdit::HandleFontChange() {
  TcxObjectLinkScope link(this);
  TcxCustomPopupEdit::HandleFontChange();
  if (!link.Alive() || ComponentState().Contains(csDestroying) || !HasOpenPopup()) return;
  TFont* font = GetCurrentStateStyle()->GetEffectiveFont();
  if (!font) return;
  if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get())) memo->Style()->Font()->Assign(font);
  if (FOkButton) FOkButton->Font()->Assign(font);
  if (FCancelButton) FCancelButton->Font()->Assign(font);
}

void TcxCustomBlobEdit::HandleEditKeyPress(char32_t& Key) {
  TcxCustomBlobEditProperties* P = ActiveProperties();
  P->ResolveBlobEditKind();
  // A character that opens the popup is replayed into the memo, which with MemoAutoReplace takes
  // it as its whole text; a read-only memo drops it.
  FAutoReplacePending = Key >= 32 && !HasOpenPopup() && P->BlobEditKind() == bekMemo && P->MemoAutoReplace();
  TcxObjectLinkScope link(this);
  TcxCustomPopupEdit::HandleEditKeyPress(Key);
  if (link.Alive()) FAutoReplacePending = false;
}

void TcxCustomBlobEdit::SynchronizeDisplayValue() { RefreshAtMousePos(); }

String TcxCustomBlobEdit::GetControlText() {
  const Variant& value = EditValue();
  if (IsDesigning()) return VarIsNull(value) || VarIsEmpty(value) ? String() : VarToStr(value);
  if (ActiveProperties()->BlobEditKind() != bekMemo) return String();
  if (HasOpenPopup())
    if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get())) return memo->Lines()->Text();
  return VarIsStr(value) ? value.StringRef() : String();
}

bool TcxCustomBlobEdit::SetControlText(const String& AText) {
  if (IsDesigning()) {
    SetEditValue(Variant(AText));
    return true;
  }
  if (ActiveProperties()->BlobEditKind() != bekMemo) return false;
  if (HasOpenPopup())
    if (auto* memo = dynamic_cast<TcxPopupMemo*>(FPopupControl.get())) {
      memo->SetTextAsUserEdit(AText);
      return true;
    }
  SetEditValue(Variant(AText));
  return true;
}

void TcxCustomBlobEdit::SetTextAsUserEdit(const String& AText) {
  if (ActiveProperties()->BlobEditKind() != bekMemo) return;
  if (HasOpenPopup()) {
    SetControlText(AText);
    return;
  }
  TcxCustomPopupEdit::SetTextAsUserEdit(AText);
}

// ---- Published editor and registration ---------------------------------------------------------------------

TcxBlobEdit::TcxBlobEdit(TComponent* AOwner) : TcxCustomBlobEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxBlobEdit::PublishProperties(TPublisher<TcxBlobEdit>& P) {
  using T = TcxBlobEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Text", [](const T& c) { return const_cast<T&>(c).Text(); }, &T::SetText);
  bx_ui_editorset::PublishDropDownControlTail(P);
}

void cxBlobEditStart() {
  LoadBlobImages();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxBlobEditProperties::StaticClass()) < 0)
    R->Register(TcxBlobEditProperties::StaticClass(), cxSBlobEditRegistration);
}

void cxBlobEditStop() { FreeBlobImages(); }

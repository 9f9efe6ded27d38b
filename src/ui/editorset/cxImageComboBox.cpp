// The image combo box: its items, the value and text indexes, the list rows with images, the
// editor's image beside its description, and the published editor.

#include "ui/editorset/cxImageComboBox.h"

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/win/Windows.h"
#include "ui/data/cxVariants.h"
#include "ui/editorset/cxDropDownEditInternal.h"
#include "ui/foundation/cxClasses.h"

namespace {

TcxCustomTextEditLookupData* MakeImageComboLookupData(TcxCustomTextEdit* AEdit) {
  return new TcxImageComboBoxLookupData(AEdit);
}
TcxCustomEditListBox* MakeImageComboListBox(TComponent* AOwner) { return new TcxImageComboBoxListBox(AOwner); }

bool IsStringValue(const Variant& V) { return !V.IsArray() && V.IsString(); }

bool IsPlainNumber(const Variant& V) {
  if (V.IsArray()) return false;
  switch (V.VarType()) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varShortInt:
    case varByte: case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

String ImageComboFontKey(TFont* F) {
  return F ? F->Name() + "/" + std::to_string(F->Height()) + "/" + std::to_string(int(F->Style().Contains(fsBold))) +
                 std::to_string(int(F->Style().Contains(fsItalic)))
           : String();
}

}  // namespace

// ---- Items -------------------------------------------------------------------------------------------------------

TcxImageComboBoxItem::TcxImageComboBoxItem(TCollection* ACollection) : TCollectionItem(ACollection) {
  FValue = Null();
  if (auto* P = dynamic_cast<TcxCustomImageComboBoxProperties*>(ACollection ? ACollection->GetOwner() : nullptr))
    if (P->Images() && P->Images()->Count() >= ACollection->Count()) FImageIndex = Index();
}

void TcxImageComboBoxItem::PublishProperties(TPublisher<TcxImageComboBoxItem>& P) {
  using T = TcxImageComboBoxItem;
  P.Property("Description", &T::Description, &T::SetDescription).StoredFunction([](const TObject*) { return true; });
  P.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).StoredFunction([](const TObject*) { return true; });
  P.Property("Tag", &T::Tag, &T::SetTag).Default(0);
  P.Property("Value", &T::Value, &T::SetValue).StoredFunction([](const TObject* O) {
    return !VarIsNull(static_cast<const T*>(O)->Value());
  });
}

void TcxImageComboBoxItem::SetDescription(const String& Value) {
  if (Value == FDescription) return;
  FDescription = Value;
  Changed(false);
}

void TcxImageComboBoxItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed(false);
}

void TcxImageComboBoxItem::SetValue(const Variant& Value) {
  if (Value.VarType() == FValue.VarType() && VarEqualsSameType(Value, FValue)) return;
  FValue = Value;
  Changed(false);
}

void TcxImageComboBoxItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxImageComboBoxItem*>(Source)) {
    FDescription = S->FDescription;
    FImageIndex = S->FImageIndex;
    FTag = S->FTag;
    FValue = S->FValue;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

TcxImageComboBoxItems::TcxImageComboBoxItems(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TcxImageComboBoxItem::StaticClass()) {}

void TcxImageComboBoxItems::Update(TCollectionItem* Item) {
  TOwnedCollection::Update(Item);
  if (auto* P = dynamic_cast<TcxCustomImageComboBoxProperties*>(Owner())) P->ItemsChanged();
}

// ---- Settings ----------------------------------------------------------------------------------------------------

TcxCustomImageComboBoxProperties::TcxCustomImageComboBoxProperties(TPersistent* AOwner)
    : TcxCustomComboBoxProperties(AOwner) {
  FItems = std::make_unique<TcxImageComboBoxItems>(this);
  FImagesLink = std::make_unique<TChangeLink>();
  FImagesLink->OnChange = TNotifyEvent(this, &TcxCustomImageComboBoxProperties::ImagesChanged);
  FLargeImagesLink = std::make_unique<TChangeLink>();
  FLargeImagesLink->OnChange = TNotifyEvent(this, &TcxCustomImageComboBoxProperties::ImagesChanged);
  BeginUpdate();
  SetDropDownListStyle(lsFixedList);
  EndUpdate(false);
}

TcxCustomImageComboBoxProperties::~TcxCustomImageComboBoxProperties() {
  SetImages(nullptr);
  SetLargeImages(nullptr);
  FItems.reset();
}

TClass TcxCustomImageComboBoxProperties::GetContainerClass() { return TcxImageComboBox::StaticClass(); }

TcxCustomTextEditProperties::TLookupDataFactory TcxCustomImageComboBoxProperties::GetLookupDataClass() {
  return &MakeImageComboLookupData;
}

TcxCustomEditViewDataClass TcxCustomImageComboBoxProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxImageComboBoxViewData>();
}

TClass TcxCustomImageComboBoxProperties::GetViewInfoClass() { return TcxImageComboBoxViewInfo::StaticClass(); }

int TcxCustomImageComboBoxProperties::GetOperationFlags() {
  int Flags = 0x31C;
  if (Buttons()->GetVisibleCount() > 0) Flags |= esoHotTrack;
  if (FShowDescriptions) Flags |= esoIncSearch;
  return Flags;
}

void TcxCustomImageComboBoxProperties::SetDefaultDescription(const String& Value) {
  if (Value == FDefaultDescription) return;
  FDefaultDescription = Value;
  Changed();
}

void TcxCustomImageComboBoxProperties::SetDefaultImageIndex(int Value) {
  if (Value == FDefaultImageIndex) return;
  FDefaultImageIndex = Value;
  Changed();
}

void TcxCustomImageComboBoxProperties::SetImageAlign(TcxImageAlign Value) {
  if (Value == FImageAlign) return;
  FImageAlign = Value;
  Changed();
}

void TcxCustomImageComboBoxProperties::SetMultiLineText(bool Value) {
  if (Value == FMultiLineText) return;
  FMultiLineText = Value;
  Changed();
}

void TcxCustomImageComboBoxProperties::SetShowDescriptions(bool Value) {
  if (Value == FShowDescriptions) return;
  FShowDescriptions = Value;
  FTextIndexValid = false;
  Changed();
}

void TcxCustomImageComboBoxProperties::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) {
    FImages->UnRegisterChanges(FImagesLink.get());
    if (FImages != FLargeImages) FreeNotificator()->UnwatchComponent(FImages);
  }
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(FImagesLink.get());
    FreeNotificator()->WatchComponent(FImages);
  }
  if (FItems) Changed();
}

void TcxCustomImageComboBoxProperties::SetLargeImages(TCustomImageList* Value) {
  if (Value == FLargeImages) return;
  if (FLargeImages) {
    FLargeImages->UnRegisterChanges(FLargeImagesLink.get());
    if (FLargeImages != FImages) FreeNotificator()->UnwatchComponent(FLargeImages);
  }
  FLargeImages = Value;
  if (FLargeImages) {
    FLargeImages->RegisterChanges(FLargeImagesLink.get());
    FreeNotificator()->WatchComponent(FLargeImages);
  }
  if (FItems) Changed();
}

void TcxCustomImageComboBoxProperties::HandleComponentFreed(TObject* Sender, TComponent* AComponent) {
  TcxCustomComboBoxProperties::HandleComponentFreed(Sender, AComponent);
  bool Any = false;
  if (AComponent == FImages) {
    FImages = nullptr;
    Any = true;
  }
  if (AComponent == FLargeImages) {
    FLargeImages = nullptr;
    Any = true;
  }
  if (Any) Changed();
}

void TcxCustomImageComboBoxProperties::ImagesChanged(TObject*) { Changed(); }

void TcxCustomImageComboBoxProperties::ItemsChanged() {
  FIndexKind = 0;
  FTextIndexValid = false;
  Changed();
}

void TcxCustomImageComboBoxProperties::Changed() {
  // Rows are measured again after any change (items, images, font of the list, settings).
  MeasureCache = TMeasureCache{};
  TcxCustomComboBoxProperties::Changed();
}

void TcxCustomImageComboBoxProperties::BuildValueIndex() {
  FStringIndex.clear();
  FNumberIndex.clear();
  bool Strings = true, Numbers = true;
  for (int I = 0; I < FItems->Count() && (Strings || Numbers); ++I) {
    const Variant& V = FItems->Items(I)->Value();
    if (VarIsNull(V)) continue;  // Null matches Null only: looked up by walking
    Strings = Strings && IsStringValue(V);
    Numbers = Numbers && IsPlainNumber(V);
  }
  FIndexKind = Strings ? 1 : Numbers ? 2 : 3;
  if (FIndexKind == 3) return;
  for (int I = 0; I < FItems->Count(); ++I) {
    const Variant& V = FItems->Items(I)->Value();
    if (VarIsNull(V)) continue;
    if (FIndexKind == 1) FStringIndex.emplace(V.AsString(), I);
    else FNumberIndex.emplace(V.AsDouble(), I);
  }
}

int TcxCustomImageComboBoxProperties::FindItemByValue(const Variant& AValue) {
  if (FIndexKind == 0) BuildValueIndex();
  if (FIndexKind == 1 && IsStringValue(AValue)) {
    const auto It = FStringIndex.find(AValue.AsString());
    return It == FStringIndex.end() ? -1 : It->second;
  }
  if (FIndexKind == 2 && IsPlainNumber(AValue)) {
    const auto It = FNumberIndex.find(AValue.AsDouble());
    return It == FNumberIndex.end() ? -1 : It->second;
  }
  // Mixed kinds, Null, Booleans, or a value of another kind than the items': the walk.
  for (int I = 0; I < FItems->Count(); ++I) {
    const Variant& V = FItems->Items(I)->Value();
    if (VarIsNull(V) != VarIsNull(AValue)) continue;
    if (VarIsNull(V) || VariantsEqual(V, AValue)) return I;
  }
  return -1;
}

// ---- Prefix index ---------------------------------------------------------------------------------------------

void TcxTextPrefixIndex::Clear() {
  FSorted.clear();
  FLevels.clear();
}

void TcxTextPrefixIndex::Build(std::vector<String> ATexts) {
  Clear();
  const size_t N = ATexts.size();
  if (N == 0) return;
  std::vector<int> Order(N);
  for (size_t I = 0; I < N; ++I) Order[I] = int(I);
  std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return ATexts[size_t(A)] < ATexts[size_t(B)]; });
  FSorted.reserve(N);
  for (int I : Order) FSorted.push_back(std::move(ATexts[size_t(I)]));
  FLevels.push_back(std::move(Order));
  for (size_t Block = 1; Block < N; Block *= 2) {
    const std::vector<int>& Below = FLevels.back();
    std::vector<int> Level(N);
    for (size_t Start = 0; Start < N; Start += 2 * Block) {
      const size_t Mid = std::min(Start + Block, N), End = std::min(Start + 2 * Block, N);
      std::merge(Below.begin() + std::ptrdiff_t(Start), Below.begin() + std::ptrdiff_t(Mid),
                 Below.begin() + std::ptrdiff_t(Mid), Below.begin() + std::ptrdiff_t(End),
                 Level.begin() + std::ptrdiff_t(Start));
    }
    FLevels.push_back(std::move(Level));
  }
}

int TcxTextPrefixIndex::Find(const String& APrefix, int AStart) const {
  if (FSorted.empty()) return -1;
  AStart = std::max(AStart, 0);
  // The run of texts that begin with the prefix.
  const auto First = std::lower_bound(FSorted.begin(), FSorted.end(), APrefix);
  const auto Last = std::partition_point(First, FSorted.end(), [&](const String& S) {
    return S.compare(0, APrefix.size(), APrefix) == 0;
  });
  size_t Pos = size_t(First - FSorted.begin());
  const size_t End = size_t(Last - FSorted.begin());
  int Best = -1;
  // Cover the run with aligned blocks, the largest that fit; in each, the first number >= AStart.
  while (Pos < End) {
    size_t Level = 0;
    while (Level + 1 < FLevels.size() && Pos % (size_t(2) << Level) == 0 && Pos + (size_t(2) << Level) <= End) ++Level;
    const size_t Size = size_t(1) << Level;
    const std::vector<int>& Numbers = FLevels[Level];
    const auto B = Numbers.begin() + std::ptrdiff_t(Pos), E = Numbers.begin() + std::ptrdiff_t(Pos + Size);
    const auto It = std::lower_bound(B, E, AStart);
    if (It != E && (Best < 0 || *It < Best)) Best = *It;
    Pos += Size;
  }
  return Best;
}

void TcxCustomImageComboBoxProperties::BuildTextIndex() {
  FTextIndex.clear();
  std::vector<String> Lower;
  Lower.reserve(size_t(FItems->Count()));
  for (int I = 0; I < FItems->Count(); ++I) {
    Lower.push_back(AnsiLowerCase(FItems->Items(I)->Description()));
    FTextIndex.emplace(Lower.back(), I);
  }
  FPrefixIndex.Build(std::move(Lower));
  FTextIndexValid = true;
}

int TcxCustomImageComboBoxProperties::FindItemByText(const String& AText) {
  if (!FShowDescriptions) return -1;
  if (!FTextIndexValid) BuildTextIndex();
  const auto It = FTextIndex.find(AnsiLowerCase(AText));
  return It == FTextIndex.end() ? -1 : It->second;
}

int TcxCustomImageComboBoxProperties::FindItemByPrefix(const String& APrefix, int AStart) {
  if (!FShowDescriptions || APrefix.empty()) return -1;
  if (!FTextIndexValid) BuildTextIndex();
  return FPrefixIndex.Find(AnsiLowerCase(APrefix), AStart);
}

void TcxCustomImageComboBoxProperties::GetDisplayOfValue(const Variant& AValue, String& ADescription,
                                                         int& AImageIndex) {
  const int I = FindItemByValue(AValue);
  if (I >= 0) {
    ADescription = FItems->Items(I)->Description();
    AImageIndex = FItems->Items(I)->ImageIndex();
  } else {
    ADescription = FDefaultDescription;
    AImageIndex = FDefaultImageIndex;
  }
  if (!FShowDescriptions) ADescription.clear();
}

String TcxCustomImageComboBoxProperties::DescriptionOfValue(const Variant& AValue) {
  const int I = FindItemByValue(AValue);
  return I >= 0 ? FItems->Items(I)->Description() : FDefaultDescription;
}

bool TcxCustomImageComboBoxProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  String D1, D2;
  int I1 = -1, I2 = -1;
  GetDisplayOfValue(AValue1, D1, I1);
  GetDisplayOfValue(AValue2, D2, I2);
  return D1 == D2 && (!FImages || I1 == I2);
}

void TcxCustomImageComboBoxProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  String D;
  int I = -1;
  GetDisplayOfValue(AEditValue, D, I);
  ADisplayValue = Variant(D);
}

void TcxCustomImageComboBoxProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomImageComboBoxProperties*>(Source);
  BeginUpdate();
  try {
    TcxCustomComboBoxProperties::Assign(Source);
    if (S) {
      SetDefaultDescription(S->FDefaultDescription);
      SetDefaultImageIndex(S->FDefaultImageIndex);
      SetImageAlign(S->FImageAlign);
      SetImages(S->FImages);
      FItems->Assign(S->FItems.get());
      SetLargeImages(S->FLargeImages);
      SetMultiLineText(S->FMultiLineText);
      SetShowDescriptions(S->FShowDescriptions);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxImageComboBoxProperties::PublishProperties(TPublisher<TcxImageComboBoxProperties>& P) {
  using T = TcxImageComboBoxProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("ButtonGlyph", [](const T& p) { return const_cast<T&>(p).ButtonGlyph(); }, &T::SetButtonGlyph)
      .StoredFunction([](const TObject* o) { return const_cast<T*>(static_cast<const T*>(o))->IsButtonGlyphStored(); });
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("DefaultDescription", &T::DefaultDescription, &T::SetDefaultDescription)
      .StoredFunction([](const TObject* O) { return !static_cast<const T*>(O)->DefaultDescription().empty(); });
  P.Property("DefaultImageIndex", &T::DefaultImageIndex, &T::SetDefaultImageIndex).Default(-1);
  P.Property("DropDownRows", &T::DropDownRows, &T::SetDropDownRows).Default(8);
  P.Property("ImageAlign", &T::ImageAlign, &T::SetImageAlign).Default(iaLeft);
  P.Property("Images", &T::Images, &T::SetImages);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediateDropDown", &T::ImmediateDropDown, &T::SetImmediateDropDown).Default(true);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("ImmediateUpdateText", &T::ImmediateUpdateText, &T::SetImmediateUpdateText).Default(false);
  P.Property("Items", &T::Items, &T::SetItems);
  P.Property("LargeImages", &T::LargeImages, &T::SetLargeImages);
  P.Property("MultiLineText", &T::MultiLineText, &T::SetMultiLineText).Default(false);
  P.Property("PopupAlignment", &T::PopupAlignment, &T::SetPopupAlignment).Default(taLeftJustify);
  P.Property("PostPopupValueOnTab", &T::PostPopupValueOnTab, &T::SetPostPopupValueOnTab).Default(false);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
  P.Property("Revertable", &T::Revertable, &T::SetRevertable).Default(false);
  P.Property("ShowDescriptions", &T::ShowDescriptions, &T::SetShowDescriptions).Default(true);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter);
  P.Field("OnButtonClick", &T::OnButtonClick);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnCloseQuery", &T::OnCloseQuery);
  P.Field("OnCloseUp", &T::OnCloseUp);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnInitPopup", &T::OnInitPopup);
  P.Field("OnPopup", &T::OnPopup);
  P.Field("OnValidate", &T::OnValidate);
}

// ---- Lookup data -------------------------------------------------------------------------------------------------

TcxCustomImageComboBoxProperties* TcxImageComboBoxLookupData::ImageProperties() {
  return dynamic_cast<TcxCustomImageComboBoxProperties*>(Properties());
}

String TcxImageComboBoxLookupData::GetItemText(int AIndex) {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P || AIndex < 0 || AIndex >= P->Items()->Count()) return String();
  return P->Items()->Items(AIndex)->Description();
}

int TcxImageComboBoxLookupData::GetItemCount() {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  return P ? P->Items()->Count() : 0;
}

int TcxImageComboBoxLookupData::FindItemIndex(const String& AText) {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  return P ? P->FindItemByText(AText) : -1;
}

int TcxImageComboBoxLookupData::FindPrefixItem(const String& APrefix, int AStart) {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  return P ? P->FindItemByPrefix(APrefix, AStart) : -1;
}

TcxCustomTextEditLookupData::TListFactory TcxImageComboBoxLookupData::GetListClass() { return &MakeImageComboListBox; }

void TcxImageComboBoxLookupData::GetDisplayTextOfKey(const Variant& AKey, String& AText) {
  const int I = VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
  AText = GetItemText(I);
}

void TcxImageComboBoxLookupData::SyncListWithText() {
  if (FOwner->IsSynchronizingDisplayValue()) return;
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P) return;
  // The list follows the edit value, not the text (descriptions may repeat or be hidden).
  const int I = P->FindItemByValue(FOwner->EditValue());
  if (I != FCurrentKey) SetKeyIndex(I);
}

TSize TcxImageComboBoxLookupData::GetListPreferredSize() {
  TSize S = TcxComboBoxLookupData::GetListPreferredSize();
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P || !FList) return S;
  if (P->MultiLineText()) {
    // Rows wrap inside the list: nothing scrolls sideways.
    if (FList->HandleAllocated()) SendMessage(FList->Handle(), LB_SETHORIZONTALEXTENT, 0, 0);
    S.cx = 0;
    return S;
  }
  TCustomImageList* Images = P->ListImages();
  int W = GetWidestItemWidth() - 4 + (Images ? Images->Width() + 8 : 4);
  if (GetItemCount() > P->DropDownRows()) W += GetSystemMetrics(SM_CXVSCROLL);
  S.cx = std::max(S.cx, W);
  return S;
}

// ---- List --------------------------------------------------------------------------------------------------------

TcxCustomImageComboBoxProperties* TcxImageComboBoxListBox::ImageProperties() const {
  TcxCustomComboBox* Combo = ComboBox();
  return Combo ? dynamic_cast<TcxCustomImageComboBoxProperties*>(Combo->ActiveProperties()) : nullptr;
}

int TcxImageComboBoxListBox::RowTextWidth(bool AWithScrollBar) const {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  TcxCustomComboBox* Combo = ComboBox();
  if (!P || !Combo) return 0;
  int W = Combo->Width() - 4;  // the popup's side extents
  if (AWithScrollBar) W -= GetSystemMetrics(SM_CXVSCROLL);
  W -= 2;
  if (TCustomImageList* Images = P->ListImages()) W -= Images->Width() + 4;
  return W;
}

void TcxImageComboBoxListBox::EnsureRowHeights() {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P) return;
  auto& Cache = P->MeasureCache;
  const String Key = ImageComboFontKey(Font());
  const int Count = P->Items()->Count();
  if (Cache.FontKey == Key && int(Cache.RowHeights.size()) == Count && Cache.TextWidth != -2) return;
  Cache.FontKey = Key;
  TCustomImageList* Images = P->ListImages();
  const int ImageH = Images ? Images->Height() + 2 : 0;
  TcxScreenCanvas& Canvas = GetContainerScreenCanvas();
  Canvas.SetFont(*Font());
  auto Measure = [&](int AWidth) {
    Cache.TextWidth = AWidth;
    Cache.RowHeights.assign(size_t(Count), 0);
    int Total = 0;
    for (int I = 0; I < Count; ++I) {
      RECT R{0, 0, std::max(1, AWidth), 0};
      DrawText(Canvas.Handle(), P->Items()->Items(I)->Description(), &R,
               DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
      const int H = std::max(ImageH, int(R.bottom - R.top) + 2);
      Cache.RowHeights[size_t(I)] = H;
      Total += H;
    }
    return Total;
  };
  const int Full = RowTextWidth(false);
  if (Full <= 0) {
    Cache.RowHeights.assign(size_t(Count), std::max(ImageH, Canvas.TextHeight("Wg") + 2));
    Cache.TextWidth = Full;
    return;
  }
  const int Total = Measure(Full);
  // Rows that do not fit the list's rows make a scroll bar: measured again without its width.
  int Shown = 0, Rows = 0;
  for (int I = 0; I < Count && Rows < P->DropDownRows(); ++I, ++Rows) Shown += Cache.RowHeights[size_t(I)];
  if (Count > P->DropDownRows() || Total > Shown) Measure(RowTextWidth(true));
}

int TcxImageComboBoxListBox::MeasureItemHeight(int AIndex) {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P) return TcxCustomComboBoxListBox::MeasureItemHeight(AIndex);
  TCustomImageList* Images = P->ListImages();
  const int ImageH = Images ? Images->Height() + 2 : 0;
  if (P->MultiLineText() && AIndex >= 0 && AIndex < P->Items()->Count()) {
    EnsureRowHeights();
    if (size_t(AIndex) < P->MeasureCache.RowHeights.size()) return P->MeasureCache.RowHeights[size_t(AIndex)];
  }
  return std::max(TcxCustomComboBoxListBox::MeasureItemHeight(-1), ImageH);
}

int TcxImageComboBoxListBox::GetItemsHeight(int ACount) {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P || !P->MultiLineText()) return ACount * MeasureItemHeight(-1);
  int H = 0;
  for (int I = 0; I < ACount; ++I) H += MeasureItemHeight(I);
  return H;
}

void TcxImageComboBoxListBox::AfterPrepare() {
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  SetItemHeight(MeasureItemHeight(-1));
  SetStyle(P && P->MultiLineText() ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

bool TcxImageComboBoxListBox::CustomDrawItem(TCanvas* ACanvas, int AIndex, const TRect& R, TOwnerDrawState AState) {
  if (OnDrawItem) return false;  // the list box's own handler takes over
  TcxCustomImageComboBoxProperties* P = ImageProperties();
  if (!P) return false;
  const bool Selected = AState.Contains(odSelected);
  ACanvas->Brush()->SetColor(Selected ? clHighlight : Color());
  ACanvas->FillRect(R);
  if (AIndex < 0 || AIndex >= P->Items()->Count()) return true;
  TcxImageComboBoxItem* Item = P->Items()->Items(AIndex);
  TRect Text = R;
  Text.left += 2;
  if (TCustomImageList* Images = P->ListImages()) {
    TRect Box = R;
    if (P->ImageAlign() == iaLeft) {
      Box.right = Box.left + Images->Width() + 4;
      Text.left = Box.right;
    } else {
      Box.left = Box.right - Images->Width() - 4;
      Text.right = Box.left;
    }
    if (Item->ImageIndex() >= 0 && Item->ImageIndex() < Images->Count())
      Images->Draw(ACanvas, Box.left + 1, (Box.top + Box.bottom - Images->Height()) / 2, Item->ImageIndex(),
                   Enabled());
  }
  ACanvas->Font()->Assign(Font());
  ACanvas->Font()->SetColor(Selected ? clHighlightText : Font()->Color());
  ACanvas->Brush()->SetStyle(bsClear);
  RECT T = RECT(Text);
  const UINT Flags = P->MultiLineText() ? DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX
                                        : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  DrawText(ACanvas->Handle(), Item->Description(), &T, Flags);
  ACanvas->Brush()->SetStyle(bsSolid);
  return true;
}

// ---- View ---------------------------------------------------------------------------------------------------------

void TcxImageComboBoxViewInfo::Offset(int DX, int DY) {
  TcxCustomComboBoxViewInfo::Offset(DX, DY);
  ImageRect = OffsetRectBy(ImageRect, DX, DY);
}

void TcxImageComboBoxViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  TcxCustomComboBoxViewInfo::PaintFrameAndBackground(ACanvas);
  if (!Images || ImageIndex < 0 || ImageIndex >= Images->Count() || RectIsEmpty(ImageRect)) return;
  std::unique_ptr<TcxRegion> Saved = ACanvas.GetClipRegion();
  ACanvas.IntersectClipRect(ImageRect);
  const int X = ImageRect.left, Y = (ImageRect.top + ImageRect.bottom - Images->Height()) / 2;
  Images->Draw(ACanvas.Canvas(), X, Y, ImageIndex, Enabled);
  ACanvas.SetClipRegion(Saved, roSet);
}

void TcxImageComboBoxViewData::EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue,
                                                    TcxCustomEditViewInfo* AViewInfo) {
  TcxCustomComboBoxViewData::EditValueToDrawValue(ACanvas, AEditValue, AViewInfo);
  auto* V = dynamic_cast<TcxImageComboBoxViewInfo*>(AViewInfo);
  auto* P = dynamic_cast<TcxCustomImageComboBoxProperties*>(Properties);
  if (!V || !P) return;
  String D;
  int I = -1;
  P->GetDisplayOfValue(AEditValue, D, I);
  V->ImageIndex = I;
  FValueImageIndex = I;
  FHasValueImage = true;
}

void TcxImageComboBoxViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                 TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                 const TPoint& P) {
  TcxCustomComboBoxViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = dynamic_cast<TcxImageComboBoxViewInfo*>(AViewInfo);
  auto* Props = dynamic_cast<TcxCustomImageComboBoxProperties*>(Properties);
  if (!V || !Props) return;
  V->Images = Props->Images();
  V->ImageAlign = Props->ImageAlign();
  V->ShowDescriptions = Props->ShowDescriptions();
  if (auto* Combo = dynamic_cast<TcxCustomImageComboBox*>(Edit)) V->ImageIndex = Combo->CurrentImageIndex();
  else if (FHasValueImage) V->ImageIndex = FValueImageIndex;
  TRect R = V->ClientRect;
  V->ImageRect = TRect{};
  if (TCustomImageList* Images = V->Images) {
    const int W = Images->Width(), H = Images->Height();
    const int Top = (R.top + R.bottom - H) / 2;
    if (!V->ShowDescriptions) {
      const int Left = (R.left + R.right - W) / 2;
      V->ImageRect = TRect{Left, Top, Left + W, Top + H};
    } else if (V->ImageAlign == iaRight) {
      V->ImageRect = TRect{R.right - 2 - W, Top, R.right - 2, Top + H};
      R.right = V->ImageRect.left - 2;
    } else {
      V->ImageRect = TRect{R.left + 2, Top, R.left + 2 + W, Top + H};
      R.left = R.left + W + 4;
    }
    TRect Clipped{};
    IntersectRects(Clipped, V->ImageRect, V->ClientRect);
    V->ImageRect = Clipped;
  }
  R = InflateRectBy(R, -2, -1);
  V->TextRect = R;
  if (!V->ShowDescriptions) V->Text.clear();
  // A standalone editor never paints its text as selected.
  if (!IsInplace) V->DrawSelectionBar = false;
}

void TcxImageComboBoxViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                              const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomComboBoxViewData::GetContentSize(ACanvas, AEditValue, ASize, AEditSizeProperties);
  auto* P = dynamic_cast<TcxCustomImageComboBoxProperties*>(Properties);
  TCustomImageList* Images = P ? P->Images() : nullptr;
  if (Images) {
    ASize.cy = std::max<int>(ASize.cy, Images->Height());
    ASize.cx += Images->Width() + 5;
  } else {
    ASize.cx += 1;
  }
}

// ---- The editor ------------------------------------------------------------------------------------------------

TcxCustomImageComboBox::TcxCustomImageComboBox(TComponent* AOwner) : TcxCustomComboBox(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

TcxCustomImageComboBox::TcxCustomImageComboBox(TComponent* AOwner, bool AIsInplace)
    : TcxCustomComboBox(AOwner, AIsInplace) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

int TcxCustomImageComboBox::CurrentImageIndex() {
  TcxCustomImageComboBoxProperties* P = ActiveProperties();
  int Item = ItemIndex();
  if (Item < 0 || Item >= P->Items()->Count()) Item = P->FindItemByValue(EditValue());
  if (Item >= 0 && Item < P->Items()->Count()) return P->Items()->Items(Item)->ImageIndex();
  return P->DefaultImageIndex();
}

void TcxCustomImageComboBox::KeyToEditValue(const Variant& AKey, Variant& AEditValue) {
  TcxCustomImageComboBoxProperties* P = ActiveProperties();
  const int I = VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
  AEditValue = I >= 0 && I < P->Items()->Count() ? P->Items()->Items(I)->Value() : Null();
}

void TcxCustomImageComboBox::PrepareValue(const Variant&, Variant& AEditValue, bool) {
  // The value comes from the list, never from the text.
  KeyToEditValue(LookupData() ? LookupData()->KeyAsVariant() : Variant(-1), AEditValue);
}

void TcxCustomImageComboBox::SynchronizeDisplayValue() {
  TcxObjectLinkScope Link(this);
  if (TcxCustomTextEditLookupData* L = LookupData()) {
    const int Before = L->CurrentKey();
    const int Item = ActiveProperties()->FindItemByValue(EditValue());
    if (Item != Before) L->SetKeyIndex(Item);
  }
  if (Link.Alive()) TcxCustomComboBox::SynchronizeDisplayValue();
}

void TcxCustomImageComboBox::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomComboBox::HandlePropertiesChanged(Sender);
  if (Link.Alive() && LookupData()) LookupData()->HandleItemsChanged();
}

TcxImageComboBox::TcxImageComboBox(TComponent* AOwner) : TcxCustomImageComboBox(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

TcxImageComboBox::TcxImageComboBox(TComponent* AOwner, bool AIsInplace) : TcxCustomImageComboBox(AOwner, AIsInplace) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxImageComboBox::PublishProperties(TPublisher<TcxImageComboBox>& P) {
  using T = TcxImageComboBox;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("EditValue", [](const T& E) { return const_cast<T&>(E).GetEditValue(); },
             [](T& E, Variant V) { E.SetEditValue(V); });
  P.Property("Properties", &T::Properties, &T::SetProperties);
  bx_ui_editorset::PublishDropDownControlTail(P);
}

// ---- Registration -----------------------------------------------------------------------------------------------

void cxImageComboBoxRegister() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxImageComboBoxProperties::StaticClass()) < 0)
    R->Register(TcxImageComboBoxProperties::StaticClass(), TranslateResourceText(cxSImageComboBoxRegistration));
}

void cxImageComboBoxUnregister() {
  GetEditPropertiesRegistry()->Unregister(TcxImageComboBoxProperties::StaticClass());
}

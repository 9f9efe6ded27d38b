#include "ui/foundation/cxStyles.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace {

void EnsureStylesRegistered() {
  static const bool Registered = [] {
    RegisterClass(TcxStyle::StaticClass());
    StartClassGroup(TControl::StaticClass());
    GroupDescendentsWith(TcxCustomStyle::StaticClass(), TControl::StaticClass());
    GroupDescendentsWith(TcxCustomStyleSheet::StaticClass(), TControl::StaticClass());
    GroupDescendentsWith(TcxStyleRepository::StaticClass(), TControl::StaticClass());
    return true;
  }();
  (void)Registered;
}

}  // namespace

// ---- TcxCustomStyle ----------------------------------------------------------------------------------

TcxCustomStyle::TcxCustomStyle(TComponent* AOwner) : TComponent(AOwner) { EnsureStylesRegistered(); }

TcxCustomStyle::~TcxCustomStyle() {
  BeforeDestruction();
  // Every slot that holds the style lets it go (each listener drops all of its slots at once).
  while (!FListeners.empty()) {
    TcxCustomStyles* Last = FListeners.back();
    Last->HandleStyleRemoved(this);
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), Last), FListeners.end());
  }
  SetRepository(nullptr);
}

void TcxCustomStyle::SetRepository(TcxStyleRepository* Value) {
  if (Value == FRepository) return;
  if (FRepository) FRepository->RemoveStyle(this);
  FRepository = Value;
  if (FRepository) FRepository->AddStyle(this);
}

void TcxCustomStyle::NotifyListeners() {
  for (size_t I = FListeners.size(); I-- > 0;)
    if (I < FListeners.size()) FListeners[I]->HandleStyleChanged(this);
}

void TcxCustomStyle::AddListener(TcxCustomStyles* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TcxCustomStyle::RemoveListener(TcxCustomStyles* AListener) {
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AListener), FListeners.end());
}

TComponent* TcxCustomStyle::GetParentComponent() const { return FRepository; }

void TcxCustomStyle::SetParentComponent(TComponent* Value) {
  if (auto* R = dynamic_cast<TcxStyleRepository*>(Value)) SetRepository(R);
}

// ---- TcxStyle ----------------------------------------------------------------------------------------

void TcxStyle::PublishProperties(TPublisher<TcxStyle>& P) {
  P.Property("AssignedValues", &TcxStyle::AssignedValues, &TcxStyle::SetAssignedValues).Stored(true);
  P.Property("Color", &TcxStyle::Color, &TcxStyle::SetColor).IntegerType("TColor").StoredFunction([](const TObject* O) {
    return static_cast<const TcxStyle*>(O)->AssignedValues().Contains(svColor);
  });
  P.Property("Bitmap", &TcxStyle::Bitmap, &TcxStyle::SetBitmap).StoredFunction([](const TObject* O) {
    return static_cast<const TcxStyle*>(O)->AssignedValues().Contains(svBitmap);
  });
  P.Property("Font", &TcxStyle::Font, &TcxStyle::SetFont).StoredFunction([](const TObject* O) {
    return static_cast<const TcxStyle*>(O)->AssignedValues().Contains(svFont);
  });
  P.Property("TextColor", &TcxStyle::TextColor, &TcxStyle::SetTextColor)
      .IntegerType("TColor")
      .StoredFunction([](const TObject* O) { return static_cast<const TcxStyle*>(O)->AssignedValues().Contains(svTextColor); });
}

TcxStyle::TcxStyle(TComponent* AOwner)
    : TcxCustomStyle(AOwner), FBitmap(std::make_unique<TBitmap>()), FFont(std::make_unique<TFont>()) {
  FBitmap->OnChange = TNotifyEvent(this, &TcxStyle::BitmapChanged);
  FFont->OnChange = TNotifyEvent(this, &TcxStyle::FontChanged);
}

TcxStyle::~TcxStyle() {
  FBitmap->OnChange = TNotifyEvent();
  FFont->OnChange = TNotifyEvent();
}

void TcxStyle::SetAssignedValues(TcxStyleValues Value) {
  if (Value == FAssignedValues) return;
  FAssignedValues = Value;
  NotifyListeners();
}

void TcxStyle::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  if (Value == clDefault) FAssignedValues.Exclude(svColor);
  else FAssignedValues.Include(svColor);
  NotifyListeners();
}

void TcxStyle::SetTextColor(TColor Value) {
  if (Value == FTextColor) return;
  FTextColor = Value;
  if (Value == clDefault) FAssignedValues.Exclude(svTextColor);
  else FAssignedValues.Include(svTextColor);
  NotifyListeners();
}

void TcxStyle::BitmapChanged(TObject*) {
  if (FBitmap->Empty()) FAssignedValues.Exclude(svBitmap);
  else FAssignedValues.Include(svBitmap);
  NotifyListeners();
}

void TcxStyle::FontChanged(TObject*) {
  FAssignedValues.Include(svFont);
  NotifyListeners();
}

void TcxStyle::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxStyle*>(Source)) {
    SetBitmap(S->Bitmap());
    SetColor(S->Color());
    SetFont(S->Font());
    SetTextColor(S->TextColor());
    SetAssignedValues(S->AssignedValues());
    return;
  }
  TcxCustomStyle::Assign(Source);
}

void TcxStyle::ResetValues() {
  FAssignedValues = {};
  FBitmap->OnChange = TNotifyEvent();
  FBitmap->Assign(nullptr);
  FBitmap->OnChange = TNotifyEvent(this, &TcxStyle::BitmapChanged);
  FColor = FTextColor = clDefault;
  NotifyListeners();
}

// ---- TcxCustomStyles -------------------------------------------------------------------------------------

TcxCustomStyles::TcxCustomStyles(TPersistent* AOwner) : TcxInterfacedPersistent(AOwner) {}

TcxCustomStyles::~TcxCustomStyles() {
  FDestroying = true;
  ClearSlots();
  SetStyleSheet(nullptr);
}

bool TcxCustomStyles::FindSlot(int AIndex, int& APosition) const {
  int L = 0, H = int(FSlots.size()) - 1;
  while (L <= H) {
    const int M = (L + H) / 2;
    if (FSlots[size_t(M)].SlotIndex == AIndex) {
      APosition = M;
      return true;
    }
    if (FSlots[size_t(M)].SlotIndex < AIndex) L = M + 1;
    else H = M - 1;
  }
  APosition = L;
  return false;
}

TcxCustomStyle* TcxCustomStyles::GetSlotStyle(int AIndex) const {
  int P;
  if (FindSlot(AIndex, P) && FSlots[size_t(P)].SlotStyle) return FSlots[size_t(P)].SlotStyle;
  if (!FStyleSheet) return nullptr;
  // Styles inherited from a sheet are never written as the owner's own values.
  if (auto* Owner = dynamic_cast<TComponent*>(GetOwner()); Owner && Owner->ComponentState().Contains(csWriting))
    return nullptr;
  return FStyleSheet->Styles()->GetSlotStyle(AIndex);
}

bool TcxCustomStyles::HoldsStyle(const TcxCustomStyle* AStyle) const {
  return std::any_of(FSlots.begin(), FSlots.end(), [&](const TcxCustomStylesItem& I) { return I.SlotStyle == AStyle; });
}

void TcxCustomStyles::SetSlotStyle(int AIndex, TcxCustomStyle* AStyle) {
  // An inherited form: the style of the same name in the form that descends from the style's.
  if (AStyle && !AStyle->Name().empty()) {
    TPersistent* Top = this;
    while (TPersistent* Next = GetPersistentOwner(Top)) Top = Next;
    auto* TopComponent = dynamic_cast<TComponent*>(Top);
    TComponent* StyleOwner = AStyle->Owner();
    if (TopComponent && StyleOwner && TopComponent != StyleOwner &&
        TopComponent->InheritsFrom(StyleOwner->ClassType()))
      if (auto* Same = dynamic_cast<TcxCustomStyle*>(TopComponent->FindComponent(AStyle->Name()))) AStyle = Same;
  }
  if (AStyle == GetSlotStyle(AIndex)) return;
  int P;
  if (FindSlot(AIndex, P)) {
    TcxCustomStyle* Old = FSlots[size_t(P)].SlotStyle;
    if (AStyle) {
      FSlots[size_t(P)].SlotStyle = AStyle;
      AStyle->AddListener(this);
    } else {
      FSlots.erase(FSlots.begin() + P);
    }
    // Still a listener while another slot holds the old style.
    if (Old && !HoldsStyle(Old)) Old->RemoveListener(this);
    DoChanged(AIndex);
  } else if (AStyle) {
    FSlots.insert(FSlots.begin() + P, TcxCustomStylesItem{AIndex, AStyle});
    AStyle->AddListener(this);
    DoChanged(AIndex);
  }
}

void TcxCustomStyles::DeleteSlot(int APosition) {
  const TcxCustomStylesItem Item = FSlots[size_t(APosition)];
  FSlots.erase(FSlots.begin() + APosition);
  if (Item.SlotStyle && !HoldsStyle(Item.SlotStyle)) Item.SlotStyle->RemoveListener(this);
  DoChanged(Item.SlotIndex);
}

void TcxCustomStyles::ClearSlots() {
  while (!FSlots.empty()) DeleteSlot(int(FSlots.size()) - 1);
}

void TcxCustomStyles::HandleStyleChanged(TcxCustomStyle* AStyle) {
  const std::vector<TcxCustomStylesItem> Slots = FSlots;
  for (const TcxCustomStylesItem& I : Slots)
    if (I.SlotStyle == AStyle) DoChanged(I.SlotIndex);
}

void TcxCustomStyles::HandleStyleRemoved(TcxCustomStyle* AStyle) {
  for (int P = int(FSlots.size()) - 1; P >= 0; --P)
    if (P < int(FSlots.size()) && FSlots[size_t(P)].SlotStyle == AStyle) DeleteSlot(P);
}

void TcxCustomStyles::DoChanged(int AIndex) {
  if (FDestroying) return;
  StyleSlotChanged(AIndex);
  if (FOwnerStyleSheet) FOwnerStyleSheet->DoStyleChanged(AIndex);
}

void TcxCustomStyles::CollectSheetIndexes(TcxCustomStyleSheet* ASheet, std::vector<int>& AIndexes) const {
  // A chain that comes back to a sheet already visited stops there.
  std::vector<TcxCustomStyleSheet*> Visited;
  for (TcxCustomStyleSheet* S = ASheet; S && std::find(Visited.begin(), Visited.end(), S) == Visited.end();
       S = S->Styles()->StyleSheet()) {
    Visited.push_back(S);
    for (int P = 0; P < S->Styles()->SlotCount(); ++P) {
      const int Index = S->Styles()->Slots(P).SlotIndex;
      if (std::find(AIndexes.begin(), AIndexes.end(), Index) == AIndexes.end()) AIndexes.push_back(Index);
    }
  }
}

bool TcxCustomStyles::CanUseStyleSheet(TcxCustomStyleSheet* ASheet) const {
  if (!ASheet) return true;
  if (ASheet == FOwnerStyleSheet || ASheet->GetStylesClass() != ClassType()) return false;
  if (FOwnerStyleSheet) {
    std::vector<TcxCustomStyleSheet*> Visited;
    for (TcxCustomStyleSheet* S = ASheet; S && std::find(Visited.begin(), Visited.end(), S) == Visited.end();
         S = S->Styles()->StyleSheet()) {
      if (S == FOwnerStyleSheet) return false;
      Visited.push_back(S);
    }
  }
  return true;
}

void TcxCustomStyles::SetStyleSheet(TcxCustomStyleSheet* Value) {
  if (Value == FStyleSheet || !CanUseStyleSheet(Value)) return;
  std::vector<int> Indexes;
  if (FStyleSheet) {
    FStyleSheet->RemoveUser(this);
    if (!FDestroying) CollectSheetIndexes(FStyleSheet, Indexes);
  }
  FStyleSheet = Value;
  if (FStyleSheet) {
    FStyleSheet->AddUser(this);
    CollectSheetIndexes(FStyleSheet, Indexes);
  }
  for (int Index : Indexes) DoChanged(Index);
}

void TcxCustomStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomStyles*>(Source)) {
    SetStyleSheet(S->StyleSheet());
    return;
  }
  TcxInterfacedPersistent::Assign(Source);
}

// ---- TcxStyles ---------------------------------------------------------------------------------------------

TcxStyleValues TcxStyles::FillViewParamsFromStyle(TcxStyle* AStyle, TcxStyleValues AValues, TcxViewParams& AParams) {
  if (!AStyle || AStyle->IsDestroying() || AValues == cxAllStyleValues) return AValues;
  const TcxStyleValues Has = AStyle->AssignedValues();
  if (Has.Contains(svColor) && !AValues.Contains(svColor)) {
    AParams.Color = AStyle->Color();
    AValues.Include(svColor);
  }
  if (AStyle->Font() && Has.Contains(svFont) && !AValues.Contains(svFont)) {
    AParams.Font = AStyle->Font();
    AValues.Include(svFont);
  }
  if (Has.Contains(svTextColor) && !AValues.Contains(svTextColor)) {
    AParams.TextColor = AStyle->TextColor();
    AValues.Include(svTextColor);
  }
  if (Has.Contains(svBitmap) && !AValues.Contains(svBitmap)) {
    AParams.Bitmap = AStyle->Bitmap();
    AValues.Include(svBitmap);
  }
  return AValues;
}

void TcxStyles::ResolveViewParams(int AIndex, TObject* AData, TcxStyle* AStyle, TcxViewParams& AParams) {
  AParams = TcxViewParams{nullptr, clDefault, nullptr, clDefault};
  TcxStyleValues Values = FillViewParamsFromStyle(AStyle, {}, AParams);
  Values = FillViewParamsFromStyle(GetIndexedStyle(AIndex), Values, AParams);
  if (!FUseBitmaps) {
    AParams.Bitmap = nullptr;
    Values.Include(svBitmap);
  }
  if (Values == cxAllStyleValues) return;
  TcxViewParams Defaults{nullptr, clDefault, nullptr, clDefault};
  GetDefaultStyleValues(AIndex, AData, Defaults);
  if (!Values.Contains(svBitmap)) AParams.Bitmap = Defaults.Bitmap;
  if (!Values.Contains(svColor)) AParams.Color = Defaults.Color;
  if (!Values.Contains(svFont)) AParams.Font = Defaults.Font;
  if (!Values.Contains(svTextColor)) AParams.TextColor = Defaults.TextColor;
}

void TcxStyles::GetDefaultStyleValues(int AIndex, TObject*, TcxViewParams& AParams) {
  AParams.Bitmap = nullptr;
  FMaxDefaultIndex = std::max(FMaxDefaultIndex, AIndex);
}

bool TcxStyles::UsesDefaultFont(int AIndex) {
  TcxStyle* S = GetIndexedStyle(AIndex);
  return !S || !S->AssignedValues().Contains(svFont);
}

void TcxStyles::NotifyFontChanged(TObject*, TFont* AFont) {
  for (int I = 0; I <= FMaxDefaultIndex; ++I) {
    if (!UsesDefaultFont(I)) continue;
    TcxViewParams Defaults{nullptr, clDefault, nullptr, clDefault};
    GetDefaultStyleValues(I, nullptr, Defaults);
    if (Defaults.Font == AFont) DoChanged(I);
  }
}

// ---- TcxCustomStyleSheet -----------------------------------------------------------------------------------

TcxCustomStyleSheet::TcxCustomStyleSheet(TComponent* AOwner) : TcxComponent(AOwner) {
  EnsureStylesRegistered();
  FBuiltIn = ComponentState().Contains(csDesigning);
}

TcxCustomStyleSheet::~TcxCustomStyleSheet() {
  BeforeDestruction();
  while (!FUsers.empty()) FUsers.back()->SetStyleSheet(nullptr);
  SetRepository(nullptr);
  FStyles.reset();
}

TcxCustomStyles* TcxCustomStyleSheet::Styles() {
  if (!FStyles) {
    FStyles.reset(static_cast<TcxCustomStyles*>(GetStylesClass()->CreateInstance(this)));
    FStyles->SetOwnerStyleSheet(this);
  }
  return FStyles.get();
}

void TcxCustomStyleSheet::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = AnsiUpperCase(Value) == AnsiUpperCase(Name()) ? String() : Value;
}

void TcxCustomStyleSheet::SetRepository(TcxStyleRepository* Value) {
  if (Value == FRepository) return;
  if (FRepository) FRepository->RemoveStyleSheet(this);
  FRepository = Value;
  if (FRepository) FRepository->AddStyleSheet(this);
}

void TcxCustomStyleSheet::AddUser(TcxCustomStyles* AStyles) {
  if (std::find(FUsers.begin(), FUsers.end(), AStyles) == FUsers.end()) FUsers.push_back(AStyles);
}

void TcxCustomStyleSheet::RemoveUser(TcxCustomStyles* AStyles) {
  FUsers.erase(std::remove(FUsers.begin(), FUsers.end(), AStyles), FUsers.end());
}

void TcxCustomStyleSheet::DoStyleChanged(int AIndex) {
  for (TcxCustomStyles* User : std::vector<TcxCustomStyles*>(FUsers)) User->DoChanged(AIndex);
  RefreshFakeLinks();
}

void TcxCustomStyleSheet::CollectLinkedComponents(std::vector<TComponent*>& List) {
  TcxComponent::CollectLinkedComponents(List);
  for (int P = 0; P < Styles()->SlotCount(); ++P) {
    TcxCustomStyle* S = Styles()->Slots(P).SlotStyle;
    TComponent* O = S ? S->Owner() : nullptr;
    if (O && O != Owner() && std::find(List.begin(), List.end(), O) == List.end()) List.push_back(O);
  }
}

void TcxCustomStyleSheet::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomStyleSheet*>(Source)) {
    SetCaption(S->Caption());
    Styles()->Assign(S->Styles());
    return;
  }
  TcxComponent::Assign(Source);
}

void TcxCustomStyleSheet::DefineProperties(TFiler* Filer) {
  TcxComponent::DefineProperties(Filer);
  Filer->DefineProperty(
      "BuiltIn", [this](TReader* R) { FBuiltIn = R->ReadBoolean(); },
      [this](TWriter* W) { W->WriteBoolean(FBuiltIn); }, FBuiltIn);
}

TComponent* TcxCustomStyleSheet::GetParentComponent() const { return FRepository; }

void TcxCustomStyleSheet::SetParentComponent(TComponent* Value) {
  if (auto* R = dynamic_cast<TcxStyleRepository*>(Value)) SetRepository(R);
}

// ---- TcxStyleRepository ---------------------------------------------------------------------------------------

TcxStyleRepository::TcxStyleRepository(TComponent* AOwner) : TComponent(AOwner) { EnsureStylesRegistered(); }

TcxStyleRepository::~TcxStyleRepository() {
  BeforeDestruction();
  while (!FStyles.empty()) delete FStyles.back();
  while (!FStyleSheets.empty()) delete FStyleSheets.back();
}

void TcxStyleRepository::AddStyle(TcxCustomStyle* AStyle) {
  if (std::find(FStyles.begin(), FStyles.end(), AStyle) == FStyles.end()) FStyles.push_back(AStyle);
}

void TcxStyleRepository::RemoveStyle(TcxCustomStyle* AStyle) {
  FStyles.erase(std::remove(FStyles.begin(), FStyles.end(), AStyle), FStyles.end());
}

void TcxStyleRepository::AddStyleSheet(TcxCustomStyleSheet* ASheet) {
  if (std::find(FStyleSheets.begin(), FStyleSheets.end(), ASheet) == FStyleSheets.end())
    FStyleSheets.push_back(ASheet);
}

void TcxStyleRepository::RemoveStyleSheet(TcxCustomStyleSheet* ASheet) {
  FStyleSheets.erase(std::remove(FStyleSheets.begin(), FStyleSheets.end(), ASheet), FStyleSheets.end());
}

TcxCustomStyle* TcxStyleRepository::NewStyle(TClass AStyleClass) { return NewStyleOwned(AStyleClass, this); }

TcxCustomStyle* TcxStyleRepository::NewStyleOwned(TClass AStyleClass, TComponent* AOwner) {
  auto* S = static_cast<TcxCustomStyle*>(AStyleClass->CreateInstance(AOwner));
  S->SetRepository(this);
  return S;
}

TcxCustomStyleSheet* TcxStyleRepository::NewStyleSheet(TClass ASheetClass) {
  return NewStyleSheetOwned(ASheetClass, this);
}

TcxCustomStyleSheet* TcxStyleRepository::NewStyleSheetOwned(TClass ASheetClass, TComponent* AOwner) {
  auto* S = static_cast<TcxCustomStyleSheet*>(ASheetClass->CreateInstance(AOwner));
  S->SetRepository(this);
  return S;
}

void TcxStyleRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TcxCustomStyle* S : std::vector<TcxCustomStyle*>(FStyles))
    if (S->Owner() == Root) Proc(S);
  for (TcxCustomStyleSheet* S : std::vector<TcxCustomStyleSheet*>(FStyleSheets))
    if (S->Owner() == Root) Proc(S);
}

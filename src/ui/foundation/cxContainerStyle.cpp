// TcxContainerStyle, TcxContainerStyles and TcxStyleController.

#include <algorithm>

#include "ui/foundation/cxContainer.h"

namespace {

TcxStyleController* GGlobalStyleController = nullptr;

const char* const kValueNames[cxContainerStyleValueCount] = {
    "BorderColor", "BorderStyle", "Color", "Edges", "Font", "HotTrack", "Shadow", "TextColor", "TextStyle",
    "TransparentBorder"};

// The look-and-feel kind's border style.
TcxContainerBorderStyle BorderStyleOfKind(TcxLookAndFeelKind AKind) {
  switch (AKind) {
    case lfFlat: return cbsFlat;
    case lfStandard: return cbs3D;
    case lfUltraFlat: return cbsUltraFlat;
    default: return cbsOffice11;
  }
}

// The border style of a focused or hot state for the base style's one.
TcxContainerBorderStyle ActiveBorderStyle(TcxContainerBorderStyle B) {
  switch (B) {
    case cbsNone: return cbsFlat;
    case cbsSingle: return cbsThick;
    case cbsFlat: return cbs3D;
    default: return B;
  }
}

}  // namespace

TcxStyleController* GetGlobalStyleController() { return GGlobalStyleController; }
void SetGlobalStyleController(TcxStyleController* AController) { GGlobalStyleController = AController; }

// ---- TcxContainerStyle -----------------------------------------------------------------------------------

void TcxContainerStyle::PublishProperties(TPublisher<TcxContainerStyle>& P) {
  using S = TcxContainerStyle;
  auto Stored = [](int V, const char* N) {
    return [V, N](const TObject* O) { return const_cast<S*>(static_cast<const S*>(O))->IsValueStored(V, N); };
  };
  P.Property("BorderColor", &S::BorderColor, &S::SetBorderColor)
      .IntegerType("TColor")
      .StoredFunction(Stored(csvBorderColor, "BorderColor"));
  P.Property("BorderStyle", &S::BorderStyle, &S::SetBorderStyle).StoredFunction(Stored(csvBorderStyle, "BorderStyle"));
  P.Property("Color", &S::Color, &S::SetColor).IntegerType("TColor").StoredFunction(Stored(csvColor, "Color"));
  P.Property("Edges", &S::Edges, &S::SetEdges).StoredFunction(Stored(csvEdges, "Edges"));
  P.Property("Font", &S::Font, &S::SetFont).StoredFunction(Stored(csvFont, "Font"));
  P.Property("HotTrack", &S::HotTrack, &S::SetHotTrack).StoredFunction(Stored(csvHotTrack, "HotTrack"));
  P.Property("LookAndFeel", &S::LookAndFeel, &S::SetLookAndFeel).StoredFunction([](const TObject* O) {
    auto* Style = const_cast<S*>(static_cast<const S*>(O));
    return !Style->ParentStyle() && !Style->LookAndFeel()->GetAssignedValues().Empty();
  });
  P.Property("Shadow", &S::Shadow, &S::SetShadow).StoredFunction(Stored(csvShadow, "Shadow"));
  P.Property("StyleController", &S::StyleController, &S::SetStyleController).StoredFunction([](const TObject* O) {
    auto* Style = const_cast<S*>(static_cast<const S*>(O));
    return !Style->ParentStyle() && Style->StyleController() != nullptr;
  });
  P.Property("TextColor", &S::TextColor, &S::SetTextColor)
      .IntegerType("TColor")
      .StoredFunction(Stored(csvTextColor, "TextColor"));
  P.Property("TextStyle", &S::TextStyle, &S::SetTextStyle).StoredFunction(Stored(csvTextStyle, "TextStyle"));
  P.Property("TransparentBorder", &S::TransparentBorder, &S::SetTransparentBorder)
      .StoredFunction(Stored(csvTransparentBorder, "TransparentBorder"));
}

TcxContainerStyle::TcxContainerStyle(TPersistent* AOwner, bool ADirectAccess, TcxContainerStyle* AParentStyle,
                                     int AState)
    : FOwner(AOwner), FParentStyle(AParentStyle), FState(AState), FDirectAccess(ADirectAccess) {
  FEffectiveFont = std::make_unique<TFont>();
  if (FParentStyle) return;
  FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxContainerStyle::LookAndFeelChanged);
  if (FDirectAccess) return;
  FFont = std::make_unique<TFont>();
  FFont->OnChange = TNotifyEvent(this, &TcxContainerStyle::FontChanged);
  SetStyleController(nullptr);  // the default controller
}

TcxContainerStyle::~TcxContainerStyle() {
  FDestroying = true;
  if (!FParentStyle && FStyleController) FStyleController->RemoveStyleListener(this);
  FStyleController = nullptr;
  if (FFont) FFont->OnChange = TNotifyEvent();
  if (FLookAndFeel) FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)();
}

TcxContainer* TcxContainerStyle::Container() const { return dynamic_cast<TcxContainer*>(FOwner); }

void TcxContainerStyle::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Changed(); }

TcxContainerStyleValues TcxContainerStyle::GetBaseOnlyValues() {
  return {csvEdges, csvFont, csvHotTrack, csvShadow, csvTransparentBorder};
}

String TcxContainerStyle::GetStyleValueName(TcxContainerStyleValue AValue) {
  return AValue >= 0 && AValue < cxContainerStyleValueCount ? String(kValueNames[AValue]) : String();
}

TcxContainerStyle* TcxContainerStyle::AssigningStyle(TcxContainerStyleValue AValue) {
  TcxContainerStyle* S = GetBaseOnlyValues().Contains(AValue) ? BaseStyle() : this;
  // Controllers refuse chains that come back to a style; the depth bound only guards the walk.
  for (int Depth = 0; S && Depth < 64; ++Depth) {
    if (S->FAssignedValues.Contains(AValue)) return S;
    TcxStyleController* C = S->BaseStyle()->FStyleController;
    if (!C || C->IsDestroying()) return nullptr;
    S = C->Styles(S->FState);
  }
  return nullptr;
}

bool TcxContainerStyle::IsValueAssigned(TcxContainerStyleValue AValue) { return AssigningStyle(AValue) != nullptr; }

TcxContainerStyleValues TcxContainerStyle::AssignedValues() const {
  if (FDirectAccess) {
    TcxContainerStyleValues All;
    for (int V = 0; V < cxContainerStyleValueCount; ++V) All.Include(V);
    return All;
  }
  return FAssignedValues;
}

void TcxContainerStyle::SetAssignedValues(TcxContainerStyleValues Value) {
  if (Value == FAssignedValues) return;
  FAssignedValues = Value;
  if (!FParentStyle) RefreshBaseFont();
  Changed();
}

template <class T>
void TcxContainerStyle::WriteValue(TcxContainerStyleValue AValue, T TcxContainerStyle::*AField, T Value) {
  TcxContainerStyle* S = GetBaseOnlyValues().Contains(AValue) ? BaseStyle() : this;
  if (S->FAssignedValues.Contains(AValue) && S->*AField == Value) return;
  S->*AField = Value;
  S->FAssignedValues.Include(AValue);
  S->Changed();
}

// ---- Reading --------------------------------------------------------------------------------------------------

TColor TcxContainerStyle::DefaultBorderColor() {
  switch (FState) {
    case csNormalStyle: return clWindowFrame;
    case csDisabledStyle: return clBtnShadow;
    default: return BaseStyle()->BorderColor();
  }
}

TColor TcxContainerStyle::BorderColor() {
  if (FDirectAccess) return clDefault;
  if (TcxContainerStyle* S = AssigningStyle(csvBorderColor)) return S->FBorderColor;
  return DefaultBorderColor();
}

TcxContainerBorderStyle TcxContainerStyle::GetDefaultBorderStyle() {
  if (!FParentStyle) return BorderStyleOfKind(LookAndFeel()->GetKind());
  TcxContainerStyle* Base = BaseStyle();
  const TcxContainerBorderStyle B = Base->BorderStyle();
  if ((FState == csFocusedStyle || FState == csHotStyle) && Base->HotTrack()) return ActiveBorderStyle(B);
  return B;
}

TcxContainerBorderStyle TcxContainerStyle::BorderStyle() {
  if (FDirectAccess) return FAssignedValues.Contains(csvBorderStyle) ? FBorderStyle : GetDefaultBorderStyle();
  if (TcxContainerStyle* S = AssigningStyle(csvBorderStyle)) return S->FBorderStyle;
  return GetDefaultBorderStyle();
}

TColor TcxContainerStyle::DefaultColor() {
  TcxContainer* C = BaseStyle()->Container();
  const bool WindowColour = C && !C->UsesParentColorByDefault();
  if (!FParentStyle) return WindowColour ? clWindow : clBtnFace;
  if (FState == csDisabledStyle && WindowColour) return clBtnFace;
  return BaseStyle()->Color();
}

TColor TcxContainerStyle::Color() {
  if (FDirectAccess) return FColor;
  if (!FParentStyle)
    if (TcxContainer* C = Container(); C && C->ParentColor() && C->Parent()) return C->Parent()->Color();
  if (TcxContainerStyle* S = AssigningStyle(csvColor)) return S->FColor;
  return DefaultColor();
}

TColor TcxContainerStyle::GetVisibleColor() {
  if (FDirectAccess) return FColor;
  if (TcxContainerStyle* S = AssigningStyle(csvColor)) return S->FColor;
  if (!FParentStyle)
    if (TcxContainer* C = Container(); C && !C->IsInplace() && C->ParentColor() && C->Parent())
      return C->Parent()->Color();
  return DefaultColor();
}

TcxBorders TcxContainerStyle::Edges() {
  if (FDirectAccess) return {};
  if (TcxContainerStyle* S = AssigningStyle(csvEdges)) return S->FEdges;
  return BaseStyle()->DefaultEdges();
}

TFont* TcxContainerStyle::Font() {
  if (FDirectAccess) return FFontReference;
  return BaseStyle()->FFont.get();
}

bool TcxContainerStyle::HotTrack() {
  if (FDirectAccess) return FAssignedValues.Contains(csvHotTrack) ? FHotTrack : DefaultHotTrack();
  if (TcxContainerStyle* S = AssigningStyle(csvHotTrack)) return S->FHotTrack;
  return BaseStyle()->DefaultHotTrack();
}

bool TcxContainerStyle::Shadow() {
  if (FDirectAccess) return false;
  if (TcxContainerStyle* S = AssigningStyle(csvShadow)) return S->FShadow;
  return BaseStyle()->DefaultShadow();
}

bool TcxContainerStyle::TransparentBorder() {
  if (FDirectAccess) return true;
  if (TcxContainerStyle* S = AssigningStyle(csvTransparentBorder)) return S->FTransparentBorder;
  return BaseStyle()->DefaultTransparentBorder();
}

TColor TcxContainerStyle::DefaultTextColor() {
  if (!FParentStyle) return Font() ? Font()->Color() : clWindowText;
  if (FState == csDisabledStyle) return clBtnShadow;
  return BaseStyle()->TextColor();
}

TColor TcxContainerStyle::TextColor() {
  if (FDirectAccess) return FTextColor;
  if (TcxContainerStyle* S = AssigningStyle(csvTextColor)) return S->FTextColor;
  return DefaultTextColor();
}

TFontStyles TcxContainerStyle::DefaultTextStyle() {
  if (!FParentStyle) return Font() ? Font()->Style() : TFontStyles{};
  return BaseStyle()->TextStyle();
}

TFontStyles TcxContainerStyle::TextStyle() {
  if (FDirectAccess) return FFontReference ? FFontReference->Style() : TFontStyles{};
  if (TcxContainerStyle* S = AssigningStyle(csvTextStyle)) return S->FTextStyle;
  return DefaultTextStyle();
}

TcxLookAndFeel* TcxContainerStyle::LookAndFeel() { return BaseStyle()->FLookAndFeel.get(); }

TFont* TcxContainerStyle::GetEffectiveFont() {
  if (TFont* F = Font()) FEffectiveFont->Assign(F);
  FEffectiveFont->SetColor(TextColor());
  FEffectiveFont->SetStyle(TextStyle());
  return FEffectiveFont.get();
}

// ---- Writing ---------------------------------------------------------------------------------------------------

void TcxContainerStyle::SetBorderColor(TColor Value) { WriteValue(csvBorderColor, &TcxContainerStyle::FBorderColor, Value); }
void TcxContainerStyle::SetBorderStyle(TcxContainerBorderStyle Value) {
  WriteValue(csvBorderStyle, &TcxContainerStyle::FBorderStyle, Value);
}
void TcxContainerStyle::SetColor(TColor Value) { WriteValue(csvColor, &TcxContainerStyle::FColor, Value); }
void TcxContainerStyle::SetEdges(TcxBorders Value) { WriteValue(csvEdges, &TcxContainerStyle::FEdges, Value); }
void TcxContainerStyle::SetHotTrack(bool Value) { WriteValue(csvHotTrack, &TcxContainerStyle::FHotTrack, Value); }
void TcxContainerStyle::SetShadow(bool Value) { WriteValue(csvShadow, &TcxContainerStyle::FShadow, Value); }
void TcxContainerStyle::SetTransparentBorder(bool Value) {
  WriteValue(csvTransparentBorder, &TcxContainerStyle::FTransparentBorder, Value);
}

void TcxContainerStyle::SetTextColor(TColor Value) {
  if (FDirectAccess) {
    FTextColor = Value;
    FAssignedValues.Include(csvTextColor);
    return;
  }
  if (FAssignedValues.Contains(csvTextColor) && Value == TextColor()) return;
  FTextColor = Value;
  FAssignedValues.Include(csvTextColor);
  Changed();
}

void TcxContainerStyle::SetTextStyle(TFontStyles Value) {
  if (FDirectAccess) {
    FTextStyle = Value;
    FAssignedValues.Include(csvTextStyle);
    return;
  }
  if (FAssignedValues.Contains(csvTextStyle) && Value == TextStyle()) return;
  FTextStyle = Value;
  FAssignedValues.Include(csvTextStyle);
  Changed();
}

void TcxContainerStyle::SetFont(TFont* Value) {
  if (FDirectAccess) {
    FFontReference = Value;
    return;
  }
  TcxContainerStyle* Base = BaseStyle();
  if (Value) Base->FFont->Assign(Value);  // marks Font assigned through FontChanged
  Base->FAssignedValues.Include(csvFont);
}

void TcxContainerStyle::SetLookAndFeel(TcxLookAndFeel* Value) { LookAndFeel()->Assign(Value); }

void TcxContainerStyle::FontChanged(TObject*) {
  if (FFontUpdateLock > 0) return;
  FAssignedValues.Include(csvFont);
  Changed();
}

void TcxContainerStyle::RefreshBaseFont() {
  if (FDirectAccess || FParentStyle || !FFont || FAssignedValues.Contains(csvFont)) return;
  ++FFontUpdateLock;
  try {
    TcxContainerStyle* Assigning = nullptr;
    if (TcxStyleController* C = FStyleController; C && !C->IsDestroying()) Assigning = C->Style()->AssigningStyle(csvFont);
    if (Assigning) {
      FFont->Assign(Assigning->Font());
    } else if (TcxContainer* Owner = Container(); !Owner || !Owner->ParentFont()) {
      TFont Default;
      FFont->Assign(&Default);
    }
  } catch (...) {
    --FFontUpdateLock;
    throw;
  }
  --FFontUpdateLock;
}

void TcxContainerStyle::Changed() {
  FModified = true;
  if (FUpdateCount > 0) return;
  FModified = false;
  if (!FDestroying && !FDirectAccess) OnChanged(this);
}

void TcxContainerStyle::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FModified) Changed();
}

void TcxContainerStyle::StyleControllerChanged() {
  RefreshBaseFont();
  Changed();
}

void TcxContainerStyle::ControllerRemoved(TcxStyleController* AController) {
  if (BaseStyle()->FStyleController == AController) BaseStyle()->FStyleController = nullptr;
}

TcxStyleController* TcxContainerStyle::GetDefaultStyleController() { return GetGlobalStyleController(); }

TcxStyleController* TcxContainerStyle::StyleController() {
  TcxStyleController* C = BaseStyle()->FStyleController;
  return C == GetDefaultStyleController() ? nullptr : C;
}

void TcxContainerStyle::SetStyleController(TcxStyleController* Value) {
  TcxContainerStyle* Base = BaseStyle();
  if (Base != this) {
    Base->SetStyleController(Value);
    return;
  }
  if (FDirectAccess) return;
  TcxStyleController* Default = GetDefaultStyleController();
  if (Default && FOwner == Default) return;  // the default controller's own styles have none
  if (!Value) Value = Default;
  // A chain that leads back to this style is refused.
  int Depth = 0;
  for (TcxStyleController* C = Value; C && Depth < 64; C = C->Style()->ActiveStyleController(), ++Depth)
    if (C->Style() == this) return;
  if (Value == FStyleController) return;
  if (FStyleController) FStyleController->RemoveStyleListener(this);
  FStyleController = Value;
  if (FStyleController) FStyleController->AddStyleListener(this);
  StyleControllerChanged();
}

// ---- Copies and defaults ---------------------------------------------------------------------------------------

void TcxContainerStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxContainerStyle*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    if (!FParentStyle) {
      SetStyleController(S->StyleController());
      FLookAndFeel->Assign(S->LookAndFeel());
    }
    FBorderColor = S->FBorderColor;
    FBorderStyle = S->FBorderStyle;
    FEdges = S->FEdges;
    FHotTrack = S->FHotTrack;
    FShadow = S->FShadow;
    FTransparentBorder = S->FTransparentBorder;
    FColor = S->FColor;
    if (FDirectAccess) {
      FFontReference = S->Font();
      FTextColor = S->TextColor();
    } else {
      if (FFont && S->Font()) {
        ++FFontUpdateLock;
        FFont->Assign(S->Font());
        if (S->FDirectAccess) FFont->SetColor(S->FTextColor);
        --FFontUpdateLock;
      }
      FTextColor = S->FTextColor;
      FTextStyle = S->FTextStyle;
    }
    FAssignedValues = S->AssignedValues();
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxContainerStyle::RestoreDefaults() {
  BeginUpdate();
  try {
    FAssignedValues = {};
    if (!FParentStyle) FLookAndFeel->SetAssignedValues({});
    if (TcxContainer* C = BaseStyle()->Container()) {
      C->SetParentColor(false);
      C->SetParentFont(true);
    } else if (!FDirectAccess && FFont) {
      TFont Default;
      FFont->Assign(&Default);
      FAssignedValues.Exclude(csvFont);
    }
    if (TcxContainer* C = BaseStyle()->Container(); C && C->UsesParentColorByDefault()) {
      TcxStyleController* Ctrl = BaseStyle()->FStyleController;
      if (!(Ctrl && Ctrl->Style()->AssignedValues().Contains(csvColor))) C->SetParentColor(true);
    }
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TcxContainerStyle::IsValueStored(TcxContainerStyleValue AValue, const char*) {
  TcxContainerStyle* S = GetBaseOnlyValues().Contains(AValue) ? BaseStyle() : this;
  if (!S->FAssignedValues.Contains(AValue)) return false;
  if (FParentStyle && GetBaseOnlyValues().Contains(AValue)) return false;  // state styles: base values not
  if (TcxContainer* C = BaseStyle()->Container()) return !C->GetUnstoredStyleValues().Contains(AValue);
  return true;
}

void TcxContainerStyle::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      "IsFontAssigned", [this](TReader* R) {
        if (R->ReadBoolean()) BaseStyle()->FAssignedValues.Include(csvFont);
      },
      [](TWriter* W) { W->WriteBoolean(true); }, IsValueStored(csvFont, "Font"));
}

// ---- TcxContainerStyles ----------------------------------------------------------------------------------------

TcxContainerStyles::TcxContainerStyles(TPersistent* AOwner, TcxContainerStyleClass AStyleClass) {
  FStyles[csNormalStyle].reset(AStyleClass(AOwner, false, nullptr, csNormalStyle));
  for (int S = csFocusedStyle; S <= csHotStyle; ++S) FStyles[S].reset(AStyleClass(AOwner, false, Style(), S));
}

TcxContainerStyles::~TcxContainerStyles() {
  // The state styles read the normal one until they go.
  for (int S = csHotStyle; S >= csNormalStyle; --S) FStyles[S].reset();
}

void TcxContainerStyles::SetOnChanged(const Event<void(TObject*)>& AEvent) {
  for (auto& S : FStyles) S->OnChanged = AEvent;
}

// ---- TcxStyleController -----------------------------------------------------------------------------------------

namespace {
TcxContainerStyles* MakeContainerStyles(TPersistent* AOwner, TcxContainerStyleClass AStyleClass) {
  return new TcxContainerStyles(AOwner, AStyleClass);
}
}  // namespace

void TcxStyleController::PublishProperties(TPublisher<TcxStyleController>& P) {
  P.Property("Style", &TcxStyleController::Style, [](TcxStyleController& C, TcxContainerStyle* V) { C.Style()->Assign(V); });
  P.Property("StyleDisabled", &TcxStyleController::StyleDisabled,
             [](TcxStyleController& C, TcxContainerStyle* V) { C.StyleDisabled()->Assign(V); });
  P.Property("StyleFocused", &TcxStyleController::StyleFocused,
             [](TcxStyleController& C, TcxContainerStyle* V) { C.StyleFocused()->Assign(V); });
  P.Property("StyleHot", &TcxStyleController::StyleHot,
             [](TcxStyleController& C, TcxContainerStyle* V) { C.StyleHot()->Assign(V); });
  P.Property("FakeStyleController", &TcxStyleController::FakeStyleController,
             [](TcxStyleController&, TcxStyleController*) {})
      .Stored(false);
}

TcxStyleController::TcxStyleController(TComponent* AOwner) : TComponent(AOwner) {}

TcxStyleController::~TcxStyleController() {
  FDestroying = true;
  if (GGlobalStyleController == this) GGlobalStyleController = nullptr;
  for (TcxContainerStyle* S : std::vector<TcxContainerStyle*>(FListeners)) S->ControllerRemoved(this);
  FListeners.clear();
  FStyles.reset();
}

TcxContainerStylesClass TcxStyleController::GetStylesClass() { return &MakeContainerStyles; }

TcxContainerStyles* TcxStyleController::Holder() {
  if (!FStyles) {
    FStyles.reset(GetStylesClass()(this, GetStyleClass()));
    FStyles->SetOnChanged(Event<void(TObject*)>(this, &TcxStyleController::StyleChanged));
  }
  return FStyles.get();
}

void TcxStyleController::StyleChanged(TObject*) {
  OnStyleChanged(this);
  if (FDestroying) return;
  for (TcxContainerStyle* S : std::vector<TcxContainerStyle*>(FListeners))
    if (std::find(FListeners.begin(), FListeners.end(), S) != FListeners.end()) S->StyleControllerChanged();
}

void TcxStyleController::Loaded() {
  TComponent::Loaded();
  StyleChanged(this);
}

void TcxStyleController::AddStyleListener(TcxContainerStyle* AStyle) {
  if (std::find(FListeners.begin(), FListeners.end(), AStyle) != FListeners.end()) return;
  FListeners.push_back(AStyle);
  AStyle->LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
}

void TcxStyleController::RemoveStyleListener(TcxContainerStyle* AStyle) {
  if (FDestroying) return;
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AStyle), FListeners.end());
  if (TcxLookAndFeel* L = AStyle->LookAndFeel()) L->SetMasterLookAndFeel(nullptr);
}

void TcxStyleController::ScaleFont(int M, int D) {
  if (Style()->AssignedValues().Contains(csvFont)) {
    if (FScaled) return;
    FScaled = true;
    Style()->Font()->SetSize(cxMulDiv(Style()->Font()->Size(), M, D));
    return;
  }
  if (TcxStyleController* Next = Style()->ActiveStyleController(); Next && Next != this) Next->ScaleFont(M, D);
}

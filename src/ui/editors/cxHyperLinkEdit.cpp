// The hyperlink editor: link settings with the stored prefix, the link style, cells painted as
// links, and the editor that opens its link with the shell.

#include "ui/editors/cxHyperLinkEdit.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/ShellApi.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

// ---- Settings ------------------------------------------------------------------------------------------------

TcxCustomHyperLinkEditProperties::TcxCustomHyperLinkEditProperties(TPersistent* AOwner)
    : TcxCustomTextEditProperties(AOwner), FPrefix(DefaultPrefix()) {
  FAutoSelect = false;
}

String TcxCustomHyperLinkEditProperties::DefaultPrefix() { return TranslateResourceText(scxSEditHyperLinkPrefix); }

void TcxCustomHyperLinkEditProperties::SetAutoComplete(bool Value) {
  if (Value == FAutoComplete) return;
  FAutoComplete = Value;
  Changed();
}

void TcxCustomHyperLinkEditProperties::SetSingleClick(bool Value) {
  if (Value == FSingleClick) return;
  FSingleClick = Value;
  Changed();
}

void TcxCustomHyperLinkEditProperties::SetLinkColor(TColor Value) {
  if (Value == FLinkColor) return;
  FLinkColor = Value;
  Changed();
}

void TcxCustomHyperLinkEditProperties::SetPrefix(const String& Value) {
  if (Value == FPrefix) return;
  FPrefix = Value;
  Changed();
}

void TcxCustomHyperLinkEditProperties::SetStartKey(TShortCut Value) {
  if (Value == FStartKey) return;
  FStartKey = Value;
  Changed();
}

void TcxCustomHyperLinkEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomHyperLinkEditProperties*>(Source);
  if (!S) {
    TcxCustomTextEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomTextEditProperties::Assign(Source);
    SetAutoComplete(S->FAutoComplete);
    SetSingleClick(S->FSingleClick);
    SetLinkColor(S->FLinkColor);
    SetPrefix(S->FPrefix);
    SetStartKey(S->FStartKey);
    OnStartClick = S->OnStartClick;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The prefix is written only when it is not the default (which follows the resource text).
void TcxCustomHyperLinkEditProperties::DefineProperties(TFiler* Filer) {
  TcxCustomTextEditProperties::DefineProperties(Filer);
  Filer->DefineProperty(
      "Prefix", [this](TReader* R) { SetPrefix(R->ReadString()); }, [this](TWriter* W) { W->WriteString(FPrefix); },
      FPrefix != DefaultPrefix());
}

int TcxCustomHyperLinkEditProperties::GetOperationFlags() {
  return TcxCustomTextEditProperties::GetOperationFlags() | (FSingleClick ? 1 : 0);
}

TClass TcxCustomHyperLinkEditProperties::GetContainerClass() { return TcxHyperLinkEdit::StaticClass(); }

TcxContainerStyleClass TcxCustomHyperLinkEditProperties::GetStyleClass() {
  return &cxMakeContainerStyle<TcxHyperLinkStyle>;
}

TcxCustomEditViewDataClass TcxCustomHyperLinkEditProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxHyperLinkEditViewData>();
}

TClass TcxCustomHyperLinkEditProperties::GetViewInfoClass() { return TcxHyperLinkEditViewInfo::StaticClass(); }

// A validated value carries the prefix.
void TcxCustomHyperLinkEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                            TcxCustomEdit* AEdit) {
  String Text;
  try {
    Text = VarToStr(ADisplayValue);
  } catch (const EVariantError&) {
    Text.clear();
  }
  ADisplayValue = Variant(GetLinkText(Text));
  TcxCustomTextEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TcxHyperLinkEditProperties::PublishProperties(TPublisher<TcxHyperLinkEditProperties>& P) {
  using T = TcxHyperLinkEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(true);
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(false);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
  P.Property("LinkColor", &T::LinkColor, &T::SetLinkColor).Default(clBlue);
  P.Property("LookupItems", &T::LookupItems, [](T& O, TStringList* V) { O.SetLookupItems(V); });
  P.Property("LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).Default(false);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("SingleClick", &T::SingleClick, &T::SetSingleClick).Default(false);
  P.Property("StartKey", &T::StartKey, &T::SetStartKey).Default(16397);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(false);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterHyperLinkEditProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxHyperLinkEditProperties::StaticClass()) < 0)
    Registry->Register(TcxHyperLinkEditProperties::StaticClass(),
                       "HyperLink|Represents a text editor with hyperlink functionality");
}


// ---- Style and view ------------------------------------------------------------------------------------------

TColor TcxHyperLinkStyle::DefaultTextColor() {
  if (DirectAccess()) return TcxEditStyle::DefaultTextColor();
  // The editor owns the style directly or through its style list.
  for (TPersistent* Owner = GetOwner(); Owner; Owner = Owner->GetOwner())
    if (auto* E = dynamic_cast<TcxCustomHyperLinkEdit*>(Owner)) return E->ActiveProperties()->LinkColor();
  return clBlue;
}

TFontStyles TcxHyperLinkStyle::DefaultTextStyle() {
  TFontStyles S = TcxEditStyle::DefaultTextStyle();
  S.Include(fsUnderline);
  return S;
}

void TcxHyperLinkEditViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                 TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                 const TPoint& P) {
  TcxCustomTextEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  // Text drawn without an editor (cells) is the link; an editor shows it through its style.
  if (Edit) return;
  auto* Link = static_cast<TcxCustomHyperLinkEditProperties*>(Properties);
  if (TextColorOverride == clDefault) AViewInfo->TextColor = Link->LinkColor();
  if (AViewInfo->Font) {
    TFontStyles S = AViewInfo->Font->Style();
    S.Include(fsUnderline);
    AViewInfo->Font->SetStyle(S);
  }
}

// ---- The editor --------------------------------------------------------------------------------------------------

TcxCustomHyperLinkEdit::TcxCustomHyperLinkEdit(TComponent* AOwner) : TcxCustomTextEdit(AOwner) {
  UpdateEditorClasses();
}

TcxCustomHyperLinkEdit::TcxCustomHyperLinkEdit(TComponent* AOwner, bool AIsInplace)
    : TcxCustomTextEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
}

void TcxCustomHyperLinkEdit::StartLink() {
  TcxObjectLinkScope Link(this);
  TcxCustomHyperLinkEditProperties* Own = Properties();
  TcxCustomHyperLinkEditProperties* Effective = ActiveProperties();
  const bool Handled = bool(Own->OnStartClick) || (Effective != Own && bool(Effective->OnStartClick));
  if (Own->OnStartClick) {
    Own->OnStartClick(this);
    if (!Link.Alive()) return;
  }
  if (Effective != Own && Effective->OnStartClick) {
    Effective->OnStartClick(this);
    if (!Link.Alive()) return;
  }
  if (Handled) return;
  const String Shown = Text();
  if (Trim(Shown).empty()) return;
  const String Target = ActiveProperties()->GetLinkText(Shown);
  // A failing shell is not reported.
  ShellExecute(nullptr, "OPEN", Target.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TcxCustomHyperLinkEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  if (ShortCut(Key, Shift) == ActiveProperties()->StartKey()) {
    Key = 0;
    StartLink();
    return;
  }
  TcxCustomTextEdit::HandleEditKeyDown(Key, Shift);
}

void TcxCustomHyperLinkEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  // The second press of a double click opens the link.
  if (Button == mbLeft && Shift.Contains(ssDouble) && !ActiveProperties()->SingleClick() &&
      RectContainsPoint(ViewInfo()->ClientRect, TPoint{X, Y}))
    StartLink();
}

void TcxCustomHyperLinkEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  // A click that ends a selection made by dragging does not open the link.
  if (Button == mbLeft && ActiveProperties()->SingleClick() && GetSelectionLength() == 0 &&
      RectContainsPoint(ViewInfo()->ClientRect, TPoint{X, Y}))
    StartLink();
}

void TcxCustomHyperLinkEdit::ShowHandCursor() {
  if (FHandShown || Cursor() != crDefault || !ActiveProperties()->SingleClick()) return;
  FSavedCursor = Cursor();
  FHandShown = true;
  if (TWinControl* Inner = InnerControl()) Inner->SetCursor(crcxHandPoint);
  SetCursor(crcxHandPoint);
  ::SetCursor(Screen().Cursors(crcxHandPoint));
}

void TcxCustomHyperLinkEdit::RestoreCursor() {
  if (!FHandShown) return;
  FHandShown = false;
  if (TWinControl* Inner = InnerControl()) Inner->SetCursor(FSavedCursor == crDefault ? crIBeam : FSavedCursor);
  SetCursor(FSavedCursor);
}

void TcxCustomHyperLinkEdit::DoMouseEnter(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::DoMouseEnter(AControl);
  if (Link.Alive()) ShowHandCursor();
}

void TcxCustomHyperLinkEdit::DoMouseLeave(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::DoMouseLeave(AControl);
  if (Link.Alive()) RestoreCursor();
}

void TcxCustomHyperLinkEdit::ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  FActivatingByMouse = true;
  try {
    TcxCustomTextEdit::ActivateInplaceByMouse(AShift, X, Y, AEditData);
  } catch (...) {
    if (Link.Alive()) FActivatingByMouse = false;
    throw;
  }
  if (!Link.Alive()) return;
  FActivatingByMouse = false;
  ShowHandCursor();
}

// In place with SingleClick, activation by the mouse does not select the text.
void TcxCustomHyperLinkEdit::ActivateInplace(TcxCustomEditData*& AEditData) {
  if (!(FActivatingByMouse && ActiveProperties()->SingleClick())) {
    TcxCustomTextEdit::ActivateInplace(AEditData);
    return;
  }
  TcxCustomEdit::ActivateInplace(AEditData);
}

void TcxCustomHyperLinkEdit::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::HandlePropertiesChanged(Sender);
  // A new link colour shows at once.
  if (Link.Alive() && Style()) Style()->Changed();
}

// ---- The published editor ------------------------------------------------------------------------------------

TcxHyperLinkEdit::TcxHyperLinkEdit(TComponent* AOwner) : TcxCustomHyperLinkEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxHyperLinkEdit::PublishProperties(TPublisher<TcxHyperLinkEdit>& P) {
  using T = TcxHyperLinkEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Text", [](const T& E) { return const_cast<T&>(E).Text(); }, [](T& E, String V) { E.SetText(V); });
}

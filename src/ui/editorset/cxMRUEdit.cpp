// The MRU editor: the list of recent texts and its cap, the commits that feed it (Enter, a row
// chosen, a typed text validated), the ellipsis button and the published editor.

#include "ui/editorset/cxMRUEdit.h"

#include "platform/rtl/Variants.h"
#include "platform/win/Keys.h"
#include "ui/editorset/cxDropDownEditInternal.h"
#include "ui/foundation/cxClasses.h"

// ---- Settings ----------------------------------------------------------------------------------------------------

TcxCustomMRUEditProperties::TcxCustomMRUEditProperties(TPersistent* AOwner) : TcxCustomComboBoxProperties(AOwner) {
  BeginUpdate();
  TcxEditButton* Ellipsis = Buttons()->Add();
  Ellipsis->SetKind(bkEllipsis);
  Ellipsis->SetDefault(true);
  SetGlyphButtonIndex(1);
  SetDropDownListStyle(lsEditList);
  SetWholeTextLookup(true);
  EndUpdate(false);
}

TClass TcxCustomMRUEditProperties::GetContainerClass() { return TcxMRUEdit::StaticClass(); }

void TcxCustomMRUEditProperties::TrimMRUList() {
  TStringList* L = LookupItems();
  if (FMaxItemCount <= 0 || L->Count() <= FMaxItemCount) return;
  L->BeginUpdate();
  while (L->Count() > FMaxItemCount) L->Delete(L->Count() - 1);
  L->EndUpdate();
}

void TcxCustomMRUEditProperties::SetMaxItemCount(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxItemCount) return;
  FMaxItemCount = Value;
  TrimMRUList();
  Changed();
}

void TcxCustomMRUEditProperties::SetShowEllipsis(bool Value) {
  if (Value == FShowEllipsis) return;
  BeginUpdate();
  try {
    FShowEllipsis = Value;
    if (Buttons()->Count() > 1) Buttons()->Items(1)->SetVisible(Value);
    SetGlyphButtonIndex(Value ? 1 : 0);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomMRUEditProperties::Changed() {
  // The glyph button shows the glyph, else the ellipsis (shown) or the drop-down arrow.
  if (!FApplyingButtonKinds && Buttons()->Count() > GlyphButton()) {
    FApplyingButtonKinds = true;
    TcxEditButton* B = Buttons()->Items(GlyphButton());
    const bool HasGlyph = IsButtonGlyphStored();
    const TcxEditButtonKind Kind = HasGlyph ? bkGlyph : FShowEllipsis ? bkEllipsis : bkDown;
    try {
      if (B->Kind() != Kind) B->SetKind(Kind);
      // The other of the two keeps its own kind: the arrow, or the (hidden) ellipsis.
      if (Buttons()->Count() > 1) {
        TcxEditButton* Other = Buttons()->Items(FShowEllipsis ? 0 : 1);
        const TcxEditButtonKind OwnKind = FShowEllipsis ? bkDown : bkEllipsis;
        if (Other->Kind() != OwnKind) Other->SetKind(OwnKind);
      }
    } catch (...) {
      FApplyingButtonKinds = false;
      throw;
    }
    FApplyingButtonKinds = false;
  }
  TcxCustomComboBoxProperties::Changed();
}

void TcxCustomMRUEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomMRUEditProperties*>(Source);
  BeginUpdate();
  try {
    TcxCustomComboBoxProperties::Assign(Source);
    if (S) {
      SetMaxItemCount(S->FMaxItemCount);
      SetShowEllipsis(S->FShowEllipsis);
      OnButtonClick = S->OnButtonClick;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomMRUEditProperties::CopyRuntimeDataTo(TcxCustomEditProperties* AProperties) {
  TcxCustomComboBoxProperties::CopyRuntimeDataTo(AProperties);
  if (auto* Target = dynamic_cast<TcxCustomMRUEditProperties*>(AProperties))
    if (Target != this) Target->LookupItems()->Assign(*LookupItems());
}

void TcxMRUEditProperties::PublishProperties(TPublisher<TcxMRUEditProperties>& P) {
  using T = TcxMRUEditProperties;
  bx_ui_editorset::PublishDropDownPropertiesHead(P);
  P.Field("OnButtonClick", &T::OnButtonClick);
  P.Field("OnDrawItem", &T::OnDrawItem);
  P.Field("OnMeasureItem", &T::OnMeasureItem);
  P.Field("OnNewLookupDisplayText", &T::OnNewLookupDisplayText);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("ButtonGlyph", [](const T& p) { return const_cast<T&>(p).ButtonGlyph(); }, &T::SetButtonGlyph)
      .StoredFunction([](const TObject* o) { return const_cast<T*>(static_cast<const T*>(o))->IsButtonGlyphStored(); });
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("ClickKey", &T::ClickKey, &T::SetClickKey).Default(0x4000 | 13);
  P.Property("DropDownAutoWidth", &T::DropDownAutoWidth, &T::SetDropDownAutoWidth).Default(true);
  P.Property("DropDownListStyle", &T::DropDownListStyle, &T::SetDropDownListStyle).Default(lsEditList);
  P.Property("DropDownRows", &T::DropDownRows, &T::SetDropDownRows).Default(8);
  P.Property("DropDownSizeable", &T::DropDownSizeable, &T::SetDropDownSizeable).Default(false);
  P.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(0);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImmediateDropDown", &T::ImmediateDropDown, &T::SetImmediateDropDown).Default(true);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("ImmediateUpdateText", &T::ImmediateUpdateText, &T::SetImmediateUpdateText).Default(false);
  P.Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(0);
  P.Property("LookupItems", &T::LookupItems, &T::SetLookupItems);
  P.Property("MaxItemCount", &T::MaxItemCount, &T::SetMaxItemCount).Default(0);
  P.Property("PopupAlignment", &T::PopupAlignment, &T::SetPopupAlignment).Default(taLeftJustify);
  P.Property("PostPopupValueOnTab", &T::PostPopupValueOnTab, &T::SetPostPopupValueOnTab).Default(false);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
  P.Property("Revertable", &T::Revertable, &T::SetRevertable).Default(false);
  P.Property("ShowEllipsis", &T::ShowEllipsis, &T::SetShowEllipsis).Default(true);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter);
}

// ---- The editor -------------------------------------------------------------------------------------------------

TcxCustomMRUEdit::TcxCustomMRUEdit(TComponent* AOwner) : TcxCustomComboBox(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

TcxCustomMRUEdit::TcxCustomMRUEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomComboBox(AOwner, AIsInplace) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxCustomMRUEdit::AddMRUItem(const String& AText) {
  if (AText.empty()) return;
  TcxCustomMRUEditProperties* P = ActiveProperties();
  TStringList* L = P->LookupItems();
  const int At = L->IndexOf(AText);
  if (At == 0) return;
  if (At < 0) {
    TcxObjectLinkScope Link(this);
    FireNewLookupDisplayText(AText);
    if (!Link.Alive()) return;
    P = ActiveProperties();
    L = P->LookupItems();
    // One change told for the insertion and the trim.
    L->BeginUpdate();
    try {
      L->Insert(0, AText);
      P->TrimMRUList();
    } catch (...) {
      L->EndUpdate();
      throw;
    }
    L->EndUpdate();
  } else {
    L->Move(At, 0);
  }
}

void TcxCustomMRUEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  if (Key == VK_RETURN && !Shift.Contains(ssAlt)) {
    const bool RowHighlighted = HasOpenPopup() && ListBox() && ListBox()->ItemIndex() >= 0;
    if (!RowHighlighted) AddMRUItem(Text());
    if (!Link.Alive()) return;
  }
  TcxCustomComboBox::HandleEditKeyDown(Key, Shift);
}

void TcxCustomMRUEdit::ApplyLookupSelection(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  const bool Stepping = IsLookupNavigating();
  TcxCustomComboBox::ApplyLookupSelection(Sender);
  if (!Link.Alive() || Stepping) return;
  if (RequestEditing() && Link.Alive()) AddMRUItem(Text());
}

void TcxCustomMRUEdit::ApplyDisplayValue(const Variant& ADisplayValue) {
  TcxObjectLinkScope Link(this);
  AddMRUItem(Text());
  if (Link.Alive()) TcxCustomComboBox::ApplyDisplayValue(ADisplayValue);
}

void TcxCustomMRUEdit::DoButtonClick(int AButtonVisibleIndex) {
  TcxCustomEditViewInfo* V = ViewInfo();
  if (AButtonVisibleIndex < 0 || AButtonVisibleIndex >= V->ButtonCount()) return;
  if (V->Button(AButtonVisibleIndex)->Index != 1) return;
  TcxObjectLinkScope Link(this);
  Properties()->OnButtonClick(this);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnButtonClick(this);
}

TcxMRUEdit::TcxMRUEdit(TComponent* AOwner) : TcxCustomMRUEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

TcxMRUEdit::TcxMRUEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomMRUEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxMRUEdit::PublishProperties(TPublisher<TcxMRUEdit>& P) {
  using T = TcxMRUEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Text", [](const T& c) { return const_cast<T&>(c).Text(); }, &T::SetText);
  bx_ui_editorset::PublishDropDownControlTail(P);
}

// ---- Registration -----------------------------------------------------------------------------------------------

void cxMRUEditRegister() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxMRUEditProperties::StaticClass()) < 0)
    R->Register(TcxMRUEditProperties::StaticClass(), TranslateResourceText(cxSMRUEditRegistration));
}

void cxMRUEditUnregister() { GetEditPropertiesRegistry()->Unregister(TcxMRUEditProperties::StaticClass()); }

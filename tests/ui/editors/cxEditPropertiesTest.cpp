// Edit settings and the default values provider; edit styles and the style controller chain.

#include <gtest/gtest.h>

#include "EditTestUtil.h"
#include "ui/editors/cxEditRepositoryItems.h"
#include "ui/data/cxDataStorage.h"
#include "platform/rtl/Streams.h"

using namespace edittest;

namespace {

// A provider that answers read-only and right-aligned, counting the changes it causes.
class TReadOnlyProvider : public TcxCustomEditDefaultValuesProvider {
  BX_CLASS(TReadOnlyProvider, TcxCustomEditDefaultValuesProvider)
public:
  using TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider;
  bool GetDefaultReadOnly() override { return true; }
  bool CanModify() override { return false; }
  TAlignment GetDefaultAlignment() override { return taRightJustify; }
};

struct ChangeCounter {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

class PropertiesTest : public EditTest {};

TEST_F(PropertiesTest, AssignedReadOnlyFalseBeatsTheProvider) {
  TTestEditProperties P(nullptr);
  TReadOnlyProvider Provider;
  P.AssignDefaultValuesProvider(&Provider);
  EXPECT_TRUE(P.GetReadOnly());
  EXPECT_FALSE(P.CanModify());
  EXPECT_FALSE(P.IsReadOnlyStored());
  P.SetReadOnly(false);  // the same value as the own field, yet it takes effect
  EXPECT_TRUE(P.AssignedValues()->ReadOnly());
  EXPECT_FALSE(P.GetReadOnly());
  EXPECT_TRUE(P.CanModify());
  // Restoring the defaults gives the provider back its say.
  P.RestoreDefaults();
  EXPECT_TRUE(P.GetReadOnly());
}

TEST_F(PropertiesTest, UnassignedAlignmentReadsTheProvidersUnlessTheFormIsWritten) {
  TTestEditProperties P(nullptr);
  EXPECT_EQ(P.GetAlignment()->Horz(), taLeftJustify);
  TReadOnlyProvider Provider;
  P.AssignDefaultValuesProvider(&Provider);
  EXPECT_EQ(P.GetAlignment()->Horz(), taRightJustify);
  EXPECT_FALSE(P.StoresAlignment());
  // Writing through the published face assigns it.
  ChangeCounter C;
  P.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&C, &ChangeCounter::Changed);
  P.GetAlignment()->SetHorz(taCenter);
  EXPECT_EQ(C.Count, 1);
  EXPECT_TRUE(P.StoresAlignment());
  EXPECT_EQ(P.GetAlignment()->Horz(), taCenter);
}

TEST_F(PropertiesTest, AlignmentWhileTheOwnerIsWritten) {
  // An editor on a form: the stored alignment goes out as it stands while the form is written.
  TTestEdit* E = MakeEdit();
  TReadOnlyProvider Provider;
  E->Properties()->AssignDefaultValuesProvider(&Provider);
  E->Properties()->GetAlignment()->SetVert(taVCenter);  // stored, Horz unassigned
  EXPECT_EQ(E->Properties()->GetAlignment()->Horz(), taRightJustify);
  // Another provider: reading gives its default, except while the form is written.
  struct TCentred : TcxCustomEditDefaultValuesProvider {
    TAlignment GetDefaultAlignment() override { return taCenter; }
  } Centred;
  E->Properties()->AssignDefaultValuesProvider(&Centred);
  EXPECT_EQ(E->Properties()->GetAlignment()->Horz(), taCenter);
  E->IncludeState(csWriting);
  EXPECT_EQ(E->Properties()->GetAlignment()->Horz(), taRightJustify);
  EXPECT_EQ(E->Properties()->GetAlignment()->Vert(), taVCenter);
  E->ExcludeState(csWriting);
  EXPECT_EQ(E->Properties()->GetAlignment()->Horz(), taCenter);
  // The published face still reaches the settings afterwards.
  E->Properties()->GetAlignment()->SetHorz(taLeftJustify);
  EXPECT_TRUE(E->Properties()->GetAlignment()->IsHorzAssigned());
  EXPECT_EQ(E->Properties()->GetAlignment()->Horz(), taLeftJustify);
  E->Properties()->AssignDefaultValuesProvider(nullptr);
}

TEST_F(PropertiesTest, UpdateBracketNotifiesOnceAndAlwaysWhenAsked) {
  TTestEditProperties P(nullptr);
  ChangeCounter C;
  P.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&C, &ChangeCounter::Changed);
  P.BeginUpdate();
  P.EndUpdate(true);  // nothing changed inside, yet one notice
  EXPECT_EQ(C.Count, 1);
  P.BeginUpdate();
  P.BeginUpdate();
  P.SetAutoSelect(false);
  P.SetTransparent(true);
  EXPECT_TRUE(P.IsChangedNotificationLocked());
  P.EndUpdate(true);
  EXPECT_EQ(C.Count, 1);
  P.EndUpdate(false);  // the outermost end without notice
  EXPECT_EQ(C.Count, 1);
  P.EndUpdate(true);  // below the bracket: nothing
  EXPECT_EQ(C.Count, 1);
  P.LockChangedNotification(true)->SetTransparent(false);
  EXPECT_EQ(C.Count, 1);
  P.LockChangedNotification(false)->SetTransparent(true);
  EXPECT_EQ(C.Count, 2);
  P.SetTransparent(true);  // unchanged
  EXPECT_EQ(C.Count, 2);
}

TEST_F(PropertiesTest, AFreedProviderIsDetachedFromEverySettingsObject) {
  TTestEditProperties A(nullptr), B(nullptr), Other(nullptr);
  TReadOnlyProvider Second;
  Other.AssignDefaultValuesProvider(&Second);
  {
    TReadOnlyProvider Provider;
    A.AssignDefaultValuesProvider(&Provider);
    B.Assign(&A);  // the copy refers to the same provider
    EXPECT_EQ(B.GetDefaultValuesProvider(), &Provider);
    EXPECT_EQ(Provider.UserCount(), 2);
  }
  EXPECT_EQ(A.GetDefaultValuesProvider(), nullptr);
  EXPECT_EQ(B.GetDefaultValuesProvider(), nullptr);
  EXPECT_FALSE(A.GetReadOnly());
  EXPECT_EQ(Other.GetDefaultValuesProvider(), &Second);
  // Users leave in any order; the provider still reaches the rest when it goes.
  auto Shared = std::make_unique<TReadOnlyProvider>();
  std::vector<std::unique_ptr<TTestEditProperties>> Users;
  for (int I = 0; I < 4; ++I) {
    Users.push_back(std::make_unique<TTestEditProperties>(nullptr));
    Users.back()->AssignDefaultValuesProvider(Shared.get());
  }
  Users[1].reset();
  Users[0].reset();
  EXPECT_EQ(Shared->UserCount(), 2);
  Users[2]->AssignDefaultValuesProvider(&Second);
  EXPECT_EQ(Shared->UserCount(), 1);
  EXPECT_EQ(Second.UserCount(), 2);
  Shared.reset();
  EXPECT_EQ(Users[3]->GetDefaultValuesProvider(), nullptr);
  EXPECT_EQ(Users[2]->GetDefaultValuesProvider(), &Second);
  Users[2].reset();
  EXPECT_EQ(Second.UserCount(), 1);
}

TEST_F(PropertiesTest, ProviderDefaults) {
  TcxCustomEditDefaultValuesProvider P;
  IcxEditDefaultValuesProvider& I = P;
  EXPECT_EQ(I.GetDefaultAlignment(), taLeftJustify);
  EXPECT_EQ(I.GetDefaultBlobKind(), 3);
  EXPECT_TRUE(I.CanModify());
  EXPECT_EQ(I.GetDefaultDisplayFormat(), "");
  EXPECT_EQ(I.GetDefaultEditFormat(), "");
  EXPECT_EQ(I.GetDefaultEditMask(), "");
  EXPECT_FALSE(I.GetDefaultIsFloat());
  EXPECT_EQ(I.GetDefaultMaxLength(), 0);
  EXPECT_EQ(I.GetDefaultMaxValue(), 0.0);
  EXPECT_EQ(I.GetDefaultMinValue(), 0.0);
  EXPECT_EQ(I.GetDefaultPrecision(), 15);
  EXPECT_FALSE(I.GetDefaultReadOnly());
  EXPECT_FALSE(I.GetDefaultRequired());
  EXPECT_EQ(I.GetProviderObject(), &P);
  EXPECT_FALSE(I.IsBoundToDataSet());
  EXPECT_FALSE(I.GetDefaultFieldFlag());
  EXPECT_FALSE(I.GetDefaultIsCurrency());
  EXPECT_TRUE(I.IsDataAvailable());
  EXPECT_FALSE(I.IsDisplayFormatDefined(true));
  EXPECT_FALSE(I.IsDisplayTextHandlerDefined());
  EXPECT_TRUE(I.CheckValidChar(U'x'));
}

TEST_F(PropertiesTest, ValidateHandlerFlags) {
  TTestEdit* E = MakeEdit();
  E->Inner()->SetText("typed");
  struct THandler {
    String NewText;
    bool SetError = true;
    void Validate(TObject*, Variant& V, String&, bool& Error) {
      if (!NewText.empty()) V = Variant(NewText);
      Error = SetError;
    }
  } H;
  E->Properties()->OnValidate = TcxEditValidateEvent(&H, &THandler::Validate);
  struct {
    String NewText;
    bool SetError;
    bool Changed;
    String Result;
  } Cases[] = {{"", true, false, "typed"}, {"fixed", true, true, "fixed"}, {"fixed", false, false, "fixed"}};
  for (const auto& C : Cases) {
    H.NewText = C.NewText;
    H.SetError = C.SetError;
    Variant V("before");
    String Text;
    bool Changed = true, Error = false;
    E->Properties()->RunValidateHandler(V, Text, Changed, E, Error);
    EXPECT_EQ(Changed, C.Changed) << C.NewText << C.SetError;
    // An error with the value left as it was reloads it from what is being edited.
    EXPECT_EQ(VarToStr(V), C.Result) << C.NewText << C.SetError;
  }
  // ValidateDisplayValue fills an empty error text with the default one first.
  Variant V("x");
  String Text;
  bool Error = false;
  H.NewText.clear();
  H.SetError = true;
  E->Properties()->ValidateDisplayValue(V, Text, Error, E);
  EXPECT_TRUE(Error);
  EXPECT_EQ(Text, "Invalid input value. Use escape key to abandon changes");
}

TEST_F(PropertiesTest, AssignCopiesTheSettingsButNotTheHostsHandlers) {
  TTestEditProperties S(nullptr), D(nullptr);
  ChangeCounter C;
  TcxCustomEditDefaultValuesProvider Provider;
  S.SetAutoSelect(false);
  S.Buttons()->Add()->SetKind(bkEllipsis);
  S.SetButtonsViewStyle(bvsButtonsOnly);
  S.SetBeepOnError(true);
  S.SetClearKey(0x2E);
  S.SetClickKey(0x4000 | 'K');
  S.SetUseLeftAlignmentOnEditing(false);
  S.AssignDefaultValuesProvider(&Provider);
  S.GetAlignment()->SetHorz(taCenter);
  S.SetReadOnly(true);
  S.SetImmediatePost(true);
  S.SetTransparent(true);
  S.SetUseMouseWheel(false);
  S.SetValidateOnEnter(true);
  S.OnChange = TNotifyEvent(&C, &ChangeCounter::Changed);
  S.OnEditValueChanged = TNotifyEvent(&C, &ChangeCounter::Changed);
  S.OnClosePopup = TcxEditClosePopupEvent([](TcxCustomEdit*, TcxEditCloseUpReason) {});
  S.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&C, &ChangeCounter::Changed);
  D.SetReadOnly(false);
  D.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&C, &ChangeCounter::Changed);
  C.Count = 0;
  D.Assign(&S);
  EXPECT_EQ(C.Count, 1);  // one notice for the whole copy
  EXPECT_FALSE(D.AutoSelect());
  ASSERT_EQ(D.Buttons()->Count(), 1);
  EXPECT_EQ(D.Buttons()->Items(0)->Kind(), bkEllipsis);
  EXPECT_EQ(D.ButtonsViewStyle(), bvsButtonsOnly);
  EXPECT_TRUE(D.BeepOnError());
  EXPECT_EQ(D.ClearKey(), 0x2E);
  EXPECT_EQ(D.ClickKey(), 0x4000 | 'K');
  EXPECT_FALSE(D.UseLeftAlignmentOnEditing());
  EXPECT_EQ(D.GetDefaultValuesProvider(), &Provider);
  EXPECT_EQ(D.GetAlignment()->Horz(), taCenter);
  EXPECT_TRUE(D.GetReadOnly());
  EXPECT_TRUE(D.ImmediatePost());
  EXPECT_TRUE(D.Transparent());
  EXPECT_FALSE(D.UseMouseWheel());
  EXPECT_TRUE(D.ValidateOnEnter());
  EXPECT_EQ(D.OnChange, S.OnChange);
  EXPECT_EQ(D.OnEditValueChanged, S.OnEditValueChanged);
  EXPECT_FALSE(D.OnClosePopup);
  EXPECT_EQ(D.OnPropertiesChanged, TcxEditPropertiesChangedEvent(&C, &ChangeCounter::Changed));
  // An unassigned read-only state of the source clears the copy's.
  TTestEditProperties Plain(nullptr);
  D.Assign(&Plain);
  EXPECT_FALSE(D.AssignedValues()->ReadOnly());
  EXPECT_EQ(D.GetDefaultValuesProvider(), nullptr);
}

TEST_F(PropertiesTest, EverySettingsObjectIsListedWhileItLives) {
  const int Before = EditPropertiesCount();
  auto A = std::make_unique<TTestEditProperties>(nullptr);
  std::unique_ptr<TcxCustomEditProperties> B = A->NewOfSameClass();
  EXPECT_EQ(B->ClassType(), TTestEditProperties::StaticClass());
  EXPECT_EQ(B->Owner(), nullptr);
  EXPECT_EQ(EditPropertiesCount(), Before + 2);
  int Seen = 0;
  for (TcxCustomEditProperties* P = FirstEditProperties(); P; P = P->NextInList()) Seen += P == A.get() || P == B.get();
  EXPECT_EQ(Seen, 2);
  A.reset();
  EXPECT_EQ(EditPropertiesCount(), Before + 1);
  B.reset();
  EXPECT_EQ(EditPropertiesCount(), Before);
}

TEST_F(PropertiesTest, OperationFlagsAndDisplayTexts) {
  TTestEditProperties P(nullptr);
  EXPECT_EQ(P.GetOperationFlags(), 0);
  P.Buttons()->Add();
  EXPECT_EQ(P.GetOperationFlags(), esoHotTrack);
  EXPECT_TRUE(P.CompareDisplayValues(Variant(12), Variant("12")));
  EXPECT_FALSE(P.CompareDisplayValues(Variant(12), Variant(13)));
  TcxCustomEditProperties Base(nullptr);
  EXPECT_EQ(Base.GetDisplayText(Variant(12)), "");
}

// ---- Styles -------------------------------------------------------------------------------------------------------

class EditStyleTest : public EditTest {};

TEST_F(EditStyleTest, ValueNamesAndTheBaseOnlySet) {
  TTestEdit* E = MakeEdit();
  TcxEditStyle* S = E->Style();
  EXPECT_EQ(S->GetStyleValueCount(), 14);
  EXPECT_EQ(S->GetStyleValueName(10), "ButtonStyle");
  EXPECT_EQ(S->GetStyleValueName(11), "ButtonTransparency");
  EXPECT_EQ(S->GetStyleValueName(12), "PopupBorderStyle");
  EXPECT_EQ(S->GetStyleValueName(13), "GradientButtons");
  EXPECT_EQ(S->GetStyleValueName(0), "BorderColor");
  EXPECT_EQ(S->GetBaseOnlyValues().Bits(), 14968u);
  EXPECT_EQ(E->Style()->StyleController(), nullptr);  // the default one counts as none
  EXPECT_EQ(E->Style()->ActiveStyleController(), GetDefaultEditStyleController());
}

TEST_F(EditStyleTest, BaseOnlyValuesSetOnAStateStyleLandOnTheBase) {
  TTestEdit* E = MakeEdit();
  E->StyleHot()->SetButtonTransparency(ebtHideInactive);
  EXPECT_EQ(E->Style()->ButtonTransparency(), ebtHideInactive);
  EXPECT_TRUE(E->Style()->AssignedValues().Contains(svButtonTransparency));
  EXPECT_FALSE(E->StyleHot()->AssignedValues().Contains(svButtonTransparency));
  EXPECT_EQ(E->StyleFocused()->ButtonTransparency(), ebtHideInactive);
  // The button style is held per state.
  E->StyleHot()->SetButtonStyle(btsFlat);
  EXPECT_EQ(E->StyleHot()->ButtonStyle(), btsFlat);
  EXPECT_EQ(E->Style()->ButtonStyle(), btsDefault);
  E->Style()->SetButtonStyle(bts3D);
  EXPECT_EQ(E->StyleFocused()->ButtonStyle(), bts3D);  // a state style defaults to the base's
  EXPECT_EQ(E->StyleHot()->ButtonStyle(), btsFlat);
  E->StyleDisabled()->SetPopupCloseButton(false);
  EXPECT_FALSE(E->Style()->GetPopupCloseButton());
}

TEST_F(EditStyleTest, ValuesFollowTheControllerChain) {
  TTestEdit* E = MakeEdit();
  auto* Outer = new TcxEditStyleController(Form);
  auto* Inner = new TcxEditStyleController(Form);
  Inner->Style()->SetStyleController(Outer);
  E->Style()->SetStyleController(Inner);
  EXPECT_EQ(E->Style()->ButtonStyle(), btsDefault);
  EXPECT_FALSE(E->Style()->IsValueAssigned(svButtonStyle));
  Outer->Style()->SetButtonStyle(btsHotFlat);
  EXPECT_EQ(E->Style()->ButtonStyle(), btsHotFlat);
  EXPECT_TRUE(E->Style()->IsValueAssigned(svButtonStyle));
  EXPECT_FALSE(E->Style()->AssignedValues().Contains(svButtonStyle));
  Inner->Style()->SetButtonStyle(btsSimple);  // the nearer controller wins
  EXPECT_EQ(E->Style()->ButtonStyle(), btsSimple);
  TcxContainerStyleValues V = Inner->Style()->AssignedValues();
  Inner->Style()->SetAssignedValues(V.Exclude(svButtonStyle));
  EXPECT_EQ(E->Style()->ButtonStyle(), btsHotFlat);
  V = Outer->Style()->AssignedValues();
  Outer->Style()->SetAssignedValues(V.Exclude(svButtonStyle));
  EXPECT_EQ(E->Style()->ButtonStyle(), btsDefault);
  // A controller's own style reads its own values (direct access).
  Outer->Style()->SetPopupBorderStyle(epbsFlat);
  EXPECT_EQ(E->Style()->PopupBorderStyle(), epbsFlat);
  EXPECT_EQ(E->StyleFocused()->PopupBorderStyle(), epbsFlat);
  delete Outer;  // the chain is cut where it went
  EXPECT_EQ(E->Style()->PopupBorderStyle(), epbsDefault);
}

TEST_F(EditStyleTest, AnEqualValueSendsNoNotice) {
  TTestEdit* E = MakeEdit();
  ChangeCounter C;
  E->Style()->OnChanged = TNotifyEvent(&C, &ChangeCounter::Changed);
  E->Style()->SetButtonStyle(btsFlat);
  EXPECT_EQ(C.Count, 1);
  E->Style()->SetButtonStyle(btsFlat);
  E->Style()->SetGradientButtons(false);  // first assignment of the default value: a notice
  E->Style()->SetGradientButtons(false);
  EXPECT_EQ(C.Count, 2);
}

TEST_F(EditStyleTest, AnInPlaceEditorsStylesHaveNoDefaultController) {
  std::unique_ptr<TcxCustomEdit> E(TcxCustomEdit::CreateInplace(TTestEdit::StaticClass(), nullptr));
  EXPECT_TRUE(E->IsInplace());
  EXPECT_EQ(E->Style()->ActiveStyleController(), nullptr);
  EXPECT_FALSE(E->AutoSize());
  E->SetAutoSize(true);  // fixed in place
  EXPECT_FALSE(E->AutoSize());
}

TEST_F(EditStyleTest, AssignCopiesTheEditValuesWithOneNotice) {
  TTestEdit* A = MakeEdit();
  TTestEdit* B = MakeEdit(20, 60);
  A->Style()->SetButtonStyle(btsOffice11);
  A->Style()->SetButtonTransparency(ebtAlways);
  A->Style()->SetGradientButtons(true);
  A->Style()->SetPopupBorderStyle(epbsFrame3D);
  A->Style()->SetColor(clYellow);
  ChangeCounter C;
  B->Style()->OnChanged = TNotifyEvent(&C, &ChangeCounter::Changed);
  B->Style()->Assign(A->Style());
  EXPECT_EQ(C.Count, 1);
  EXPECT_EQ(B->Style()->ButtonStyle(), btsOffice11);
  EXPECT_EQ(B->Style()->ButtonTransparency(), ebtAlways);
  EXPECT_TRUE(B->Style()->GradientButtons());
  EXPECT_EQ(B->Style()->PopupBorderStyle(), epbsFrame3D);
  EXPECT_EQ(B->Style()->Color(), clYellow);
}

// The default repository item of a value type: an entry per value-type class, the fallback for
// every other type, entries gone with their items.
class TValueTypeRepositoryItem : public TcxEditRepositoryItem {
  BX_CLASS(TValueTypeRepositoryItem, TcxEditRepositoryItem)
public:
  using TOwnerType = TComponent;
  explicit TValueTypeRepositoryItem(TComponent* AOwner) : TcxEditRepositoryItem(AOwner) { RecreateProperties(); }
  TClass GetEditPropertiesClass() override { return TTestEditProperties::StaticClass(); }
};

TEST_F(PropertiesTest, DefaultRepositoryItemsOfValueTypes) {
  TcxEditDataRegisteredRepositoryItems* R = EditDataRepositoryItemsRegistry();
  EXPECT_EQ(R->GetItemForValueType(TcxStringValueType::Class()), nullptr);
  TcxEditRepositoryItem* Item = GetDefaultEditRepository()->CreateItem(TValueTypeRepositoryItem::StaticClass());
  TcxEditRepositoryItem* Fallback = GetDefaultEditRepository()->CreateItem(TValueTypeRepositoryItem::StaticClass());
  R->SetItemForValueType(TcxStringValueType::Class(), -1, Item);
  EXPECT_EQ(R->GetItemForValueType(TcxStringValueType::Class()), Item);
  EXPECT_EQ(R->GetItemForValueType(TcxIntegerValueType::Class()), nullptr);
  R->SetFallbackItem(-1, Fallback);
  EXPECT_EQ(R->GetItemForValueType(TcxIntegerValueType::Class()), Fallback);
  EXPECT_EQ(R->GetItemForValueType(nullptr), Fallback) << "key 0 always gives the fallback";
  delete Item;
  EXPECT_EQ(R->GetItemForValueType(TcxStringValueType::Class()), Fallback);
  R->RemoveFallbackItem(-1);
  EXPECT_EQ(R->GetItemForValueType(TcxStringValueType::Class()), nullptr);
  EXPECT_EQ(Fallback->ListenerCount(), 0);
}

}  // namespace

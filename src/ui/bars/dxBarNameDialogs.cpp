#include "ui/bars/dxBarNameDialogs.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

String dxBarNewItemName(TdxBarManager* AManager, const String& AClassName, TComponent* AAlsoFreeOn) {
  const String base = AClassName.size() > 1 ? AClassName.substr(1) : AClassName;
  std::vector<const String*> names;
  for (int i = 0; AManager && i < AManager->ItemCount(); ++i) names.push_back(&AManager->Items(i)->Name());
  for (int i = 0; AAlsoFreeOn && i < AAlsoFreeOn->ComponentCount(); ++i)
    names.push_back(&AAlsoFreeOn->Components(i)->Name());
  const int count = int(names.size());
  // Among count names at most count numbers are taken, so one of 1..count+1 is free.
  std::vector<bool> taken(size_t(count) + 2, false);
  for (int i = 0; i < count; ++i) {
    const String& name = *names[size_t(i)];
    if (name.size() <= base.size() || name.size() > base.size() + 9) continue;
    if (CompareText(name.substr(0, base.size()), base) != 0) continue;
    const String digits = name.substr(base.size());
    if (digits[0] == '0') continue;
    long long n = 0;
    bool number = true;
    for (char c : digits) {
      if (c < '0' || c > '9') {
        number = false;
        break;
      }
      n = n * 10 + (c - '0');
    }
    if (number && n <= count + 1) taken[size_t(n)] = true;
  }
  int n = 1;
  while (taken[size_t(n)]) ++n;
  return base + IntToStr(n);
}

// ---- The name dialog ------------------------------------------------------------------------------

namespace {

const char* const kBarNameEdResource =
    "object dxBarNameEd: TdxBarNameEd\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  BorderStyle = bsDialog\n"
    "  FormStyle = fsStayOnTop\n"
    "  Position = poScreenCenter\n"
    "  ClientHeight = 90\n"
    "  ClientWidth = 282\n"
    "  Color = clBtnFace\n"
    "  OnCloseQuery = FormCloseQuery\n"
    "  object LName: TLabel\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    FocusControl = EName\n"
    "  end\n"
    "  object EName: TEdit\n"
    "    Left = 8\n"
    "    Top = 26\n"
    "    Width = 266\n"
    "    Height = 21\n"
    "    TabOrder = 0\n"
    "    OnChange = ENameChange\n"
    "  end\n"
    "  object BOK: TButton\n"
    "    Left = 118\n"
    "    Top = 58\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object BCancel: TButton\n"
    "    Left = 199\n"
    "    Top = 58\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Cancel = True\n"
    "    ModalResult = 2\n"
    "    TabOrder = 2\n"
    "  end\n"
    "end\n";

TForm*& ShownNameDialog() {
  static TForm* dialog = nullptr;
  return dialog;
}

}  // namespace

// The dialog of a toolbar's or a category's name.
class TdxBarNameEd : public TForm {
  BX_CLASS(TdxBarNameEd, TForm)
public:
  static void PublishProperties(TPublisher<TdxBarNameEd>& P) {
    P.Method("FormCloseQuery", &TdxBarNameEd::FormCloseQuery);
    P.Method("ENameChange", &TdxBarNameEd::ENameChange);
  }
  explicit TdxBarNameEd(TComponent* AOwner) : TForm(AOwner, 0) {}

  TLabel* LName() const { return dynamic_cast<TLabel*>(FindComponent("LName")); }
  TEdit* EName() const { return dynamic_cast<TEdit*>(FindComponent("EName")); }
  TButton* BOK() const { return dynamic_cast<TButton*>(FindComponent("BOK")); }
  TButton* BCancel() const { return dynamic_cast<TButton*>(FindComponent("BCancel")); }

  void ENameChange(TObject*) { BOK()->SetEnabled(!EName()->Text().empty()); }
  void FormCloseQuery(TObject*, bool& CanClose) {
    if (ModalResult() != mrOk || FKind != 0 || !FManager) return;
    const String name = EName()->Text();
    TdxBar* other = FManager->BarByCaption(name);
    if (!other || other == FBar) return;
    CanClose = false;
    MessageBox(HandleAllocated() ? reinterpret_cast<uintptr_t>(Handle()) : 0,
               Format("A toolbar named '%s' already exists. Type another name.", {name}), Application().Title(),
               MB_OK | MB_ICONERROR);
  }

  int FKind = 0;
  TdxBarManager* FManager = nullptr;
  TdxBar* FBar = nullptr;
};

namespace {

void RegisterBarNameDialog() {
  static const bool Registered = [] {
    RegisterClasses({TdxBarNameEd::StaticClass(), TLabel::StaticClass(), TEdit::StaticClass(), TButton::StaticClass()});
    RegisterFormResource("TdxBarNameEd", kBarNameEdResource);
    return true;
  }();
  (void)Registered;
}

class TShownNameDialogScope {
public:
  explicit TShownNameDialogScope(TForm* ADialog) : FPrevious(ShownNameDialog()) { ShownNameDialog() = ADialog; }
  ~TShownNameDialogScope() { ShownNameDialog() = FPrevious; }
  TShownNameDialogScope(const TShownNameDialogScope&) = delete;
  TShownNameDialogScope& operator=(const TShownNameDialogScope&) = delete;

private:
  TForm* FPrevious;
};

}  // namespace

TForm* dxBarNameDialog() { return ShownNameDialog(); }

bool ShowBarNameDialog(String& AName, int AKind, int AOperation, TdxBar* ABar, TdxBarManager* AManager) {
  RegisterBarNameDialog();
  std::unique_ptr<TdxBarNameEd> dialog(CreateFormOf<TdxBarNameEd>(nullptr));
  // The customize dialog's font, when these are opened from it.
  if (TdxBarCustomizingForm* customize = CustomizingForm()) dialog->Font()->Assign(customize->Font());
  dialog->FKind = AKind;
  dialog->FManager = AManager;
  dialog->FBar = ABar;
  static const char* const kToolbarCaptions[] = {"Add Toolbar", "Rename Toolbar"};
  static const char* const kCategoryCaptions[] = {"Add Category", "Insert Category", "Rename Category"};
  if (AKind == 0) {
    dialog->SetCaption(kToolbarCaptions[AOperation == 1 ? 1 : 0]);
    dialog->LName()->SetCaption("&Toolbar name:");
  } else {
    dialog->SetCaption(kCategoryCaptions[AOperation >= 0 && AOperation <= 2 ? AOperation : 0]);
    dialog->LName()->SetCaption("&Category name:");
  }
  dialog->BOK()->SetCaption("OK");
  dialog->BCancel()->SetCaption("Cancel");
  dialog->EName()->SetText(AName);
  dialog->ENameChange(nullptr);
  dialog->SetActiveControl(dialog->EName());
  TShownNameDialogScope shown(dialog.get());
  if (dialog->ShowModal() != mrOk) return false;
  AName = dialog->EName()->Text();
  return true;
}

// ---- The add-item dialog ---------------------------------------------------------------------------

namespace {

const char* const kItemAddEditorResource =
    "object dxBarItemAddEditor: TdxBarItemAddEditor\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  BorderStyle = bsDialog\n"
    "  FormStyle = fsStayOnTop\n"
    "  Position = poScreenCenter\n"
    "  Caption = 'Add New Tarnplex Item'\n"
    "  ClientHeight = 150\n"
    "  ClientWidth = 282\n"
    "  Color = clBtnFace\n"
    "  OnCloseQuery = FormCloseQuery\n"
    "  object Label1: TLabel\n"
    "    Left = 8\n"
    "    Top = 11\n"
    "    Caption = 'Name:'\n"
    "  end\n"
    "  object Label2: TLabel\n"
    "    Left = 8\n"
    "    Top = 39\n"
    "    Caption = 'Caption:'\n"
    "  end\n"
    "  object Label3: TLabel\n"
    "    Left = 8\n"
    "    Top = 67\n"
    "    Caption = 'Type:'\n"
    "  end\n"
    "  object Label4: TLabel\n"
    "    Left = 8\n"
    "    Top = 95\n"
    "    Caption = 'Category:'\n"
    "  end\n"
    "  object Edit1: TEdit\n"
    "    Left = 72\n"
    "    Top = 8\n"
    "    Width = 202\n"
    "    Height = 21\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object Edit2: TEdit\n"
    "    Left = 72\n"
    "    Top = 36\n"
    "    Width = 202\n"
    "    Height = 21\n"
    "    TabOrder = 1\n"
    "    Text = 'New Item'\n"
    "  end\n"
    "  object ComboBox1: TComboBox\n"
    "    Left = 72\n"
    "    Top = 64\n"
    "    Width = 202\n"
    "    Height = 21\n"
    "    Style = csDropDownList\n"
    "    TabOrder = 2\n"
    "    OnChange = ComboBox1Change\n"
    "  end\n"
    "  object ComboBox2: TComboBox\n"
    "    Left = 72\n"
    "    Top = 92\n"
    "    Width = 202\n"
    "    Height = 21\n"
    "    Style = csDropDownList\n"
    "    TabOrder = 3\n"
    "  end\n"
    "  object BOk: TButton\n"
    "    Left = 118\n"
    "    Top = 119\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 4\n"
    "  end\n"
    "  object BCancel: TButton\n"
    "    Left = 199\n"
    "    Top = 119\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Cancel = True\n"
    "    Caption = 'Cancel'\n"
    "    ModalResult = 2\n"
    "    TabOrder = 5\n"
    "  end\n"
    "end\n";

TForm*& ShownAddItemDialog() {
  static TForm* dialog = nullptr;
  return dialog;
}

}  // namespace

class TdxBarItemAddEditor : public TForm {
  BX_CLASS(TdxBarItemAddEditor, TForm)
public:
  static void PublishProperties(TPublisher<TdxBarItemAddEditor>& P) {
    P.Method("FormCloseQuery", &TdxBarItemAddEditor::FormCloseQuery);
    P.Method("ComboBox1Change", &TdxBarItemAddEditor::ComboBox1Change);
  }
  explicit TdxBarItemAddEditor(TComponent* AOwner) : TForm(AOwner, 0) {}

  TEdit* Edit1() const { return dynamic_cast<TEdit*>(FindComponent("Edit1")); }
  TEdit* Edit2() const { return dynamic_cast<TEdit*>(FindComponent("Edit2")); }
  TComboBox* ComboBox1() const { return dynamic_cast<TComboBox*>(FindComponent("ComboBox1")); }
  TComboBox* ComboBox2() const { return dynamic_cast<TComboBox*>(FindComponent("ComboBox2")); }

  TClass ChosenClass() {
    const int i = ComboBox1()->ItemIndex();
    return i >= 0 && i < int(FClasses.size()) ? FClasses[size_t(i)] : nullptr;
  }
  void ComboBox1Change(TObject*) {
    // A name another component of the form has would be refused as well.
    if (TClass c = ChosenClass())
      Edit1()->SetText(dxBarNewItemName(FManager, c->Name, FManager ? FManager->OwnerForm() : nullptr));
  }
  void FormCloseQuery(TObject*, bool& CanClose) {
    if (ModalResult() != mrOk) return;
    TClass c = ChosenClass();
    TCustomForm* owner = FManager ? FManager->OwnerForm() : nullptr;
    if (!c || !owner) {
      CanClose = false;
      return;
    }
    std::unique_ptr<TdxBarItem> item;
    try {
      TObject* made = c->CreateInstance(owner);
      item.reset(dynamic_cast<TdxBarItem*>(made));
      if (!item) {
        delete made;
        throw EInvalidCast("Invalid class typecast");
      }
      item->SetName(Edit1()->Text());
      item->SetCategory(std::max(0, ComboBox2()->ItemIndex()));
      item->SetCaption(Edit2()->Text());
      FManager->DesignerModified();
    } catch (const Exception&) {
      // A name the form refuses (taken or invalid): a fresh one is proposed.
      item.reset();
      ComboBox1Change(nullptr);
      CanClose = false;
      return;
    }
    FItem = item.release();
  }

  TdxBarManager* FManager = nullptr;
  std::vector<TClass> FClasses;
  TdxBarItem* FItem = nullptr;
};

namespace {

void RegisterAddItemDialog() {
  static const bool Registered = [] {
    RegisterClasses({TdxBarItemAddEditor::StaticClass(), TLabel::StaticClass(), TEdit::StaticClass(),
                     TButton::StaticClass(), TComboBox::StaticClass()});
    RegisterFormResource("TdxBarItemAddEditor", kItemAddEditorResource);
    return true;
  }();
  (void)Registered;
}

}  // namespace

TForm* dxBarAddItemDialog() { return ShownAddItemDialog(); }

TdxBarItem* ShowAddItemDialog(TdxBarManager* AManager, int ACategory) {
  if (!AManager) return nullptr;
  RegisterAddItemDialog();
  std::unique_ptr<TdxBarItemAddEditor> dialog(CreateFormOf<TdxBarItemAddEditor>(nullptr));
  // The customize dialog's font, when these are opened from it.
  if (TdxBarCustomizingForm* customize = CustomizingForm()) dialog->Font()->Assign(customize->Font());
  dialog->FManager = AManager;
  TStrings* categories = dialog->ComboBox2()->Items();
  for (int i = 0; i < AManager->Categories()->Count(); ++i) categories->Add(AManager->Categories()->Get(i));
  dialog->ComboBox2()->SetItemIndex(ACategory >= 0 && ACategory < categories->Count() ? ACategory : 0);
  for (int i = 0; i < VisibleItemClassCount(); ++i) {
    dialog->FClasses.push_back(VisibleItemClass(i));
    dialog->ComboBox1()->Items()->Add(VisibleItemClass(i)->Name);
  }
  dialog->ComboBox1()->SetItemIndex(0);
  dialog->ComboBox1Change(nullptr);
  dialog->SetActiveControl(dialog->Edit1());
  TForm*& shown = ShownAddItemDialog();
  TForm* previous = shown;
  shown = dialog.get();
  int result = mrCancel;
  try {
    result = dialog->ShowModal();
  } catch (...) {
    shown = previous;
    throw;
  }
  shown = previous;
  if (result != mrOk) {
    // Made but not wanted (the dialog closed another way after OK was refused): nothing stays.
    delete dialog->FItem;
    return nullptr;
  }
  return dialog->FItem;
}

// ---- The add-group-items dialog ------------------------------------------------------------------

namespace {

const char* const kAddGroupItemsResource =
    "object frmAddGroupItems: TfrmAddGroupItems\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Caption = 'Add Group Items'\n"
    "  Position = poScreenCenter\n"
    "  ClientHeight = 320\n"
    "  ClientWidth = 320\n"
    "  Color = clBtnFace\n"
    "  object lbGroupItems: TListBox\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 304\n"
    "    Height = 273\n"
    "    Anchors = [akLeft, akTop, akRight, akBottom]\n"
    "    MultiSelect = True\n"
    "    Style = lbOwnerDrawFixed\n"
    "    TabOrder = 0\n"
    "    OnDrawItem = lbGroupItemsDrawItem\n"
    "  end\n"
    "  object btnOk: TButton\n"
    "    Left = 156\n"
    "    Top = 289\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Anchors = [akRight, akBottom]\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object btnCancel: TButton\n"
    "    Left = 237\n"
    "    Top = 289\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Anchors = [akRight, akBottom]\n"
    "    Cancel = True\n"
    "    Caption = 'Cancel'\n"
    "    ModalResult = 2\n"
    "    TabOrder = 2\n"
    "  end\n"
    "end\n";

TForm*& ShownAddGroupItemsDialog() {
  static TForm* dialog = nullptr;
  return dialog;
}

}  // namespace

// The items and groups a group may take, by category, several chosen at once.
class TfrmAddGroupItems : public TForm {
  BX_CLASS(TfrmAddGroupItems, TForm)
public:
  static void PublishProperties(TPublisher<TfrmAddGroupItems>& P) {
    P.Method("lbGroupItemsDrawItem", &TfrmAddGroupItems::lbGroupItemsDrawItem);
  }
  explicit TfrmAddGroupItems(TComponent* AOwner) : TForm(AOwner, 0) {}
  ~TfrmAddGroupItems() override {
    if (FListHooked)
      if (TListBox* list = lbGroupItems()) list->WindowProc = FPreviousListProc;
  }

  TListBox* lbGroupItems() const { return dynamic_cast<TListBox*>(FindComponent("lbGroupItems")); }

  // The list answers its background erasing itself (its lines and the face below them cover
  // it all) and is drawn anew whole when its width changes (an item line is split in halves).
  void HookList() {
    TListBox* list = lbGroupItems();
    FPreviousListProc = list->WindowProc;
    list->WindowProc = TWndMethod(this, &TfrmAddGroupItems::ListWndProc);
    FListHooked = true;
    const HWND wnd = list->Handle();
    SetClassLongPtr(wnd, GCL_STYLE, GetClassLongPtr(wnd, GCL_STYLE) | CS_HREDRAW);
  }

  void ListWndProc(TMessage& M) {
    if (M.Msg == WM_ERASEBKGND) {
      M.Result = 1;
      return;
    }
    FPreviousListProc(M);
    if (M.Msg == WM_PAINT) PaintBelowLines();
  }

  // The space below the last line in the button face.
  void PaintBelowLines() {
    TListBox* list = lbGroupItems();
    if (!list || !list->HandleAllocated()) return;
    RECT client;
    GetClientRect(list->Handle(), &client);
    const int count = list->Items()->Count();
    const int top = count == 0 ? 0 : std::max<int>(0, list->ItemRect(count - 1).bottom);
    if (top >= client.bottom) return;
    const RECT below{client.left, top, client.right, client.bottom};
    HDC dc = GetDC(list->Handle());
    FillRect(dc, &below, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(list->Handle(), dc);
  }

  void lbGroupItemsDrawItem(TWinControl*, int Index, TRect R, TOwnerDrawState State) {
    TListBox* list = lbGroupItems();
    TCanvas* canvas = list->Canvas();
    const String text = list->Items()->Get(Index);
    TObject* entry = list->Items()->Objects(Index);
    if (!text.empty() && text[0] == '~') {
      canvas->Brush()->SetColor(clBtnFace);
      canvas->Font()->SetColor(clBtnText);
      canvas->TextRect(R, R.left + 2, R.top + 1, text.substr(1));
      return;
    }
    const bool selected = State.Contains(odSelected);
    if (FMembers.count(entry)) {
      canvas->Brush()->SetColor(clWindow);
      canvas->Font()->SetColor(clBtnFace);
    }
    auto* item = dynamic_cast<TdxBarItem*>(entry);
    if (!item) {
      canvas->TextRect(R, R.left + 2, R.top + 1, "   " + text);
      return;
    }
    // The caption on the left half, the name on the right, a line between them.
    const int middle = (R.left + R.right) / 2;
    canvas->TextRect(TRect{R.left, R.top, middle, R.bottom}, R.left + 2, R.top + 1, "   " + text);
    canvas->TextRect(TRect{middle + 1, R.top, R.right, R.bottom}, middle + 3, R.top + 1, item->Name());
    canvas->Pen()->SetColor(selected ? clHighlightText : clWindowText);
    canvas->MoveTo(middle, R.top);
    canvas->LineTo(middle, R.bottom);
  }

  // The lines: the manager's other groups (when it has more than this one), then each category
  // that has items with its items, in one walk over the items.
  void FillLines(TdxBarGroup* AGroup) {
    for (int i = 0; i < AGroup->Count(); ++i) FMembers.insert(AGroup->Items(i));
    TdxBarManager* manager = AGroup->BarManager();
    TStrings* lines = lbGroupItems()->Items();
    if (!manager) return;
    if (manager->GroupCount() > 1) {
      lines->Add("~< Groups >");
      for (int i = 0; i < manager->GroupCount(); ++i)
        if (TdxBarGroup* g = manager->Groups(i); g != AGroup) lines->AddObject(g->Name(), g);
    }
    const int categories = manager->Categories()->Count();
    std::vector<std::vector<TdxBarItem*>> byCategory(size_t(std::max(0, categories)));
    for (int i = 0; i < manager->ItemCount(); ++i)
      if (TdxBarItem* item = manager->Items(i); item->Category() >= 0 && item->Category() < categories)
        byCategory[size_t(item->Category())].push_back(item);
    for (int c = 0; c < categories; ++c) {
      if (byCategory[size_t(c)].empty()) continue;
      lines->Add("~" + manager->Categories()->Get(c));
      for (TdxBarItem* item : byCategory[size_t(c)]) lines->AddObject(item->Caption(), item);
    }
  }

  std::unordered_set<const TObject*> FMembers;
  TWndMethod FPreviousListProc;
  bool FListHooked = false;
};

namespace {

void RegisterAddGroupItemsDialog() {
  static const bool Registered = [] {
    RegisterClasses({TfrmAddGroupItems::StaticClass(), TListBox::StaticClass(), TButton::StaticClass()});
    RegisterFormResource("TfrmAddGroupItems", kAddGroupItemsResource);
    return true;
  }();
  (void)Registered;
}

}  // namespace

TForm* dxBarAddGroupItemsDialog() { return ShownAddGroupItemsDialog(); }

bool ShowAddGroupItemsDialog(TdxBarGroup* AGroup, TList* AResult) {
  if (!AGroup || !AResult) return false;
  RegisterAddGroupItemsDialog();
  std::unique_ptr<TfrmAddGroupItems> dialog(CreateFormOf<TfrmAddGroupItems>(nullptr));
  if (TdxBarCustomizingForm* customize = CustomizingForm()) dialog->Font()->Assign(customize->Font());
  TListBox* list = dialog->lbGroupItems();
  {
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(list->Font());
    list->SetItemHeight(measure.Canvas()->TextHeight("Qq") + 2);
  }
  dialog->FillLines(AGroup);
  dialog->HookList();
  TForm*& shown = ShownAddGroupItemsDialog();
  TForm* previous = shown;
  shown = dialog.get();
  int result = mrCancel;
  try {
    result = dialog->ShowModal();
  } catch (...) {
    shown = previous;
    throw;
  }
  shown = previous;
  if (result != mrOk) return false;
  // The chosen entries; a chosen header stands for nothing.
  for (int i = 0; i < list->Items()->Count(); ++i)
    if (TObject* entry = list->Items()->Objects(i); entry && list->Selected(i)) AResult->Add(entry);
  return true;
}

// ---- The sub-menu editor ---------------------------------------------------------------------------

namespace {

const char* const kSubMenuEditorResource =
    "object dxBarSubMenuEditor: TdxBarSubMenuEditor\n"
    "  Left = 200\n"
    "  Top = 120\n"
    "  BorderIcons = [biSystemMenu]\n"
    "  BorderStyle = bsDialog\n"
    "  Caption = 'Tarnplex SubMenu Editor'\n"
    "  ClientHeight = 0\n"
    "  ClientWidth = 160\n"
    "end\n";

}  // namespace

// A caption bar standing over the menu of a sub-item's links, so that links can be dragged
// into and out of that menu while customizing. One per process.
class TdxBarSubMenuEditor : public TForm {
  BX_CLASS(TdxBarSubMenuEditor, TForm)
public:
  explicit TdxBarSubMenuEditor(TComponent* AOwner) : TForm(AOwner, 0) {}
  ~TdxBarSubMenuEditor() override {
    CloseLinksMenu();
    Unbind();
    if (Instance() == this) Instance() = nullptr;
  }

  static TdxBarSubMenuEditor*& Instance() {
    static TdxBarSubMenuEditor* editor = nullptr;
    return editor;
  }

  TdxBarItemLinks* ItemLinks() const { return FItemLinks; }

  void Bind(TdxBarItemLinks* ALinks) {
    if (ALinks == FItemLinks) return;
    CloseLinksMenu();
    Unbind();
    FItemLinks = ALinks;
    FLinksOwner = ALinks ? dynamic_cast<TComponent*>(ALinks->Owner()) : nullptr;
    if (FLinksOwner) FLinksOwner->FreeNotification(this);
  }

  TdxBarSubMenuControl* LinksMenu() const {
    return FItemLinks ? dynamic_cast<TdxBarSubMenuControl*>(FItemLinks->BarControl()) : nullptr;
  }

  // The links' menu below the editor, as wide as the editor becomes.
  void ShowLinksMenu() {
    if (!FItemLinks || !HandleAllocated() || FShowingMenu) return;
    TdxBarManager* manager = FItemLinks->BarManager();
    // An item dragged in customizing that the sub-item could not hold: no menu to drop it in.
    if (manager && manager->IsCustomizing() && manager->DraggingItem() &&
        !TdxBarItem::CanAddToLinks(FItemLinks->Owner(), manager->DraggingItem()))
      return;
    TdxBarSubMenuControl* menu = LinksMenu();
    if (!menu) menu = dynamic_cast<TdxBarSubMenuControl*>(FItemLinks->CreateBarControl());
    if (!menu) return;
    RECT own;
    GetWindowRect(Handle(), &own);
    TcxObjectLinkScope alive(this), menuAlive(menu);
    FShowingMenu = true;
    if (!menu->IsShown()) {
      menu->SetPosition(TPoint{own.left, own.bottom});
      menu->ExclusionRect = TRect{own.left, own.top, own.right, own.bottom};
      menu->OpenerHeight = own.bottom - own.top;
      menu->ShowAnimated();
    }
    if (!alive.Alive()) return;
    FShowingMenu = false;
    if (!menuAlive.Alive() || !menu->HandleAllocated()) return;
    RECT shown;
    GetWindowRect(menu->Handle(), &shown);
    FMenuWidth = shown.right - shown.left;
    if (Width() != FMenuWidth) SetWidth(FMenuWidth);
  }

  void CloseLinksMenu() {
    if (TdxBarSubMenuControl* menu = LinksMenu()) menu->CloseMenu();
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TForm::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    // Owned by the window that owns the customize dialog (the owner form otherwise).
    HWND owner = nullptr;
    if (TdxBarCustomizingForm* customize = CustomizingForm(); customize && customize->HandleAllocated())
      owner = GetWindow(customize->Handle(), GW_OWNER);
    if (!owner && FItemLinks && FItemLinks->BarManager())
      if (TCustomForm* form = FItemLinks->BarManager()->OwnerForm(); form && form->HandleAllocated())
        owner = form->Handle();
    if (owner) Params.WndParent = owner;
  }

  void Notification(TComponent* AComponent, TOperation Operation) override {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLinksOwner) {
      // The links go with their owner: nothing left to edit.
      FLinksOwner = nullptr;
      FItemLinks = nullptr;
      Release();
    }
  }

  void DoClose(TCloseAction& Action) override {
    TForm::DoClose(Action);
    Action = caFree;
  }

  void Dispatch(TMessage& M) override {
    switch (M.Msg) {
      case WM_ACTIVATE:
        TForm::Dispatch(M);
        if (LOWORD(M.WParam) != WA_INACTIVE) ShowLinksMenu();
        return;
      case WM_GETMINMAXINFO:
        TForm::Dispatch(M);
        // Neither wider or narrower than the menu, nor taller than the caption.
        if (auto* info = reinterpret_cast<MINMAXINFO*>(M.LParam); info && FMenuWidth > 0) {
          info->ptMinTrackSize = POINT{FMenuWidth, Height()};
          info->ptMaxTrackSize = POINT{FMenuWidth, Height()};
        }
        return;
      case WM_WINDOWPOSCHANGED: {
        TForm::Dispatch(M);
        // The menu follows the editor.
        TdxBarSubMenuControl* menu = LinksMenu();
        if (menu && menu->IsShown() && menu->HandleAllocated() && HandleAllocated()) {
          RECT own;
          GetWindowRect(Handle(), &own);
          SetWindowPos(menu->Handle(), nullptr, own.left, own.bottom, 0, 0,
                       SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE | SWP_SHOWWINDOW);
        }
        return;
      }
      case WM_NCLBUTTONDOWN:
        if (M.WParam == HTCLOSE) {
          CloseLinksMenu();
          TForm::Dispatch(M);
          return;
        }
        TForm::Dispatch(M);
        if (HandleAllocated()) {
          SetActiveWindow(Handle());
          ShowLinksMenu();
        }
        return;
      default: TForm::Dispatch(M);
    }
  }

private:
  void Unbind() {
    if (FLinksOwner) FLinksOwner->RemoveFreeNotification(this);
    FLinksOwner = nullptr;
    FItemLinks = nullptr;
  }

  TdxBarItemLinks* FItemLinks = nullptr;
  TComponent* FLinksOwner = nullptr;
  int FMenuWidth = 0;
  bool FShowingMenu = false;
};

namespace {

void RegisterSubMenuEditor() {
  static const bool Registered = [] {
    RegisterClasses({TdxBarSubMenuEditor::StaticClass()});
    RegisterFormResource("TdxBarSubMenuEditor", kSubMenuEditorResource);
    return true;
  }();
  (void)Registered;
}

}  // namespace

TForm* dxBarSubMenuEditor() { return TdxBarSubMenuEditor::Instance(); }

void ShowSubMenuEditor(TdxBarItemLinks* AItemLinks) {
  // Only links whose owner tells when it goes (an item's, a popup menu's): a bar's are not edited
  // here.
  if (!AItemLinks || !AItemLinks->BarManager() || !dynamic_cast<TComponent*>(AItemLinks->Owner())) return;
  TdxBarManager* manager = AItemLinks->BarManager();
  TcxObjectLinkScope managerAlive(manager);
  manager->SetCustomizing(true);
  if (!managerAlive.Alive()) return;
  if (manager->IsCustomizing())
    if (TdxBarCustomizingForm* customize = CustomizingForm())
      if (auto* commands = customize->Part<TTabSheet>("TabSheet2")) customize->Pages()->SetActivePage(commands);
  RegisterSubMenuEditor();
  TdxBarSubMenuEditor*& editor = TdxBarSubMenuEditor::Instance();
  if (!editor) {
    editor = CreateFormOf<TdxBarSubMenuEditor>(nullptr);
    editor->SetClientHeight(0);
  }
  editor->Bind(AItemLinks);
  Application().ProcessMessages();
  if (!editor) return;
  editor->Show();
  if (editor) editor->ShowLinksMenu();
}

#include "ui/bars/dxBarNameDialogs.h"

#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"

String dxBarNewItemName(TdxBarManager* AManager, const String& AClassName) {
  const String base = AClassName.size() > 1 ? AClassName.substr(1) : AClassName;
  const int count = AManager ? AManager->ItemCount() : 0;
  // Among count items at most count numbers are taken, so one of 1..count+1 is free.
  std::vector<bool> taken(size_t(count) + 2, false);
  for (int i = 0; i < count; ++i) {
    const String& name = AManager->Items(i)->Name();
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

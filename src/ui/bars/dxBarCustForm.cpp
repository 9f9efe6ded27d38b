#include "ui/bars/dxBarCustForm.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarCustomizingPopup.h"
#include "ui/bars/dxBarDragLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarNameDialogs.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

namespace {

// The process-wide state of the dialog: the open one, the owner forms it disabled, and the
// guard set while it destroys itself.
struct TCustFormState {
  TdxBarCustomizingForm* Form = nullptr;
  std::vector<HWND> DisabledWindows;
  bool Destroying = false;
  TdxBarItemDragAndDropHandler DragHandler = nullptr;
  // Dialogs whose window went without them, freed from a hidden window once their own
  // messages have returned.
  std::vector<std::unique_ptr<TdxBarCustomizingForm>> Leftovers;
  HWND LeftoverWindow = nullptr;
};

TCustFormState& CustState() {
  static TCustFormState state;
  return state;
}

constexpr UINT WM_DXBAR_FREECUSTOMIZINGFORM = WM_USER + 3;

struct TLeftoverReleaser {
  void WndProc(TMessage& Message) {
    TCustFormState& s = CustState();
    if (Message.Msg == WM_DXBAR_FREECUSTOMIZINGFORM) {
      std::vector<std::unique_ptr<TdxBarCustomizingForm>> leftovers;
      leftovers.swap(s.Leftovers);
      return;
    }
    Message.Result = DefWindowProc(s.LeftoverWindow, Message.Msg, Message.WParam, Message.LParam);
  }
} GLeftoverReleaser;

void EnableDisabledOwnerForms() {
  std::vector<HWND> windows;
  windows.swap(CustState().DisabledWindows);
  for (HWND w : windows)
    if (IsWindow(w)) EnableWindow(w, TRUE);
}

const char* const kCustAnimationTexts[] = {"(None)", "Random", "Unfold", "Slide", "Fade"};

template <class T>
T* MakePart(TdxBarCustomizingForm* AForm, TWinControl* AParent, const char* AName, int ALeft, int ATop, int AWidth,
            int AHeight) {
  auto* c = new T(AForm);
  c->SetName(AName);
  c->SetParent(AParent);
  c->SetBounds(ALeft, ATop, AWidth, AHeight);
  return c;
}

int TextWidthIn(TFont* AFont, const String& AText) {
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(AFont);
  return b.Canvas()->TextWidth(AText);
}

int TextHeightIn(TFont* AFont, const String& AText) {
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(AFont);
  return b.Canvas()->TextHeight(AText);
}

// The first "Custom n" no bar of the manager has as its caption.
String NewToolbarCaption(TdxBarManager* AManager) {
  for (int n = 1;; ++n) {
    const String caption = "Custom " + IntToStr(n);
    if (!AManager->BarByCaption(caption)) return caption;
  }
}

}  // namespace

// ---- Toolbar check list ----------------------------------------------------------------------------------

TCheckListBox::TCheckListBox(TComponent* AOwner) : TListBox(AOwner) { SetStyle(lbOwnerDrawFixed); }

// Handlers run from the list's messages may free the dialog: their weak links go dead here.
TCheckListBox::~TCheckListBox() { ClearObjectLinks(this); }

TdxBar* TCheckListBox::BarOfLine(int AIndex) {
  if (AIndex < 0 || AIndex >= Items()->Count()) return nullptr;
  return static_cast<TdxBar*>(Items()->Objects(AIndex));
}

int TCheckListBox::LineOfBar(TdxBar* ABar) {
  if (!ABar) return -1;
  return Items()->IndexOfObject(ABar);
}

TRect TCheckListBox::CheckRect(int AIndex) {
  const TRect r = ItemRect(AIndex);
  return TRect{r.left, r.top, r.left + CheckWidth(), r.bottom};
}

void TCheckListBox::ToggleLine(int AIndex) {
  TdxBar* bar = BarOfLine(AIndex);
  if (!bar) return;
  if (!bar->CanClose()) {
    MessageBeep(0);
    return;
  }
  TcxObjectLinkScope alive(this);
  TdxBarManager* manager = FBarManager;
  bar->SetVisible(!bar->Visible());  // the manager's events may free anything
  if (!alive.Alive()) return;
  if (HandleAllocated()) {
    const TRect r = CheckRect(AIndex);
    InvalidateRect(Handle(), &r, FALSE);
  }
  if (manager) manager->DesignerModified();
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TdxBar* bar = BarOfLine(Index);
  HDC DC = Canvas()->Handle();
  const bool selected = State.Contains(odSelected);
  TRect square{Rect.left, Rect.top, Rect.left + CheckWidth(), Rect.bottom};
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(square);
  UINT state = DFCS_BUTTONCHECK;
  if (bar && bar->Visible()) state |= DFCS_CHECKED;
  if (bar && !bar->CanClose()) state |= DFCS_INACTIVE;
  RECT box{square.left + 1, square.top + 1, square.right - 1, square.bottom - 1};
  DrawFrameControl(DC, &box, DFC_BUTTON, state);
  TRect text{square.right, Rect.top, Rect.right, Rect.bottom};
  Canvas()->Brush()->SetColor(selected ? clHighlight : Color());
  Canvas()->FillRect(text);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(selected ? clHighlightText : clWindowText));
  RECT tr{text.left + 2, text.top, text.right, text.bottom};
  DrawText(DC, Items()->Strings(Index), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  if (State.Contains(odFocused)) {
    RECT fr{text.left, text.top, text.right, text.bottom};
    SetTextColor(DC, RGB(0, 0, 0));
    SetBkColor(DC, RGB(255, 255, 255));
    DrawFocusRect(DC, &fr);
  }
}

void TCheckListBox::KeyPress(uint32_t& Key) {
  if (Key == ' ') {
    Key = 0;
    return;
  }
  TListBox::KeyPress(Key);
}

void TCheckListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) {
        ToggleLine(ItemIndex());
        Message.Result = 0;
        return;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TcxObjectLinkScope alive(this);
      const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      TListBox::Dispatch(Message);
      if (!alive.Alive()) return;
      const int line = ItemAtPos(p, true);
      // A press in the square toggles (the second press of a double click too, as a plain
      // click); a double click elsewhere toggles once.
      if (line >= 0 && (p.x < CheckWidth() || Message.Msg == WM_LBUTTONDBLCLK)) ToggleLine(line);
      return;
    }
    default: break;
  }
  TListBox::Dispatch(Message);
}

// ---- Command list ----------------------------------------------------------------------------------------

TCommandsListBox::TCommandsListBox(TComponent* AOwner) : TListBox(AOwner) {
  // Every line is as high: a fixed height keeps the list's costs to the lines on screen.
  SetStyle(lbOwnerDrawFixed);
  SetItemHeight(22);
}

TCommandsListBox::~TCommandsListBox() { ClearObjectLinks(this); }

TdxBarItem* TCommandsListBox::ItemOfLine(int AIndex) {
  if (AIndex < 0 || AIndex >= Items()->Count()) return nullptr;
  return static_cast<TdxBarItem*>(Items()->Objects(AIndex));
}

int TCommandsListBox::LineAt(const TPoint& AClientPoint) { return ItemAtPos(AClientPoint, true); }

TdxBarItem* TCommandsListBox::ItemAt(const TPoint& AClientPoint) { return ItemOfLine(LineAt(AClientPoint)); }

void TCommandsListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TdxBarItem* item = ItemOfLine(Index);
  TdxBarCustomizingFormPainterClass painter = CustomizingFormPainterClass(FBarManager);
  const bool selected = State.Contains(odSelected);
  const String caption = item ? StripAmpersands(item->Caption()) : String();
  if (dynamic_cast<TdxBarEdit*>(item)) painter->DrawEditItem(Canvas(), Rect, selected, caption, item);
  else painter->DrawItem(Canvas(), Rect, selected, caption, item);
  if (State.Contains(odFocused)) painter->DrawFocusRect(Canvas(), Rect, item);
  // The last line fills the room below it in the unselected colour.
  if (Index == Items()->Count() - 1 && HandleAllocated()) {
    RECT client;
    GetClientRect(Handle(), &client);
    if (Rect.bottom < client.bottom) {
      Canvas()->Brush()->SetColor(painter->GetBrushColor(false, nullptr));
      Canvas()->FillRect(TRect{client.left, Rect.bottom, client.right, client.bottom});
    }
  }
}

void TCommandsListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      TListBox::Dispatch(Message);
      // A press selects the line under the mouse itself; the keyboard gets the first line.
      if (ItemIndex() < 0 && Items()->Count() > 0 && GetKeyState(VK_LBUTTON) >= 0 &&
          GetKeyState(VK_RBUTTON) >= 0) {
        SetItemIndex(0);
        Click();
      }
      return;
    case WM_RBUTTONDOWN: {
      const int line = LineAt(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
      if (line >= 0 && line != ItemIndex()) {
        SetItemIndex(line);
        Click();
      }
      TListBox::Dispatch(Message);
      return;
    }
    case WM_LBUTTONDOWN: {
      TcxObjectLinkScope alive(this);
      const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      TListBox::Dispatch(Message);
      if (!alive.Alive()) return;
      TdxBarItem* item = ItemAt(p);
      TdxBarItemDragAndDropHandler drag = CustState().DragHandler;
      if (!item || !drag || !FBarManager || !HandleAllocated()) return;
      POINT screen{p.x, p.y};
      ::ClientToScreen(Handle(), &screen);
      if (DragDetect(Handle(), screen)) drag(FBarManager, item);
      return;
    }
    default: break;
  }
  TListBox::Dispatch(Message);
}

void SetBarItemDragAndDropHandler(TdxBarItemDragAndDropHandler AHandler) { CustState().DragHandler = AHandler; }
TdxBarItemDragAndDropHandler BarItemDragAndDropHandler() { return CustState().DragHandler; }

// ---- The dialog ------------------------------------------------------------------------------------------

TdxBarCustomizingForm::TdxBarCustomizingForm(TdxBarManager* AManager) : TForm(nullptr, 0), FBarManager(AManager) {
  SetName("dxBarCustomizingForm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  if (FBarManager && FBarManager->Font()) {
    Font()->SetName(FBarManager->Font()->Name());
    Font()->SetCharset(FBarManager->Font()->Charset());
  }
  SetClientWidth(362);
  SetClientHeight(336);
  BuildControls();
  SetTexts();
  FillBars();
  // The categories (every one at design time) and the first one's commands.
  if (FBarManager) {
    TStrings* categories = FBarManager->Categories();
    for (int i = 0; categories && i < categories->Count(); ++i)
      if (IsDesigning() || FBarManager->CategoryVisible(i))
        LCategories->Items()->AddObject(categories->Strings(i), reinterpret_cast<TObject*>(intptr_t(i)));
  }
  if (LCategories->Items()->Count() > 0) LCategories->SetItemIndex(0);
  LCategoriesClick(nullptr);
  ReadOptions();
  PageControl->SetActivePage(TabSheet1);
  SetActiveControl(FBarsList);
}

TdxBarCustomizingForm::~TdxBarCustomizingForm() {
  TCustFormState& s = CustState();
  if (FWindowGone) {
    // Customizing ended when the window went; the manager may be gone since.
    ClearObjectLinks(this);
    return;
  }
  if (s.Form == this) s.Form = nullptr;
  EnableDisabledOwnerForms();
  ClearObjectLinks(this);
  // Leaving the dialog ends customizing (once: the switch calls back with the guard set).
  if (FBarManager && !s.Destroying) {
    s.Destroying = true;
    try {
      FBarManager->SetCustomizing(false);
    } catch (...) {
      // A handler's failure is reported; it must not escape the dialog's end.
      Application().HandleException(this);
    }
    s.Destroying = false;
  }
}

bool TdxBarCustomizingForm::IsDesigning() const { return FBarManager && FBarManager->IsDesigning(); }

void TdxBarCustomizingForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
  Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  TCustomForm* owner = FBarManager ? FBarManager->OwnerForm() : nullptr;
  if (owner && owner->HandleAllocated()) Params.WndParent = owner->Handle();
}

void TdxBarCustomizingForm::BuildControls() {
  PageControl = MakePart<TPageControl>(this, this, "PageControl", 6, 6, 350, 286);
  const char* pages[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5"};
  TTabSheet** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
  for (int i = 0; i < 5; ++i) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(pages[i]);
    sheet->SetPageControl(PageControl);
    *sheets[i] = sheet;
  }
  // The design-time pages need a form designer: outside design time they have no tab.
  TabSheet4->SetTabVisible(IsDesigning());
  TabSheet5->SetTabVisible(IsDesigning());
  PageControl->OnChange = TNotifyEvent(this, &TdxBarCustomizingForm::PageControlChange);

  BClose = MakePart<TButton>(this, this, "BClose", 281, 302, 75, 25);
  BClose->SetCancel(true);
  BClose->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::BCloseClick);
  BHelp = MakePart<TSpeedButton>(this, this, "BHelp", 6, 302, 25, 25);
  BHelp->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::BHelpClick);

  // Toolbars page.
  LabelToobars = MakePart<TLabel>(this, TabSheet1, "LabelToobars", 6, 6, 200, 15);
  FBarsList = MakePart<TCheckListBox>(this, TabSheet1, "BarsList", 6, 22, 226, 226);
  FBarsList->SetBarManager(FBarManager);
  FBarsList->SetItemHeight(TextHeightIn(Font(), "0") + 2);
  FBarsList->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::BarsListClick);
  LabelToobars->SetFocusControl(FBarsList);
  const struct {
    const char* Name;
    TButton** Field;
    void (TdxBarCustomizingForm::*Handler)(TObject*);
  } buttons[] = {{"BBarNew", &BBarNew, &TdxBarCustomizingForm::BBarNewClick},
                 {"BBarRename", &BBarRename, &TdxBarCustomizingForm::BBarRenameClick},
                 {"BBarDelete", &BBarDelete, &TdxBarCustomizingForm::BBarDeleteClick},
                 {"BBarReset", &BBarReset, &TdxBarCustomizingForm::BBarResetClick}};
  for (int i = 0; i < 4; ++i) {
    TButton* b = MakePart<TButton>(this, TabSheet1, buttons[i].Name, 240, 22 + 31 * i, 96, 25);
    b->OnClick = TNotifyEvent(this, buttons[i].Handler);
    *buttons[i].Field = b;
  }
  BBarReset->SetVisible(!IsDesigning() && FBarManager && FBarManager->CanResetBars());

  // Commands page.
  LabelCategories = MakePart<TLabel>(this, TabSheet2, "LabelCategories", 6, 6, 110, 15);
  LCategories = MakePart<TListBox>(this, TabSheet2, "LCategories", 6, 22, 116, 168);
  LCategories->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::LCategoriesClick);
  LabelCategories->SetFocusControl(LCategories);
  LabelCommands = MakePart<TLabel>(this, TabSheet2, "LabelCommands", 130, 6, 150, 15);
  FCommandsList = MakePart<TCommandsListBox>(this, TabSheet2, "CommandsList", 130, 22, 206, 168);
  FCommandsList->SetBarManager(FBarManager);
  FCommandsList->SetColor(CustomizingFormPainterClass(FBarManager)->GetBrushColor(false, nullptr));
  FCommandsList->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::LCommandsClick);
  LabelCommands->SetFocusControl(FCommandsList);
  LabelDescription = MakePart<TLabel>(this, TabSheet2, "LabelDescription", 6, 198, 70, 15);
  Bevel1 = MakePart<TBevel>(this, TabSheet2, "Bevel1", 76, 205, 260, 2);
  Bevel1->SetShape(bsTopLine);
  DescriptionLabel = MakePart<TLabel>(this, TabSheet2, "DescriptionLabel", 14, 216, 322, 36);
  DescriptionLabel->SetWordWrap(true);

  // Options page: one panel for the standard look, one for the others.
  StandardOptionsPanel = MakePart<TPanel>(this, TabSheet3, "StandardOptionsPanel", 0, 0, 342, 258);
  EnhancedOptionsPanel = MakePart<TPanel>(this, TabSheet3, "EnhancedOptionsPanel", 0, 0, 342, 258);
  for (TPanel* p : {StandardOptionsPanel, EnhancedOptionsPanel}) {
    p->SetBevelOuter(bvNone);
    p->SetCaption("");
  }
  const TNotifyEvent largeIcons(this, &TdxBarCustomizingForm::CBLargeIconsClick);
  const TNotifyEvent hint2(this, &TdxBarCustomizingForm::CBHint2Click);
  const TNotifyEvent animations(this, &TdxBarCustomizingForm::ComboBoxMenuAnimationsClick);
  CBLargeIcons = MakePart<TCheckBox>(this, StandardOptionsPanel, "CBLargeIcons", 14, 12, 300, 17);
  CBLargeIcons->OnClick = largeIcons;
  CBHint1 = MakePart<TCheckBox>(this, StandardOptionsPanel, "CBHint1", 14, 34, 300, 17);
  CBHint1->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::CBHint1Click);
  CBHint2 = MakePart<TCheckBox>(this, StandardOptionsPanel, "CBHint2", 30, 56, 284, 17);
  CBHint2->OnClick = hint2;
  LabelMenuAnimations = MakePart<TLabel>(this, StandardOptionsPanel, "LabelMenuAnimations", 14, 88, 100, 15);
  ComboBoxMenuAnimations = MakePart<TComboBox>(this, StandardOptionsPanel, "ComboBoxMenuAnimations", 120, 84, 100, 21);
  ComboBoxMenuAnimations->OnChange = animations;

  Label2 = MakePart<TLabel>(this, EnhancedOptionsPanel, "Label2", 6, 6, 200, 15);
  Bevel2 = MakePart<TBevel>(this, EnhancedOptionsPanel, "Bevel2", 200, 13, 136, 2);
  CBMenusShowRecentItemsFirst =
      MakePart<TCheckBox>(this, EnhancedOptionsPanel, "CBMenusShowRecentItemsFirst", 14, 26, 320, 17);
  CBMenusShowRecentItemsFirst->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::CBMenusShowRecentItemsFirstClick);
  CBShowFullMenusAfterDelay = MakePart<TCheckBox>(this, EnhancedOptionsPanel, "CBShowFullMenusAfterDelay", 30, 48, 304, 17);
  CBShowFullMenusAfterDelay->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::CBShowFullMenusAfterDelayClick);
  BResetUsageData = MakePart<TButton>(this, EnhancedOptionsPanel, "BResetUsageData", 14, 72, 140, 23);
  BResetUsageData->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::BResetUsageDataClick);
  Label3 = MakePart<TLabel>(this, EnhancedOptionsPanel, "Label3", 6, 108, 60, 15);
  Bevel3 = MakePart<TBevel>(this, EnhancedOptionsPanel, "Bevel3", 60, 115, 276, 2);
  CBLargeIconsEx = MakePart<TCheckBox>(this, EnhancedOptionsPanel, "CBLargeIconsEx", 14, 128, 320, 17);
  CBLargeIconsEx->OnClick = largeIcons;
  CBHint1Ex = MakePart<TCheckBox>(this, EnhancedOptionsPanel, "CBHint1Ex", 14, 150, 320, 17);
  CBHint1Ex->OnClick = TNotifyEvent(this, &TdxBarCustomizingForm::CBHint1ExClick);
  CBHint2Ex = MakePart<TCheckBox>(this, EnhancedOptionsPanel, "CBHint2Ex", 30, 172, 304, 17);
  CBHint2Ex->OnClick = hint2;
  Label1 = MakePart<TLabel>(this, EnhancedOptionsPanel, "Label1", 14, 202, 100, 15);
  ComboBoxMenuAnimationsEx = MakePart<TComboBox>(this, EnhancedOptionsPanel, "ComboBoxMenuAnimationsEx", 120, 198, 100, 21);
  ComboBoxMenuAnimationsEx->OnChange = animations;
  for (TBevel* b : {Bevel2, Bevel3}) b->SetShape(bsTopLine);
  for (TComboBox* c : {ComboBoxMenuAnimations, ComboBoxMenuAnimationsEx}) {
    c->SetStyle(csDropDownList);
    for (const char* t : kCustAnimationTexts) c->Items()->Add(t);
  }
}

void TdxBarCustomizingForm::SetTexts() {
  SetCaption("Customize");
  TabSheet1->SetCaption(" Toolbars ");
  TabSheet2->SetCaption(" Commands ");
  TabSheet3->SetCaption(" Options ");
  TabSheet4->SetCaption(" All commands ");
  TabSheet5->SetCaption("Groups");
  BClose->SetCaption("Close");
  // The close button fits its text and keeps to the right margin.
  const int right = BClose->Left() + BClose->Width();
  const int width = TextWidthIn(Font(), StripAmpersands("Close")) + 49;
  BClose->SetBounds(right - width, BClose->Top(), width, BClose->Height());
  RefreshHelpButton();
  LabelToobars->SetCaption("Toolb&ars:");
  BBarNew->SetCaption("&New...");
  BBarRename->SetCaption("R&ename...");
  BBarDelete->SetCaption("&Delete");
  BBarReset->SetCaption("&Reset...");
  LabelCategories->SetCaption("Cate&gories:");
  LabelCommands->SetCaption("Comman&ds:");
  LabelDescription->SetCaption("Description  ");
  const bool enhanced = FBarManager && FBarManager->GetRealStyle() != bmsStandard;
  TLabel* animationLabel = enhanced ? Label1 : LabelMenuAnimations;
  TComboBox* combo = enhanced ? ComboBoxMenuAnimationsEx : ComboBoxMenuAnimations;
  if (enhanced) {
    Label2->SetCaption("Personalized Menus and Toolbars  ");
    CBMenusShowRecentItemsFirst->SetCaption("Me&nus show recently used commands first");
    CBShowFullMenusAfterDelay->SetCaption("Show f&ull menus after a short delay");
    BResetUsageData->SetCaption("&Reset my usage data");
    BResetUsageData->SetWidth(TextWidthIn(Font(), StripAmpersands("&Reset my usage data")) + 17);
    Label3->SetCaption("Other  ");
    CBLargeIconsEx->SetCaption("&Large icons");
    CBHint1Ex->SetCaption("Show Tool&Tips on toolbars");
    CBHint2Ex->SetCaption("Show s&hortcut keys in ToolTips");
  } else {
    CBLargeIcons->SetCaption("&Large icons");
    CBHint1->SetCaption("Show Tool&Tips on toolbars");
    CBHint2->SetCaption("Show s&hortcut keys in ToolTips");
  }
  animationLabel->SetCaption("&Menu animations:");
  animationLabel->SetAutoSize(true);
  animationLabel->SetFocusControl(combo);
  int widest = 0;
  for (const char* t : kCustAnimationTexts) widest = std::max(widest, TextWidthIn(Font(), t));
  combo->SetWidth(widest + 54);
  const int labelRight = animationLabel->Left() + TextWidthIn(Font(), StripAmpersands("&Menu animations:"));
  if (combo->Left() < labelRight + 10) combo->SetLeft(labelRight + 10);
  StandardOptionsPanel->SetVisible(!enhanced);
  EnhancedOptionsPanel->SetVisible(enhanced);
  // Each section's line runs from its label's right edge to where it ended.
  for (auto [label, bevel] : {std::pair<TLabel*, TBevel*>{LabelDescription, Bevel1}, {Label2, Bevel2}, {Label3, Bevel3}}) {
    const int from = label->Left() + TextWidthIn(Font(), label->Caption());
    const int to = bevel->Left() + bevel->Width();
    bevel->SetBounds(from, bevel->Top(), std::max(0, to - from), bevel->Height());
  }
}

void TdxBarCustomizingForm::RefreshHelpButton() {
  if (!BHelp) return;
  BHelp->SetVisible(FBarManager && FBarManager->ShowHelpButton());
  if (FBarManager && FBarManager->HelpButtonGlyph()) BHelp->SetGlyph(FBarManager->HelpButtonGlyph());
}

// ---- Toolbars page ---------------------------------------------------------------------------------------

void TdxBarCustomizingForm::FillBars() {
  TStrings* lines = FBarsList->Items();
  lines->Clear();
  TdxBars* bars = FBarManager ? FBarManager->Bars() : nullptr;
  int first = -1;
  for (int i = 0; bars && i < bars->Count(); ++i) {
    TdxBar* bar = bars->Items(i);
    if (bar->Hidden() && !IsDesigning()) continue;
    lines->AddObject(bar->Caption(), bar);
    if (first < 0 && bar->Visible()) first = lines->Count() - 1;
  }
  FBarsList->SetItemIndex(first);
  UpdateBarButtons();
}

void TdxBarCustomizingForm::UpdateBarButtons() {
  TdxBar* bar = FBarsList->BarOfLine(FBarsList->ItemIndex());
  const bool rename = bar && (IsDesigning() || !bar->LoadedFromForm());
  BBarRename->SetEnabled(rename);
  BBarDelete->SetEnabled(rename && (IsDesigning() || bar->CanClose()));
  BBarReset->SetEnabled(bar && bar->CanReset());
}

void TdxBarCustomizingForm::BarsListClick(TObject*) { UpdateBarButtons(); }

void TdxBarCustomizingForm::RemoveBar(TdxBar* ABar) {
  const int line = FBarsList->LineOfBar(ABar);
  if (line < 0) return;
  const int selected = FBarsList->ItemIndex();
  FBarsList->Items()->Delete(line);
  const int count = FBarsList->Items()->Count();
  if (selected == line) FBarsList->SetItemIndex(count == 0 ? -1 : std::min(line, count - 1));
  UpdateBarButtons();
}

void TdxBarCustomizingForm::UpdateBar(TdxBar* ABar) {
  const int line = FBarsList->LineOfBar(ABar);
  if (line < 0) return;
  if (FBarsList->Items()->Strings(line) != ABar->Caption()) {
    const int selected = FBarsList->ItemIndex();
    FBarsList->Items()->Put(line, ABar->Caption());
    FBarsList->SetItemIndex(selected);
  }
  UpdateBarButtons();
  if (FBarsList->HandleAllocated()) {
    const TRect r = FBarsList->CheckRect(line);
    InvalidateRect(FBarsList->Handle(), &r, FALSE);
  }
}

void TdxBarCustomizingForm::BBarNewClick(TObject*) {
  if (!FBarManager) return;
  String name = NewToolbarCaption(FBarManager);
  TcxObjectLinkScope alive(this);
  if (!ShowBarNameDialog(name, 0, 0, nullptr, FBarManager) || !alive.Alive()) return;
  TdxBar* bar = FBarManager->Bars()->Add();
  bar->SetCaption(name);
  // Floating left of the dialog, or right of it when that leaves the work area.
  const TRect dialog = BoundsRect();
  const TRect area = GetWorkAreaAtPoint(TPoint{dialog.left, dialog.top});
  int x = dialog.left - 50, y = dialog.top;
  if (x < area.left) x = dialog.right + 10;
  if (y < area.top) y = area.top + 10;
  bar->SetFloatLeft(x);
  bar->SetFloatTop(y);
  bar->SetDockingStyle(dsNone);
  if (!alive.Alive()) return;
  if (FBarsList->LineOfBar(bar) < 0) FBarsList->Items()->AddObject(bar->Caption(), bar);
  bar->SetVisible(true);
  if (!alive.Alive()) return;
  FBarsList->SetItemIndex(FBarsList->LineOfBar(bar));
  UpdateBarButtons();
}

void TdxBarCustomizingForm::BBarRenameClick(TObject*) {
  TdxBar* bar = FBarsList->BarOfLine(FBarsList->ItemIndex());
  if (!bar || !FBarManager) return;
  String name = bar->Caption();
  TcxObjectLinkScope alive(this);
  if (!ShowBarNameDialog(name, 0, 1, bar, FBarManager) || !alive.Alive()) return;
  const int line = FBarsList->LineOfBar(bar);
  if (line < 0) return;  // the bar went meanwhile
  bar->SetCaption(name);
  if (alive.Alive()) UpdateBar(bar);
}

void TdxBarCustomizingForm::BBarDeleteClick(TObject*) {
  TdxBar* bar = FBarsList->BarOfLine(FBarsList->ItemIndex());
  if (!bar || !FBarManager) return;
  TcxObjectLinkScope alive(this);
  const int answer = MessageBox(HandleAllocated() ? reinterpret_cast<uintptr_t>(Handle()) : 0,
                                Format("Are you sure you want to delete the '%s' toolbar?", {bar->Caption()}),
                                Application().Title(), MB_OKCANCEL | MB_ICONEXCLAMATION);
  if (answer != IDOK || !alive.Alive()) return;
  const int line = FBarsList->LineOfBar(bar);
  if (line < 0) return;  // the bar went meanwhile
  FBarsList->Items()->Delete(line);
  const int count = FBarsList->Items()->Count();
  FBarsList->SetItemIndex(count == 0 ? -1 : std::min(line, count - 1));
  TdxBars* bars = FBarManager->Bars();
  bar->SetIndex(bars->Count() - 1);
  delete bar;
  if (alive.Alive()) UpdateBarButtons();
}

void TdxBarCustomizingForm::BBarResetClick(TObject*) {
  TdxBar* bar = FBarsList->BarOfLine(FBarsList->ItemIndex());
  if (!bar) return;
  TcxObjectLinkScope alive(this);
  bar->ResetWithConfirmation();
  if (alive.Alive()) UpdateBarButtons();
}

// ---- Commands page ---------------------------------------------------------------------------------------

int TdxBarCustomizingForm::ShownCategory() {
  const int line = LCategories->ItemIndex();
  if (line < 0 || line >= LCategories->Items()->Count()) return -1;
  return int(reinterpret_cast<intptr_t>(LCategories->Items()->Objects(line)));
}

void TdxBarCustomizingForm::RelistCommands() {
  TStrings* lines = FCommandsList->Items();
  const int top = FCommandsList->TopIndex();
  lines->BeginUpdate();
  lines->Clear();
  const int category = ShownCategory();
  if (FBarManager && category >= 0) {
    TList list;
    if (IsDesigning()) FBarManager->CategoryItems(category, &list);
    else FBarManager->VisibleCategoryItems(category, &list);
    for (int i = 0; i < list.Count(); ++i) {
      auto* item = static_cast<TdxBarItem*>(list.Items(i));
      lines->AddObject(item->Caption(), item);
    }
  }
  lines->EndUpdate();
  if (top > 0 && top < lines->Count()) FCommandsList->SetTopIndex(top);
}

void TdxBarCustomizingForm::LCategoriesClick(TObject*) {
  RelistCommands();
  DescriptionLabel->SetCaption("");
}

void TdxBarCustomizingForm::LCommandsClick(TObject*) {
  if (!FBarManager) return;
  TcxObjectLinkScope alive(this);
  FBarManager->SetSelectedItemControl(nullptr);
  if (!alive.Alive()) return;
  TdxBarItem* item = FCommandsList->ItemOfLine(FCommandsList->ItemIndex());
  DescriptionLabel->SetCaption(item ? item->Description() : String());
  FlushPaintMessages();
}

void TdxBarCustomizingForm::SelectItem(TdxBarItem* AItem, bool AForce) {
  if (!AItem || FSelectingItem) return;
  FSelectingItem = true;
  const int category = AItem->Category();
  if (AForce || ShownCategory() != category) {
    for (int i = 0; i < LCategories->Items()->Count(); ++i)
      if (int(reinterpret_cast<intptr_t>(LCategories->Items()->Objects(i))) == category) {
        LCategories->SetItemIndex(i);
        LCategoriesClick(nullptr);
        break;
      }
  }
  const int line = FCommandsList->Items()->IndexOfObject(AItem);
  if (line >= 0) {
    FCommandsList->SetItemIndex(line);
    TdxBarItem* item = FCommandsList->ItemOfLine(line);
    DescriptionLabel->SetCaption(item ? item->Description() : String());
  }
  FSelectingItem = false;
}

// ---- Options page ----------------------------------------------------------------------------------------

void TdxBarCustomizingForm::ReadOptions() {
  if (!FBarManager) return;
  FReadingOptions = true;
  TdxBarManager* M = FBarManager;
  CBMenusShowRecentItemsFirst->SetChecked(M->MenusShowRecentItemsFirst());
  CBShowFullMenusAfterDelay->SetChecked(M->ShowFullMenusAfterDelay());
  for (TCheckBox* c : {CBLargeIcons, CBLargeIconsEx}) c->SetChecked(M->LargeIcons());
  for (TCheckBox* c : {CBHint1, CBHint1Ex}) c->SetChecked(M->ShowHint());
  for (TCheckBox* c : {CBHint2, CBHint2Ex}) c->SetChecked(M->ShowShortCutInHint());
  for (TComboBox* c : {ComboBoxMenuAnimations, ComboBoxMenuAnimationsEx}) c->SetItemIndex(int(M->MenuAnimations()));
  FReadingOptions = false;
  UpdateOptionStates();
}

void TdxBarCustomizingForm::UpdateOptionStates() {
  CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->Checked());
  CBHint2Ex->SetEnabled(CBHint1Ex->Checked());
}

void TdxBarCustomizingForm::CBMenusShowRecentItemsFirstClick(TObject*) {
  UpdateOptionStates();
  if (!FReadingOptions && FBarManager) FBarManager->SetMenusShowRecentItemsFirst(CBMenusShowRecentItemsFirst->Checked());
}

void TdxBarCustomizingForm::CBShowFullMenusAfterDelayClick(TObject*) {
  if (!FReadingOptions && FBarManager) FBarManager->SetShowFullMenusAfterDelay(CBShowFullMenusAfterDelay->Checked());
}

void TdxBarCustomizingForm::BResetUsageDataClick(TObject*) {
  if (FBarManager) FBarManager->ResetUsageData();
}

void TdxBarCustomizingForm::CBLargeIconsClick(TObject* Sender) {
  auto* box = dynamic_cast<TCheckBox*>(Sender);
  if (!FReadingOptions && FBarManager && box) FBarManager->SetLargeIcons(box->Checked());
}

void TdxBarCustomizingForm::CBHint1Click(TObject*) {
  if (!FReadingOptions && FBarManager) FBarManager->SetShowHint(CBHint1->Checked());
}

void TdxBarCustomizingForm::CBHint1ExClick(TObject*) {
  UpdateOptionStates();
  if (!FReadingOptions && FBarManager) FBarManager->SetShowHint(CBHint1Ex->Checked());
}

void TdxBarCustomizingForm::CBHint2Click(TObject* Sender) {
  auto* box = dynamic_cast<TCheckBox*>(Sender);
  if (!FReadingOptions && FBarManager && box) FBarManager->SetShowShortCutInHint(box->Checked());
}

void TdxBarCustomizingForm::ComboBoxMenuAnimationsClick(TObject* Sender) {
  auto* combo = dynamic_cast<TComboBox*>(Sender);
  if (FReadingOptions || !FBarManager || !combo) return;
  const int index = combo->ItemIndex();
  if (index >= int(maNone) && index <= int(maFade)) FBarManager->SetMenuAnimations(TdxBarMenuAnimations(index));
}

void TdxBarCustomizingForm::RefreshStyle() {
  FCommandsList->SetColor(CustomizingFormPainterClass(FBarManager)->GetBrushColor(false, nullptr));
  FCommandsList->Invalidate();
  SelectItem(FCommandsList->ItemOfLine(FCommandsList->ItemIndex()), false);
  ReadOptions();
}

// ---- Frame and buttons -----------------------------------------------------------------------------------

void TdxBarCustomizingForm::FormClose(TObject*, TCloseAction& Action) {
  EnableDisabledOwnerForms();
  Action = caFree;
}

void TdxBarCustomizingForm::PageControlChange(TObject*) {}

void TdxBarCustomizingForm::BCloseClick(TObject*) { Close(); }

void TdxBarCustomizingForm::BHelpClick(TObject*) {
  if (!FBarManager || IsDesigning()) return;
  TcxObjectLinkScope alive(this);
  TdxBarManager* M = FBarManager;
  M->DoHelpButtonClick();
  if (!alive.Alive()) return;
  if (M->HelpContext() != 0) Application().HelpContext(M->HelpContext());
}

bool TdxBarCustomizingForm::ScrollListUnderWheel(int AWheelDelta, const TPoint& AScreenPoint) {
  HWND focus = GetFocus();
  if (dynamic_cast<TCustomListBox*>(TWinControl::FindControl(focus))) return false;
  HWND under = WindowAtScreenPoint(POINT{AScreenPoint.x, AScreenPoint.y});
  auto* list = dynamic_cast<TCustomListBox*>(TWinControl::FindControl(under));
  if (!list || !list->HandleAllocated() || ::GetParentForm(list) != this || AWheelDelta == 0) return false;
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const bool up = AWheelDelta > 0;
  // Page scrolling (or a count no list could use line by line) scrolls one page.
  if (lines == WHEEL_PAGESCROLL || lines > UINT(INT_MAX)) {
    SendMessage(list->Handle(), WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    // More lines than the list has scroll no further.
    lines = std::min(lines, UINT(std::max(1, list->Count())));
    for (UINT i = 0; i < lines; ++i) SendMessage(list->Handle(), WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  return true;
}

// ---- Activation and the followed window ---------------------------------------------------------------

void TdxBarCustomizingForm::RefreshSelection() {
  TTabSheet* page = PageControl->ActivePage();
  if (page == TabSheet1) {
    UpdateBarButtons();
    FBarsList->Invalidate();
  } else if (page == TabSheet2) {
    LCommandsClick(nullptr);
  }
}

// The owner form hears the dialog's activation as its own, so that it and its floating bars
// look active while the user works in the dialog; not when the activation moves between the
// two (the owner's manager hands its own activation to the dialog that way).
void TdxBarCustomizingForm::PassActivationToOwner(WPARAM AState, LPARAM AOtherWindow) {
  TCustomForm* owner = FBarManager ? FBarManager->OwnerForm() : nullptr;
  if (!owner || !owner->HandleAllocated()) return;
  HWND w = owner->Handle();
  if (reinterpret_cast<HWND>(AOtherWindow) == w) return;
  SendMessage(w, WM_ACTIVATE, AState, AOtherWindow);
}

HWND TdxBarCustomizingForm::FollowedWindow() const {
  TCustomForm* owner = FBarManager ? FBarManager->OwnerForm() : nullptr;
  if (!owner || !owner->HandleAllocated()) return nullptr;
  return GetAncestor(owner->Handle(), GA_ROOT);
}

void TdxBarCustomizingForm::FollowOwnerForm() {
  HWND followed = FollowedWindow();
  if (!followed || !HandleAllocated()) return;
  if (!IsWindowVisible(followed) || IsIconic(followed)) {
    // Only a window seen shown since the dialog opened takes the dialog away with it.
    if (FFollowing && IsWindowVisible(Handle())) {
      FHiddenWithOwner = true;
      ShowWindow(Handle(), SW_HIDE);
    }
    return;
  }
  RECT now;
  GetWindowRect(followed, &now);
  const TRect r{now.left, now.top, now.right, now.bottom};
  const TRect was = FFollowedRect;
  // A drag of the window takes the dialog along; a new size (maximizing, restoring) does not.
  if (FFollowing && (r.left != was.left || r.top != was.top) && r.right - r.left == was.right - was.left &&
      r.bottom - r.top == was.bottom - was.top && !FHiddenWithOwner) {
    const TRect d = BoundsRect();
    const int w = d.right - d.left, h = d.bottom - d.top;
    int x = d.left + r.left - was.left, y = d.top + r.top - was.top;
    // The whole dialog stays on the work area it lands on.
    const TRect area = GetWorkAreaAtPoint(TPoint{x + w / 2, y + h / 2});
    if (x + w > area.right) x = area.right - w;
    if (x < area.left) x = area.left;
    if (y + h > area.bottom) y = area.bottom - h;
    if (y < area.top) y = area.top;
    if (x != d.left || y != d.top)
      SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FFollowedRect = r;
  FFollowing = true;
  if (FHiddenWithOwner) {
    FHiddenWithOwner = false;
    ShowWindow(Handle(), SW_SHOWNA);
    // The waiting form cannot take the activation back: the dialog takes it.
    HWND active = GetActiveWindow();
    if (!active || active == followed) SetActiveWindow(Handle());
  }
}

// The window goes without the dialog (the owner form's window is made anew, taking the windows
// it owns along): customizing ends at once, and the dialog goes once its messages have returned.
void TdxBarCustomizingForm::WindowGone() {
  TCustFormState& s = CustState();
  FWindowGone = true;
  s.Form = nullptr;
  s.Leftovers.emplace_back(this);
  EnableDisabledOwnerForms();
  if (FBarManager) {
    s.Destroying = true;
    try {
      FBarManager->SetCustomizing(false);
    } catch (...) {
      Application().HandleException(this);
    }
    s.Destroying = false;
  }
  // Posted last: a message loop run by the handlers above must not free the dialog meanwhile.
  if (!s.LeftoverWindow) s.LeftoverWindow = AllocateHWnd(TWndMethod(&GLeftoverReleaser, &TLeftoverReleaser::WndProc));
  PostMessage(s.LeftoverWindow, WM_DXBAR_FREECUSTOMIZINGFORM, 0, 0);
}

void TdxBarCustomizingForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DESTROY: {
      TForm::Dispatch(Message);
      TCustFormState& s = CustState();
      if (s.Form == this && !s.Destroying && !FWindowGone && !ComponentState().Contains(csDestroying)) WindowGone();
      return;
    }
    case WM_ACTIVATE: {
      TcxObjectLinkScope alive(this);
      const WPARAM state = Message.WParam;
      const LPARAM other = Message.LParam;
      TForm::Dispatch(Message);
      if (!alive.Alive()) return;
      PassActivationToOwner(state, other);
      // The customizing popup of a link keeps the link selected while it is open.
      if (alive.Alive() && LOWORD(state) != WA_INACTIVE && !CurrentCustomizingPopup()) RefreshSelection();
      return;
    }
    case WM_MOUSEWHEEL:
      if (ScrollListUnderWheel(GET_WHEEL_DELTA_WPARAM(Message.WParam),
                               TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)})) {
        Message.Result = 0;
        return;
      }
      break;
    default: break;
  }
  TForm::Dispatch(Message);
}

// ---- Unit routines ---------------------------------------------------------------------------------------

TdxBarCustomizingForm* CustomizingForm() { return CustState().Form; }

HWND CustomizingFormWindowOf(TdxBarManager* AManager) {
  TdxBarCustomizingForm* f = CustState().Form;
  return f && AManager && f->BarManager() == AManager && f->HandleAllocated() ? f->Handle() : nullptr;
}

void FreeCustomizingFormLeftovers() {
  TCustFormState& s = CustState();
  std::vector<std::unique_ptr<TdxBarCustomizingForm>> leftovers;
  leftovers.swap(s.Leftovers);
  leftovers.clear();
  if (s.LeftoverWindow) DeallocateHWnd(s.LeftoverWindow);
  s.LeftoverWindow = nullptr;
}

void ShowCustomizingForm(TdxBarManager* AManager, bool AShow) {
  TCustFormState& s = CustState();
  if (!AManager) return;
  if (AShow) {
    if (s.Form) return;
    TcxObjectLinkScope alive(AManager);
    if (AManager->OnShowCustomizingForm) AManager->OnShowCustomizingForm(AManager);
    if (!alive.Alive() || s.Form) return;
    // The owner forms of every manager wait while the dialog is open.
    if (TdxBarManagerList* managers = BarManagerList())
      for (int i = 0; i < managers->Count(); ++i) {
        TCustomForm* form = managers->Items(i)->OwnerForm();
        if (!form || !form->HandleAllocated()) continue;
        HWND w = form->Handle();
        if (!IsWindowEnabled(w)) continue;
        if (std::find(s.DisabledWindows.begin(), s.DisabledWindows.end(), w) != s.DisabledWindows.end()) continue;
        s.DisabledWindows.push_back(w);
        EnableWindow(w, FALSE);
      }
    auto* form = new TdxBarCustomizingForm(AManager);
    form->OnClose = TCloseEvent(form, &TdxBarCustomizingForm::FormClose);
    s.Form = form;
    form->Show();
    // Where the owner's window is, so that the dialog can follow its moves.
    if (s.Form == form) form->FollowOwnerForm();
    return;
  }
  if (!s.Destroying) {
    EnableDisabledOwnerForms();
    if (TdxBarCustomizingForm* form = s.Form) {
      s.Form = nullptr;
      s.Destroying = true;
      delete form;
      s.Destroying = false;
    }
  }
  if (!AManager->IsDestroying() && AManager->OnHideCustomizingForm) AManager->OnHideCustomizingForm(AManager);
}

void RefreshCustomizingFormStyle() {
  if (TdxBarCustomizingForm* f = CustomizingForm()) f->RefreshStyle();
}

void RefreshHelpButton() {
  if (TdxBarCustomizingForm* f = CustomizingForm()) f->RefreshHelpButton();
}

void RemoveBarFromList(TdxBar* ABar) {
  if (TdxBarCustomizingForm* f = CustomizingForm()) f->RemoveBar(ABar);
}

void UpdateBarInList(TdxBar* ABar) {
  if (TdxBarCustomizingForm* f = CustomizingForm()) f->UpdateBar(ABar);
}

void SelectItemInList(TdxBarItem* AItem, bool AForce) {
  if (TdxBarCustomizingForm* f = CustomizingForm()) f->SelectItem(AItem, AForce);
}

void RefreshCommands() {
  TdxBarCustomizingForm* f = CustomizingForm();
  if (!f) return;
  TCommandsListBox* list = f->CommandsList();
  const int selected = list->ItemIndex();
  f->RelistCommands();
  const int count = list->Items()->Count();
  if (selected >= 0 && count > 0) list->SetItemIndex(std::min(selected, count - 1));
}

void RefreshOptions() {
  if (TdxBarCustomizingForm* f = CustomizingForm()) f->ReadOptions();
}

void RefreshCategoryOf(TdxBarItem* AItem) {
  TdxBarCustomizingForm* f = CustomizingForm();
  if (!f || !AItem || f->BarManager() != AItem->BarManager() || AItem->Category() != f->ShownCategory()) return;
  // While the form that holds the items goes, its items go one by one: the list is emptied
  // once instead of being listed again for each of them.
  TdxBarManager* M = f->BarManager();
  TCustomForm* owner = M ? M->OwnerForm() : nullptr;
  if ((M && M->IsDestroying()) || (owner && owner->ComponentState().Contains(csDestroying))) {
    if (f->CommandsList()->Items()->Count() > 0) f->CommandsList()->Items()->Clear();
    return;
  }
  RefreshCommands();
}

void RegisterCustomizingForm() {
  // A stand-in registered before the unit started (a test's) is kept.
  if (!CustomizingFormHandler()) {
    SetCustomizingFormHandler(&ShowCustomizingForm);
    // A drag over the dialog counts as over no bar, and the drag keeps the mouse there.
    SetCustomizingFormWindowQuery(&CustomizingFormWindowOf);
  }
  // A command dragged out of the command list becomes a link where it is dropped.
  if (!BarItemDragAndDropHandler()) SetBarItemDragAndDropHandler(&dxBarDragCommand);
}

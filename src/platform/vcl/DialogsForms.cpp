// Message boxes drawn as forms: an icon, the text and a row of buttons.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"

namespace {

// A push button of the dialog: Click answers the dialog with its result.
class TMsgButton : public TCustomControl {
  BX_CLASS(TMsgButton, TCustomControl)
public:
  explicit TMsgButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    FParentColor = false;
    FColor = clBtnFace;
  }
  int Answer = 0;
  bool IsDefault = false;

  void Click() override {
    if (TCustomForm* form = GetParentForm()) form->SetModalResult(Answer);
    TCustomControl::Click();
  }
  void Dispatch(TMessage& M) override {
    switch (M.Msg) {
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        Invalidate();
        break;
      case WM_KEYUP:
        if (M.WParam == VK_SPACE) Click();
        break;
      case CM_DIALOGCHAR:
        if (Enabled() && Visible() && IsAccel(uint16_t(toupper(int(M.WParam & 0xFF))), Caption())) {
          Click();
          M.Result = 1;
          return;
        }
        break;
      default:
        break;
    }
    TCustomControl::Dispatch(M);
  }

protected:
  void Paint() override {
    TRect r = ClientRect();
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    bool focused = Focused();
    c->Pen()->SetColor(focused || IsDefault ? clBlack : clBtnShadow);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
    c->Font()->Assign(Font());
    RECT tr = r;
    DrawText(c->Handle(), Caption(), &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) c->DrawFocusRect(Rect(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3));
  }
};

class TMessageForm : public TForm {
  BX_CLASS(TMessageForm, TForm)
public:
  explicit TMessageForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  String Text;
  UINT Icon = 0;
  TRect TextRect{};
  int EscAnswer = 0;
  TMsgButton* DefaultButton = nullptr;

  void CMDialogKey(TMessage& M) override {
    if (M.WParam == VK_RETURN) {
      auto* focused = dynamic_cast<TMsgButton*>(ActiveControl());
      TMsgButton* b = focused ? focused : DefaultButton;
      if (b) {
        b->Click();
        M.Result = 1;
        return;
      }
    }
    if (M.WParam == VK_ESCAPE && EscAnswer) {
      SetModalResult(EscAnswer);
      M.Result = 1;
      return;
    }
    TForm::CMDialogKey(M);
  }

protected:
  void Paint() override {
    TCanvas* c = Canvas();
    if (Icon) {
      TColor colour = Icon == MB_ICONHAND ? clRed : Icon == MB_ICONEXCLAMATION ? clOlive : clNavy;
      const char* glyph = Icon == MB_ICONHAND ? "X" : Icon == MB_ICONEXCLAMATION ? "!" : Icon == MB_ICONQUESTION ? "?" : "i";
      c->Brush()->SetColor(colour);
      c->Pen()->SetColor(colour);
      c->Ellipse(12, 12, 44, 44);
      c->Font()->Assign(Font());
      c->Font()->SetColor(clWhite);
      c->Font()->SetStyle(TFontStyles{fsBold});
      c->Brush()->SetStyle(bsClear);
      RECT g{12, 12, 44, 44};
      DrawText(c->Handle(), glyph, &g, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    RECT tr = TextRect;
    DrawText(c->Handle(), Text, &tr, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  }
};

const char* ButtonCaption(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
  }
}

}  // namespace

TForm* CreateMessageBoxForm(const TMessageBoxRequest& Request) {
  auto form = std::make_unique<TMessageForm>(nullptr);
  // The box belongs to the window it speaks for (the active one when none is named), so that it
  // stands above that window, also above one that stays on top of the others.
  HWND owner = reinterpret_cast<HWND>(Request.Owner);
  if (!owner || !IsWindow(owner)) owner = GetActiveWindow();
  if (owner && IsWindow(owner)) form->SetParentWindow(GetAncestor(owner, GA_ROOT));
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetPosition(poScreenCenter);
  form->SetCaption(Request.Caption);
  form->Text = Request.Text;
  form->Icon = Request.Flags & MB_ICONMASK;
  form->Font()->SetName("MS Sans Serif");

  const int iconSpace = form->Icon ? 56 : 12;
  HDC dc = GetDC(nullptr);
  TCanvas measure;
  measure.SetHandle(dc);
  measure.Font()->Assign(form->Font());
  int maxWidth = std::max(200, Screen().Width() / 2);
  RECT tr{0, 0, maxWidth, 0};
  DrawText(measure.Handle(), Request.Text, &tr, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  measure.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);

  std::vector<int> answers = Request.Answers();
  const int bw = 75, bh = 25, gap = 8;
  int buttonsWidth = int(answers.size()) * bw + (int(answers.size()) - 1) * gap;
  int textHeight = std::max(int(tr.bottom), form->Icon ? 32 : 0);
  int clientW = std::max(iconSpace + int(tr.right) + 16, buttonsWidth + 24);
  int clientH = 16 + textHeight + 16 + bh + 12;
  form->TextRect = Rect(iconSpace, 16 + (textHeight - tr.bottom) / 2, iconSpace + tr.right, 16 + textHeight);
  form->SetClientWidth(clientW);
  form->SetClientHeight(clientH);

  int defaultAnswer = Request.DefaultAnswer();
  int x = (clientW - buttonsWidth) / 2;
  for (int answer : answers) {
    auto* b = new TMsgButton(form.get());
    b->SetParent(form.get());
    b->SetCaption(ButtonCaption(answer));
    b->Answer = answer;
    b->SetBounds(x, clientH - bh - 12, bw, bh);
    if (answer == defaultAnswer) {
      b->IsDefault = true;
      form->DefaultButton = b;
      form->SetActiveControl(b);
    }
    x += bw + gap;
  }
  if (std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end()) form->EscAnswer = IDCANCEL;
  else if (answers.size() == 1) form->EscAnswer = IDOK;
  return form.release();
}

int TFormResponder::MessageBox(const TMessageBoxRequest& Request) {
  if (!ScreenInitialized()) return Request.DefaultAnswer();
  std::unique_ptr<TForm> form(CreateMessageBoxForm(Request));
  int result = form->ShowModal();
  // Closing the box (its close button, the end of the program) answers Cancel where there is
  // one, else OK for a box with OK alone, else the default button.
  std::vector<int> answers = Request.Answers();
  if (std::find(answers.begin(), answers.end(), result) == answers.end())
    result = answers.size() == 1 ? answers.front() : Request.DefaultAnswer();
  return result;
}

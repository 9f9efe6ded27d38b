#include "app/uQor_Form.h"

#include <algorithm>

#include "platform/win/Keys.h"

namespace {

const char* const kQorFormResource =
    "object Qor_Form: TQor_Form\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Caption = 'Qor_Form'\n"
    "  DefaultMonitor = dmDesktop\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Height = -11\n"
    "  KeyPreview = True\n"
    "  OnKeyDown = FormKeyDown\n"
    "end\n";

}  // namespace

TQor_Form::TQor_Form(TComponent* AOwner) : TForm(AOwner, 0) {}

void TQor_Form::PublishProperties(TPublisher<TQor_Form>& P) { P.Method("FormKeyDown", &TQor_Form::FormKeyDown); }

void TQor_Form::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (Key != VK_F12) return;
  Key = 0;
  BringToFront();
  SetBounds(0, 0, std::max(Width(), 100), std::max(Height(), 100));
}

void qorCenterOnActiveMonitor(TCustomForm* Form) {
  if (!Form) return;
  TMonitor* monitor = nullptr;
  if (TCustomForm* active = Screen().ActiveForm()) {
    monitor = active->Monitor();
  } else if (TCustomForm* main = Application().MainForm()) {
    monitor = main->Monitor();
  } else {
    monitor = Screen().PrimaryMonitor();
    if (!monitor) throw Exception("qorCenterOnActiveMonitor - No primary monitor");
  }
  if (!monitor) return;
  const TRect work = monitor->WorkareaRect();
  const int left = (work.left + work.right) / 2 - Form->Width() / 2;
  const int top = (work.top + work.bottom) / 2 - Form->Height() / 2;
  Form->SetDefaultMonitor(dmDesktop);
  Form->SetPosition(poDesigned);
  Form->SetBounds(left, top, Form->Width(), Form->Height());
}

void qorRegisterQorForm() {
  static const bool Registered = [] {
    RegisterClass(TQor_Form::StaticClass());
    RegisterFormResource("TQor_Form", kQorFormResource);
    return true;
  }();
  (void)Registered;
}

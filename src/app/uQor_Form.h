#pragma once
// The base form of the makers' library: it sees keys before its controls, and F12 pulls it
// back to the top left corner of the desktop when it went out of reach. Descendants centre
// themselves on the monitor the user works on with qorCenterOnActiveMonitor.

#include <cstdint>

#include "platform/vcl/Forms.h"

class TQor_Form : public TForm {
  BX_CLASS(TQor_Form, TForm)
public:
  explicit TQor_Form(TComponent* AOwner);
  static void PublishProperties(TPublisher<TQor_Form>& P);

  // F12 brings the form to the front at (0, 0), at least 100 x 100; the key is consumed.
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
};

// Moves Form to the centre of the work area of the active form's monitor (else the main
// form's, else the primary monitor's) and keeps it there: its position becomes "designed" and
// its default monitor the desktop. Raises "qorCenterOnActiveMonitor - No primary monitor" when
// it falls back to the primary monitor and no monitor is primary.
void qorCenterOnActiveMonitor(TCustomForm* Form);

// Registers the base form's class and form resource (once).
void qorRegisterQorForm();

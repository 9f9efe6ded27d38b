// Frames: panels of controls with a form resource of their own.

#include "platform/vcl/Forms.h"

void TCustomFrame::PublishProperties(TPublisher<TCustomFrame>&) {}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 320;
  FHeight = 240;
}

void TCustomFrame::AfterConstruction() {
  if (FResourceRead || ClassType() == TFrame::StaticClass()) return;
  FResourceRead = true;
  // The resource names the frame after its class's designer; the frame keeps the name it has.
  const String name = Name();
  InitInheritedComponent(this, TFrame::StaticClass());
  if (!name.empty() && Name() != name) SetName(name);
}

void TCustomFrame::ReadState(TReader* Reader) {
  // Read inline from a form: the frame's own resource first, then the form's changes to it.
  AfterConstruction();
  TCustomControl::ReadState(Reader);
}

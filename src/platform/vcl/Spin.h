#pragma once
// The spin button (two arrow buttons, up above down) and the spin edit: a whole-number edit with
// a spin button inside its right edge. The arrows, the Up and Down keys and the wheel step the
// value by Increment within MinValue..MaxValue (no limits while the two are equal).

#include <memory>

#include "platform/vcl/StdCtrls.h"

class TTimer;

class TSpinButton : public TCustomControl {
  BX_CLASS(TSpinButton, TCustomControl)
public:
  explicit TSpinButton(TComponent* AOwner);
  ~TSpinButton() override;
  // A press on an arrow clicks it at once and, held, again after 400 ms and every 100 ms.
  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;
  // The arrow held down: 1 up, -1 down, 0 none.
  int Pressed() const { return FPressed; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  void Repeat(TObject* Sender);
  void Fire();
  int FPressed = 0;
  std::unique_ptr<TTimer> FTimer;
};

class TSpinEdit : public TCustomEdit {
  BX_CLASS(TSpinEdit, TCustomEdit)
public:
  static void PublishProperties(TPublisher<TSpinEdit>& P);
  explicit TSpinEdit(TComponent* AOwner);

  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value) { FMinValue = Value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value) { FMaxValue = Value; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value) { FIncrement = Value; }
  // False: the user cannot type; the arrows, keys and wheel still step the value.
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
  // The number in the text (MinValue when the text is not one).
  int Value() const;
  void SetValue(int Value);
  TSpinButton* Button() const { return FButton; }

  void Dispatch(TMessage& Message) override;

protected:
  void CreateWnd() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  virtual void UpClick(TObject* Sender);
  virtual void DownClick(TObject* Sender);
  int CheckValue(int Value) const;

private:
  void PlaceButton();
  int FMinValue = 0, FMaxValue = 0, FIncrement = 1;
  bool FEditorEnabled = true;
  TSpinButton* FButton = nullptr;  // owned as a child component
};

void RegisterSpin();

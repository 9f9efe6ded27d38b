#pragma once
// The popup editor: a drop-down editor whose popup shows any control the application lends it
// (PopupControl). The control moves into the popup window while it is open and goes back to its
// former parent, alignment, bounds, visibility and (for a form) border style when it closes; a
// former parent freed meanwhile is not returned to (the control then stays hidden). The popup
// takes the focus and runs its own message loop while open.

#include "ui/editorset/cxDropDownEdit.h"

class TcxCustomPopupEdit;

class TcxCustomPopupEditProperties : public TcxCustomDropDownEditProperties {
  BX_CLASS(TcxCustomPopupEditProperties, TcxCustomDropDownEditProperties)
public:
  explicit TcxCustomPopupEditProperties(TPersistent* AOwner);
  ~TcxCustomPopupEditProperties() override;

  // Cleared when the control is freed.
  TControl* PopupControl() const { return FPopupControl; }
  void SetPopupControl(TControl* Value);

  void Assign(TPersistent* Source) override;
  bool PopupShowsLookupList() override { return false; }
  bool PopupTakesFocus() override { return true; }
  TPopupWindowFactory GetPopupWindowClass() override;
  TClass GetContainerClass() override;
  void HandleComponentFreed(TObject* Sender, TComponent* AComponent) override;

private:
  TControl* FPopupControl = nullptr;
};

class TcxPopupEditProperties : public TcxCustomPopupEditProperties {
  BX_CLASS(TcxPopupEditProperties, TcxCustomPopupEditProperties)
public:
  static void PublishProperties(TPublisher<TcxPopupEditProperties>& P);
  explicit TcxPopupEditProperties(TPersistent* AOwner);
};

// The 3-D frame of the popup editor's window: two raised rings, an inactive-border line and a
// face line, whatever the client edge.
class TcxPopupEditPopupWindowViewInfo : public TcxCustomEditPopupWindowViewInfo {
  BX_CLASS(TcxPopupEditPopupWindowViewInfo, TcxCustomEditPopupWindowViewInfo)
public:
  using TcxCustomEditPopupWindowViewInfo::TcxCustomEditPopupWindowViewInfo;

protected:
  void DrawFrame(TcxCanvas& ACanvas, const TRect& R) override;
};

class TcxPopupEditPopupWindow : public TcxCustomEditPopupWindow {
  BX_CLASS(TcxPopupEditPopupWindow, TcxCustomEditPopupWindow)
public:
  explicit TcxPopupEditPopupWindow(TWinControl* AOwnerControl);
  TClass GetViewInfoClass() override { return TcxPopupEditPopupWindowViewInfo::StaticClass(); }
};

class TcxCustomPopupEdit : public TcxCustomDropDownEdit {
  BX_CLASS(TcxCustomPopupEdit, TcxCustomDropDownEdit)
public:
  explicit TcxCustomPopupEdit(TComponent* AOwner);
  TcxCustomPopupEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomPopupEdit() override;

  TcxCustomPopupEditProperties* Properties() const {
    return static_cast<TcxCustomPopupEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomPopupEditProperties* ActiveProperties() {
    return static_cast<TcxCustomPopupEditProperties*>(GetEffectiveProperties());
  }
  // The control lent to the popup now (none while closed).
  TControl* LentControl() const { return FLentControl; }

  // Closes from inside the popup: the window closes on a posted message and the closed handling
  // runs with the reason (no list selection, no posting of ClosePopup).
  virtual void PostClosePopup(TcxEditCloseUpReason AReason);
  // Gives the lent control back.
  virtual void RestorePopupControl();
  // Remembers what the lent control had before.
  virtual void SavePopupControlData();

  bool CanOpenPopup() override;
  void InitPopup() override;
  void SetupPopupWindow() override;
  TSize GetPopupContentSize() override;
  void PositionPopupContent(const TRect& AClientRect) override;
  TWinControl* GetPopupFocusControl() override;
  void HandlePopupClosed(TObject* Sender) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TClass GetPropertiesClass() override;

private:
  void Unwatch();
  TControl* FLentControl = nullptr;
  TWinControl* FPrevParent = nullptr;
  TAlign FPrevAlign = alNone;
  TRect FPrevBounds{};
  bool FPrevVisible = false;
  TFormBorderStyle FPrevBorderStyle = bsNone;
  bool FLentIsForm = false;
};

class TcxPopupEdit : public TcxCustomPopupEdit {
  BX_CLASS(TcxPopupEdit, TcxCustomPopupEdit)
public:
  static void PublishProperties(TPublisher<TcxPopupEdit>& P);
  explicit TcxPopupEdit(TComponent* AOwner) : TcxCustomPopupEdit(AOwner) {}
  TcxPopupEditProperties* Properties() const {
    return static_cast<TcxPopupEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxPopupEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxPopupEditProperties::StaticClass(); }
};

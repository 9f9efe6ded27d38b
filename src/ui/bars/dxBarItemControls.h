#pragma once
// Item controls: the light view object (no window) of one shown link in one bar control. It
// answers the bar's questions about the item's state (caption, glyph, enabled, shortcut, hint),
// paints through the manager's painter and turns the bar's events into item actions. The bar
// control makes one per shown link through the item-class registry and frees it when the link
// goes or is hidden.

#include "platform/classes/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "platform/vcl/Menus.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarTypes.h"

class TBitmap;
class TCustomImageList;

class TdxBarItemControl : public TObject {
  BX_CLASS(TdxBarItemControl, TObject)
public:
  // Made from the registry's class reference with the link.
  using TOwnerType = TdxBarItemLink;
  explicit TdxBarItemControl(TdxBarItemLink* ALink);
  ~TdxBarItemControl() override;

  TdxBarItemLink* Link() const { return FLink; }
  TCustomdxBarControl* Bar() const { return FBar; }
  TCustomdxBarControl* Parent() const { return FBar; }
  TdxBarItem* Item() const;
  TdxBarManager* BarManager() const;
  TdxBarItemControlPainterClass Painter() const;

  // The flags the bar's layout and menu mode keep.
  bool LineBreak = false;
  bool LineEnd = false;
  bool Active() const { return FActive; }
  // Set by the bar's layout on the last control of each row and of the window.
  bool EndsRow() const { return LineEnd; }

  virtual String GetCaption() const;
  virtual TBitmap* GetGlyph() const;
  virtual int GetImageIndex() const;
  virtual String GetHint() const;
  virtual TShortCut GetShortCut() const;
  virtual bool IsEnabled() const;
  virtual int GetWidth() const { return 0; }
  virtual int GetHeight() const { return 0; }
  // Whether the keyboard selection may rest on the control.
  virtual bool CanSelect() const { return true; }
  // Whether a shortcut or an accelerator may click the control directly (an accelerator that
  // is not unique, or a control that cannot, only selects it).
  virtual bool CanClickByAccel() const { return true; }
  virtual bool CanClick() const { return IsEnabled(); }
  virtual bool MayListInQuickCustomization() const { return true; }
  // A control that hosts a window (edit, combo) and whether that window is being edited.
  virtual bool IsWindowControl() const { return false; }
  virtual bool IsEditing() const { return false; }
  // Runs the item's click (the keyboard's choice or a released mouse press).
  virtual void Click(bool AKeyboard);
  virtual void ControlActivate();
  virtual void ControlInactivate();
  // Repaints the control in its bar.
  virtual void Repaint();
  virtual void Paint(const TRect& ARect, int APaintType) {}

  // Refreshes pushed by the item and the link.
  virtual void CaptionChanged() { Changed(); }
  virtual void EnabledChanged() { Repaint(); }
  virtual void GlyphChanged() { Repaint(); }
  virtual void ShortCutChanged() {}
  virtual void VisibleChanged() { Changed(); }
  virtual void WidthChanged() { Changed(); }
  virtual void PaintStyleChanged() { Changed(); }
  virtual void BeginGroupChanged() { Changed(); }
  // The bar lays itself out again.
  virtual void Changed();

protected:
  TdxBarItemLink* FLink;
  TCustomdxBarControl* FBar;
  bool FActive = false;
};

class TdxBarButtonControl : public TdxBarItemControl {
  BX_CLASS(TdxBarButtonControl, TdxBarItemControl)
public:
  explicit TdxBarButtonControl(TdxBarItemLink* ALink) : TdxBarItemControl(ALink) {}
  bool DroppedDown = false;
  bool MousePressed = false;
  virtual void DownChanged() { Repaint(); }
  virtual void ButtonStyleChanged() { Changed(); }
  // A bsChecked button toggles Down before its item's click runs.
  void Click(bool AKeyboard) override;
};

class TdxBarWindowItemControl : public TdxBarItemControl {
  BX_CLASS(TdxBarWindowItemControl, TdxBarItemControl)
public:
  explicit TdxBarWindowItemControl(TdxBarItemLink* ALink) : TdxBarItemControl(ALink) {}
  bool IsWindowControl() const override { return true; }
  bool IsEditing() const override { return FEditing; }
  bool CanClickByAccel() const override { return false; }
  // The in-place edit window, while it exists.
  HWND EditHandle() const { return FEditHandle; }
  bool ReadOnly() const { return FReadOnly; }
  void SetEditing(bool Value) { FEditing = Value; }

protected:
  HWND FEditHandle = nullptr;
  bool FEditing = false;
  bool FReadOnly = false;
};

class TdxBarEditControl : public TdxBarWindowItemControl {
  BX_CLASS(TdxBarEditControl, TdxBarWindowItemControl)
public:
  explicit TdxBarEditControl(TdxBarItemLink* ALink) : TdxBarWindowItemControl(ALink) {}
};

class TCustomdxBarComboControl : public TdxBarEditControl {
  BX_CLASS(TCustomdxBarComboControl, TdxBarEditControl)
public:
  explicit TCustomdxBarComboControl(TdxBarItemLink* ALink) : TdxBarEditControl(ALink) {}
};

class TdxBarComboControl : public TCustomdxBarComboControl {
  BX_CLASS(TdxBarComboControl, TCustomdxBarComboControl)
public:
  explicit TdxBarComboControl(TdxBarItemLink* ALink) : TCustomdxBarComboControl(ALink) {}
  // Shows the list entry at AIndex while the drop-down list is open.
  virtual void ShowIndex(int AIndex) {}
};

class TdxBarSubItemControl : public TdxBarButtonControl {
  BX_CLASS(TdxBarSubItemControl, TdxBarButtonControl)
public:
  explicit TdxBarSubItemControl(TdxBarItemLink* ALink) : TdxBarButtonControl(ALink) {}
  // The sub-menu is opened from the keyboard (its first entry is then selected).
  bool OpenedByKeyboard = false;
  bool OpenedByMouse = false;
  // Opens the sub-menu (the menu window is built by the sub-menu control).
  virtual void DropDown(bool AByMouse);
  void Click(bool AKeyboard) override;
};

class TdxBarContainerItemControl : public TdxBarSubItemControl {
  BX_CLASS(TdxBarContainerItemControl, TdxBarSubItemControl)
public:
  explicit TdxBarContainerItemControl(TdxBarItemLink* ALink) : TdxBarSubItemControl(ALink) {}
};

class TdxBarQuickCustExtButtonControl : public TdxBarButtonControl {
  BX_CLASS(TdxBarQuickCustExtButtonControl, TdxBarButtonControl)
public:
  explicit TdxBarQuickCustExtButtonControl(TdxBarItemLink* ALink) : TdxBarButtonControl(ALink) {}
  bool MayListInQuickCustomization() const override { return false; }
};

class TdxBarQuickCustItemControl : public TdxBarButtonControl {
  BX_CLASS(TdxBarQuickCustItemControl, TdxBarButtonControl)
public:
  explicit TdxBarQuickCustItemControl(TdxBarItemLink* ALink) : TdxBarButtonControl(ALink) {}
  bool MayListInQuickCustomization() const override { return false; }
};

class TSystemMenuSubItemControl : public TdxBarSubItemControl {
  BX_CLASS(TSystemMenuSubItemControl, TdxBarSubItemControl)
public:
  explicit TSystemMenuSubItemControl(TdxBarItemLink* ALink) : TdxBarSubItemControl(ALink) {}
  bool MayListInQuickCustomization() const override { return false; }
  bool CanClick() const override;
};

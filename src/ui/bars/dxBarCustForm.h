#pragma once
// The customize dialog of the bar manager: while it is open the manager is customizing. Its
// pages list the toolbars (a check square shows or hides each; new, rename, delete, reset),
// the commands by category (drawn in the look of the manager's item painter; a command dragged
// from the list lands on a bar) and the options the layout storage keeps. One dialog exists
// per process; the unit routines below keep it up to date with changes made elsewhere and do
// nothing while it is closed.

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/dxBarCustFormRoutines.h"
#include "ui/bars/dxBarTypes.h"

class TBevel;
class TCheckBox;
class TComboBox;
class TPageControl;
class TPanel;
class TSpeedButton;
class TTabSheet;

// ---- Painters of the command list ----------------------------------------------------------------
// Stateless: one shared instance per look, chosen from the manager's item painter (the XP item
// painter gives the XP look, Office 2003 its own, the flat one the flat look, any other the
// standard one). Rect is the whole line.
class TdxBarCustomizingFormPainter {
public:
  virtual ~TdxBarCustomizingFormPainter() = default;
  static const TdxBarCustomizingFormPainter* Instance();
  // The right-pointing arrow of sub-items and drop-down buttons, 3 wide and 6 high from (X, Y).
  virtual void DrawArrow(TCanvas* ACanvas, int X, bool ASelected, int Y) const;
  // The colour of a line (selected or not); AItem may be null.
  virtual TColor GetBrushColor(bool ASelected, TdxBarItem* AItem) const;
  virtual void DrawItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                        TdxBarItem* AItem) const;
  virtual void DrawEditItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                            TdxBarItem* AItem) const;
  virtual void DrawFocusRect(TCanvas* ACanvas, const TRect& R, TdxBarItem* AItem) const;
  virtual TColor GetTextColor(bool ASelected) const;

protected:
  // An edit item's caption and the gap after it; gives where the edit box starts.
  int DrawEditItemCaption(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                          TdxBarItem* AItem) const;
  // Shared steps of the line: the glyph (image-list image or bitmap) centred in a box.
  static void DrawGlyph(TCanvas* ACanvas, const TRect& ABox, TdxBarItem* AItem);
  static bool HasGlyph(TdxBarItem* AItem);
  // A sub-item that is no container, or a drop-down button: the line shows an arrow.
  static bool ShowsArrow(TdxBarItem* AItem);
  static bool IsDropDownButton(TdxBarItem* AItem);
  static bool IsContainer(TdxBarItem* AItem);
  // The caption as the list shows it (a container's in parentheses).
  static String LineCaption(const String& ACaption, TdxBarItem* AItem);
};

class TdxBarCustomizingFormStandardPainter : public TdxBarCustomizingFormPainter {
public:
  static const TdxBarCustomizingFormStandardPainter* Instance();
  void DrawFocusRect(TCanvas* ACanvas, const TRect& R, TdxBarItem* AItem) const override;
};

class TdxBarCustomizingFormFlatPainter : public TdxBarCustomizingFormPainter {
public:
  static const TdxBarCustomizingFormFlatPainter* Instance();
  TColor GetBrushColor(bool ASelected, TdxBarItem* AItem) const override;
  TColor GetTextColor(bool ASelected) const override;
  void DrawItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                TdxBarItem* AItem) const override;
  void DrawEditItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                    TdxBarItem* AItem) const override;

protected:
  // The unselected glyph box (button face here, a gradient in the Office 2003 look).
  virtual void FillGlyphBox(HDC DC, const TRect& R) const;
  // A selected line's or part's frame.
  virtual void FrameSelection(HDC DC, const TRect& R) const;
  virtual TColor UnselectedFrameColor() const;
};

class TdxBarCustomizingFormOffice11Painter : public TdxBarCustomizingFormFlatPainter {
public:
  static const TdxBarCustomizingFormOffice11Painter* Instance();
  TColor GetBrushColor(bool ASelected, TdxBarItem* AItem) const override;
  TColor GetTextColor(bool ASelected) const override;

protected:
  void FillGlyphBox(HDC DC, const TRect& R) const override;
  void FrameSelection(HDC DC, const TRect& R) const override;
  TColor UnselectedFrameColor() const override;
};

class TdxBarCustomizingFormXPPainter : public TdxBarCustomizingFormPainter {
public:
  static const TdxBarCustomizingFormXPPainter* Instance();
  void DrawItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                TdxBarItem* AItem) const override;
  void DrawEditItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                    TdxBarItem* AItem) const override;
  void DrawFocusRect(TCanvas* ACanvas, const TRect& R, TdxBarItem* AItem) const override;
};

using TdxBarCustomizingFormPainterClass = const TdxBarCustomizingFormPainter*;
// The look of the command list for a manager (the standard one for null).
TdxBarCustomizingFormPainterClass CustomizingFormPainterClass(TdxBarManager* AManager);

// ---- The dialog's lists ---------------------------------------------------------------------------
// One line per bar with a check square (as wide as a line is high) at the left: a click in the
// square, a double click anywhere or Space shows or hides the bar when it may be closed, else
// beeps.
class TCheckListBox : public TListBox {
  BX_CLASS(TCheckListBox, TListBox)
public:
  explicit TCheckListBox(TComponent* AOwner);
  ~TCheckListBox() override;
  TdxBarManager* BarManager() const { return FBarManager; }
  void SetBarManager(TdxBarManager* Value) { FBarManager = Value; }
  // The bar of a line (null outside the lines).
  TdxBar* BarOfLine(int AIndex);
  int LineOfBar(TdxBar* ABar);
  // Shows or hides the bar of a line (beeps when it may not be closed).
  void ToggleLine(int AIndex);
  int CheckWidth() const { return ItemHeight(); }
  TRect CheckRect(int AIndex);
  void Dispatch(TMessage& Message) override;

protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void KeyPress(uint32_t& Key) override;

private:
  TdxBarManager* FBarManager = nullptr;
};

// The commands of a category, drawn by the customizing painter; lines 22 pixels high. Pressing
// on a command and moving past the drag threshold starts the customizing drag of its item.
class TCommandsListBox : public TListBox {
  BX_CLASS(TCommandsListBox, TListBox)
public:
  explicit TCommandsListBox(TComponent* AOwner);
  ~TCommandsListBox() override;
  TdxBarManager* BarManager() const { return FBarManager; }
  void SetBarManager(TdxBarManager* Value) { FBarManager = Value; }
  // The item of a line, and the line under a client point (-1 when none).
  TdxBarItem* ItemOfLine(int AIndex);
  int LineAt(const TPoint& AClientPoint);
  TdxBarItem* ItemAt(const TPoint& AClientPoint);
  void Dispatch(TMessage& Message) override;

protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;

private:
  TdxBarManager* FBarManager = nullptr;
};

// The customizing drag of an item dropped from the command list (the link-dragging unit
// registers it; without one a press only selects). The handler runs the modal drag loop.
using TdxBarItemDragAndDropHandler = void (*)(TdxBarManager* AManager, TdxBarItem* AItem);
void SetBarItemDragAndDropHandler(TdxBarItemDragAndDropHandler AHandler);
TdxBarItemDragAndDropHandler BarItemDragAndDropHandler();

// ---- The dialog ------------------------------------------------------------------------------------
class TdxBarCustomizingForm : public TForm {
  BX_CLASS(TdxBarCustomizingForm, TForm)
public:
  explicit TdxBarCustomizingForm(TdxBarManager* AManager);
  ~TdxBarCustomizingForm() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  TCheckListBox* BarsList() const { return FBarsList; }
  TCommandsListBox* CommandsList() const { return FCommandsList; }
  TListBox* CategoriesList() const { return LCategories; }
  TPageControl* Pages() const { return PageControl; }
  // A named part of the dialog (its components keep the names of the classic dialog).
  template <class T>
  T* Part(const char* AName) const {
    return dynamic_cast<T*>(FindComponent(AName));
  }

  // Brought up to date from outside (the unit routines call these).
  void FillBars();
  void RemoveBar(TdxBar* ABar);
  void UpdateBar(TdxBar* ABar);
  void SelectItem(TdxBarItem* AItem, bool AForce);
  void RelistCommands();
  void ReadOptions();
  void RefreshStyle();
  void RefreshHelpButton();
  int ShownCategory();

  // The event handlers of the dialog's controls.
  void FormClose(TObject* Sender, TCloseAction& Action);
  void PageControlChange(TObject* Sender);
  void BHelpClick(TObject* Sender);
  void BCloseClick(TObject* Sender);
  void BarsListClick(TObject* Sender);
  void BBarNewClick(TObject* Sender);
  void BBarRenameClick(TObject* Sender);
  void BBarDeleteClick(TObject* Sender);
  void BBarResetClick(TObject* Sender);
  void LCategoriesClick(TObject* Sender);
  void LCommandsClick(TObject* Sender);
  void CBMenusShowRecentItemsFirstClick(TObject* Sender);
  void CBShowFullMenusAfterDelayClick(TObject* Sender);
  void BResetUsageDataClick(TObject* Sender);
  void CBLargeIconsClick(TObject* Sender);
  void CBHint1Click(TObject* Sender);
  void CBHint1ExClick(TObject* Sender);
  void CBHint2Click(TObject* Sender);
  void ComboBoxMenuAnimationsClick(TObject* Sender);

  // The wheel over a list box while the focus is elsewhere scrolls that list box: the system's
  // wheel line count of lines, or one page when the system asks for page scrolling. True when
  // the wheel went to a list box.
  bool ScrollListUnderWheel(int AWheelDelta, const TPoint& AScreenPoint);
  // The dialog keeps with the window of the form it customizes (the frame of an MDI child):
  // dragged along as far as the window moves (kept on the work area), hidden while it is
  // hidden or minimized and shown again with it. Its owner's messages call this.
  void FollowOwnerForm();
  // Brings the shown page's selection up to date (the toolbar buttons, or the command's
  // description; the bars' selected link gives way to the command list's).
  void RefreshSelection();
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  void BuildControls();
  void SetTexts();
  void UpdateBarButtons();
  void UpdateOptionStates();
  bool IsDesigning() const;
  // The window the dialog follows, and where it was last seen (not minimized).
  HWND FollowedWindow() const;
  void PassActivationToOwner(WPARAM AState, LPARAM AOtherWindow);
  void WindowGone();
  TdxBarManager* FBarManager;
  TRect FFollowedRect{};
  bool FFollowing = false;         // the followed window's place is known
  bool FHiddenWithOwner = false;   // hidden because the followed window is
  bool FWindowGone = false;        // the window went without the dialog
  TCheckListBox* FBarsList = nullptr;
  TCommandsListBox* FCommandsList = nullptr;
  bool FSelectingItem = false;    // the dialog itself changes the selection
  bool FReadingOptions = false;   // the options are written into the controls

  TPageControl* PageControl = nullptr;
  TTabSheet *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr,
            *TabSheet5 = nullptr;
  TButton* BClose = nullptr;
  TSpeedButton* BHelp = nullptr;
  TLabel* LabelToobars = nullptr;
  TButton *BBarNew = nullptr, *BBarRename = nullptr, *BBarDelete = nullptr, *BBarReset = nullptr;
  TLabel *LabelCategories = nullptr, *LabelCommands = nullptr, *LabelDescription = nullptr,
         *DescriptionLabel = nullptr;
  TBevel* Bevel1 = nullptr;
  TListBox* LCategories = nullptr;
  TPanel *StandardOptionsPanel = nullptr, *EnhancedOptionsPanel = nullptr;
  TLabel* LabelMenuAnimations = nullptr;
  TComboBox *ComboBoxMenuAnimations = nullptr, *ComboBoxMenuAnimationsEx = nullptr;
  TCheckBox *CBHint1 = nullptr, *CBHint2 = nullptr, *CBLargeIcons = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TBevel *Bevel2 = nullptr, *Bevel3 = nullptr;
  TCheckBox *CBHint1Ex = nullptr, *CBHint2Ex = nullptr, *CBLargeIconsEx = nullptr,
            *CBMenusShowRecentItemsFirst = nullptr, *CBShowFullMenusAfterDelay = nullptr;
  TButton* BResetUsageData = nullptr;
};

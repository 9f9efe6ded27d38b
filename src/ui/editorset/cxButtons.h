#pragma once
// The suite's push button: a native button that draws itself through the look-and-feel
// painter, with a glyph beside the caption, face colours per state, hot tracking and two
// drop-down kinds that open a popup menu under the button. The glyph classes make the image of
// each button state once and keep it in image lists that every button of the process shares
// (one list per image size).

#include <memory>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

class TcxCanvas;
class TcxLookAndFeel;
class TcxCustomButton;
class TPopupMenu;
class TControlCanvas;
struct DRAWITEMSTRUCT;

enum TcxButtonKind { cxbkStandard, cxbkDropDown, cxbkDropDownButton };
BX_ENUM_NAMES(TcxButtonKind, "cxbkStandard", "cxbkDropDown", "cxbkDropDownButton")
BX_ENUM_NAMES(TcxButtonState, "cxbsDefault", "cxbsNormal", "cxbsHot", "cxbsPressed", "cxbsDisabled")
using TcxButtonAssignedColors = TSet<TcxButtonState>;

// The painter a push button (and what is drawn like one) uses: the look and feel's painter,
// except that the Office 2003 look draws buttons themed when the button theme is available and
// in the standard look otherwise.
TcxLookAndFeelPainterClass GetButtonPainter(TcxLookAndFeel* ALookAndFeel);

// ---- Colours ------------------------------------------------------------------------------------

// The face colour of each button state. An unassigned colour is clDefault, for which the painter
// uses its own face colour; the normal state falls back to Default, the others to Normal.
class TcxButtonColors : public TPersistent {
  BX_CLASS(TcxButtonColors, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxButtonColors>& P);
  explicit TcxButtonColors(TcxCustomButton* AButton);
  void Assign(TPersistent* Source) override;

  // The colour a state is drawn with.
  TColor GetColor(TcxButtonState AState) const;
  // The stored colour of a state (clDefault when unassigned).
  TColor Color(TcxButtonState AState) const { return FColors[AState]; }
  // clNone and clDefault unassign the state.
  void SetColor(TcxButtonState AState, TColor Value);
  TcxButtonAssignedColors AssignedColors() const { return FAssignedColors; }
  // Acts only while the button is designed; at run time the set follows the colour writers.
  void SetAssignedColors(TcxButtonAssignedColors Value);

private:
  void Changed();
  TcxCustomButton* FButton;
  TcxButtonAssignedColors FAssignedColors;
  TColor FColors[5] = {clDefault, clDefault, clDefault, clDefault, clDefault};
};

// ---- Glyph images -------------------------------------------------------------------------------

// All glyph images of one width and height. Slots are handed out and given back; a freed slot
// is reused before the list grows.
class TcxGlyphList : public TImageList {
  BX_CLASS(TcxGlyphList, TImageList)
public:
  TcxGlyphList(int AWidth, int AHeight);
  // A free slot (the image is appended when every slot is used).
  int AllocateIndex(TBitmap* AImage);
  // A slot holding the image, masked by the colour.
  int AddGlyph(TBitmap* AImage, TColor AMaskColor);
  void ReleaseIndex(int AIndex);
  int UseCount() const { return FCount; }

private:
  TBits FUsedSlots;
  int FCount = 0;
};

// The lists of the process, one per image size.
class TcxGlyphCache : public TObject {
  BX_CLASS(TcxGlyphCache, TObject)
public:
  TcxGlyphCache() = default;
  ~TcxGlyphCache() override;
  // The list of that size, made when there is none.
  TcxGlyphList* GetList(int AWidth, int AHeight);
  // A list nobody uses any more is freed.
  void ReturnList(TcxGlyphList* AList);
  int ListCount() const { return int(FLists.size()); }

private:
  std::vector<TcxGlyphList*> FLists;
};

// The shared cache (null while no glyph exists).
TcxGlyphCache* GlyphCache();

// ---- Button glyph -------------------------------------------------------------------------------

// Image kinds, in the order in which the images stand side by side in a glyph bitmap.
enum TcxButtonGlyphImage { cxgiUp, cxgiDisabled, cxgiDown, cxgiExclusive };

// Where CalcLayout puts the glyph and the caption.
struct TcxButtonGlyphLayout {
  TPoint GlyphPos{};
  TRect TextBounds{};
};

// A button's glyph bitmap (up to four images side by side), the image each state shows and the
// layout of glyph and caption.
class TcxButtonGlyph : public TObject {
  BX_CLASS(TcxButtonGlyph, TObject)
public:
  TcxButtonGlyph();
  ~TcxButtonGlyph() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  // Copies the bitmap (nullptr empties it). A height that divides the width evenly sets the
  // number of images (1 when that would be above 4); an uneven width keeps it.
  void SetGlyph(TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  // 0 is ignored, above 4 becomes 4.
  void SetNumGlyphs(int Value);
  // The size of one image; (0, 0) for an empty glyph.
  TSize ImageSize() const;

  // The slot in the shared list of the image that the state shows (-1 for an empty glyph).
  virtual int GetStateImageIndex(TcxButtonState AState);
  virtual void GetTextMargins(TButtonLayout ALayout, TRect& AMargins);
  bool CanWordWrap(bool AWordWrap) const;
  TcxButtonGlyphLayout CalcLayout(TcxCanvas& ACanvas, const TRect& AClient, const TPoint& AOffset,
                                  const String& ACaption, TButtonLayout ALayout, int AMargin, int ASpacing,
                                  int ABiDiFlags, bool AWordWrap);
  // Lays out and draws glyph and caption in the client rectangle.
  void Draw(TcxCanvas& ACanvas, const TRect& AClient, const TPoint& AOffset, const String& ACaption,
            TButtonLayout ALayout, int AMargin, int ASpacing, TcxButtonState AState, int ABiDiFlags,
            bool AWordWrap);
  // Gives every made image back to the shared list.
  void ReleaseImages();
  TcxGlyphList* GlyphList() const { return FGlyphList; }

  TNotifyEvent OnChange;

private:
  void GlyphChanged(TObject* Sender);
  void DrawCaption(TcxCanvas& ACanvas, const String& ACaption, const TRect& ABounds, TcxButtonState AState,
                   int ABiDiFlags, bool AWordWrap);
  std::unique_ptr<TBitmap> MakeImage(TcxButtonGlyphImage AKind, int AWidth, int AHeight);
  std::unique_ptr<TBitmap> FGlyph;
  TcxGlyphList* FGlyphList = nullptr;
  int FIndexes[4] = {-1, -1, -1, -1};
  TColor FTransparentColor = clOlive;
  int FNumGlyphs = 1;
};

// ---- Button -------------------------------------------------------------------------------------

using TcxButtonDropDownMenuPopupEvent = Event<void(TObject* Sender, TPopupMenu*& APopupMenu, bool& AHandled)>;
using TcxButtonGetDrawParamsEvent =
    Event<void(TcxCustomButton* Sender, TcxButtonState AState, TColor& AColor, TFont* AFont)>;

// Private messages: open the drop-down menu, and its aftermath once it has closed.
constexpr UINT CM_DROPDOWNPOPUPMENU = 0x812C;
constexpr UINT CM_CLOSEUPPOPUPMENU = 0x812D;

class TcxCustomButton : public TButton, public IcxLookAndFeelHolder, public IcxMouseTrackingCaller {
  BX_CLASS(TcxCustomButton, TButton)
public:
  explicit TcxCustomButton(TComponent* AOwner);
  ~TcxCustomButton() override;

  TcxButtonKind Kind() const { return FKind; }
  void SetKind(TcxButtonKind Value);
  TcxButtonColors* Colors() const { return FColors.get(); }
  void SetColors(TcxButtonColors* Value) { FColors->Assign(Value); }
  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);
  TBitmap* Glyph() const { return FGlyph->Glyph(); }
  void SetGlyph(TBitmap* Value) { FGlyph->SetGlyph(Value); }
  int NumGlyphs() const { return FGlyph->NumGlyphs(); }
  void SetNumGlyphs(int Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  TPopupAlignment PopupAlignment() const { return FPopupAlignment; }
  void SetPopupAlignment(TPopupAlignment Value) { FPopupAlignment = Value; }
  // The context menu: a TPopupMenu or a component offering IcxPopupMenuComponent (others: nil).
  TComponent* CxPopupMenu() const { return FPopupMenu; }
  void SetCxPopupMenu(TComponent* Value);
  bool UseSystemPaint() const { return FUseSystemPaint; }
  void SetUseSystemPaint(bool Value) { FUseSystemPaint = Value; }
  TcxButtonGlyph* GlyphObject() const { return FGlyph.get(); }

  // Asks for the drop-down menu (opened once the current message is handled).
  void DropDown();
  bool MenuVisible() const { return FMenuVisible; }
  bool IsHot() const { return FIsHot; }
  // The state the next paint draws.
  TcxButtonState CurrentState() const;
  // The area the glyph and caption are laid out in for a state.
  TRect GetContentRect(TcxButtonState AState) const;

  // Hooks for descendants.
  virtual bool DropDownMenuPopupHandled(TPopupMenu*& APopupMenu);
  virtual bool ShowPopupMenu(TComponent* AMenu, int X, int Y);
  virtual TClass GetGlyphClass() const { return TcxButtonGlyph::StaticClass(); }
  virtual TcxLookAndFeelPainterClass GetPainter() const;
  virtual bool UseStandardPainting() const { return false; }

  // IcxLookAndFeelHolder
  TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }
  // IcxMouseTrackingCaller
  void MouseLeave() override;

  void Click() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TcxButtonDropDownMenuPopupEvent OnDropDownMenuPopup;
  TcxButtonGetDrawParamsEvent OnGetDrawParams;

protected:
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void DestroyWindowHandle() override;
  void SetButtonStyle(bool ADefault) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  // Draws the button into the canvas's current device context.
  void PaintButton();

private:
  void DrawItem(const DRAWITEMSTRUCT& ADrawItem);
  void ExcludeArrowPart(TRect& R) const;
  bool IsHotTrackEnabled() const;
  bool UnderCursor() const;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  void GlyphChanged(TObject* Sender);
  void OpenDropDownMenu();
  void DropDownMenuClosed();
  TPoint GetDropDownMenuPoint(TPopupMenu* AMenu);
  TPopupAlignment GetMenuAlignmentAt(const TPoint& P, TPopupAlignment AAlignment) const;
  void WMContextMenu(TMessage& Message);
  void CMMouseEnterButton(TMessage& Message);
  void CMMouseLeaveButton(TMessage& Message);

  bool FIsPressed = false;
  bool FHasFocusFrame = false;
  std::unique_ptr<TControlCanvas> FControlCanvas;
  std::unique_ptr<TcxCanvas> FCanvas;
  std::unique_ptr<TcxButtonColors> FColors;
  bool FArrowPartDown = false;
  TPopupMenu* FDropDownMenu = nullptr;
  bool FIsDefaultStyle = false;
  bool FMenuClosedByPress = false;
  TcxButtonKind FKind = cxbkStandard;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  TPopupAlignment FPopupAlignment = paLeft;
  TComponent* FPopupMenu = nullptr;
  bool FUseSystemPaint = false;
  std::unique_ptr<TcxButtonGlyph> FGlyph;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  bool FMenuVisible = false;
  bool FIsHot = false;
  int FSpacing = 4;
};

class TcxButton : public TcxCustomButton {
  BX_CLASS(TcxButton, TcxCustomButton)
public:
  static void PublishProperties(TPublisher<TcxButton>& P);
  explicit TcxButton(TComponent* AOwner) : TcxCustomButton(AOwner) {}
};

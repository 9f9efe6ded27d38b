#pragma once
// Short-cuts (key plus shift state in one word, their text and back, accelerators in captions)
// and the menu classes: TMenuItem, TMainMenu and TPopupMenu. Menus are drawn and run by the
// class library on our window system: a popup menu is a top-level popup window with keyboard
// navigation, and TPopupMenu::Popup blocks until the menu closes; the chosen item's OnClick
// runs after the menu windows are gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Events.h"

struct MSG;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// ---- Short-cuts ------------------------------------------------------------------------------
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

TShortCut ShortCut(uint16_t Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Ctrl+F5", "Alt+BkSp"...; "" for none or an unnamed key.
String ShortCutToText(TShortCut ShortCut);
// Case-insensitive; modifiers in any order; 0 for text that names no key.
TShortCut TextToShortCut(const String& Text);
// The short-cut of a key message's key and the current shift keys.
TShortCut ShortCutFromMessage(uint16_t Key);

// The hot-key character of a caption ("&File" -> "F"; "&&" is a literal ampersand); "" if none.
String GetHotkey(const String& Text);
// The caption without its hot-key marks ("&File" -> "File", "A && B" -> "A & B").
String StripHotkey(const String& Text);
// True when the caption's hot key is the character of the virtual key VK (letters and digits,
// case-insensitive).
bool IsAccel(uint16_t VK, const String& Str);

// ---- Menus ------------------------------------------------------------------------------------
class TMenu;
class TMenuItem;
class TBasicAction;
class TCustomImageList;
class TMenuActionLink;
class TCanvas;
class TBitmap;

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TPopupAlignment { paLeft, paRight, paCenter };
BX_ENUM_NAMES(TPopupAlignment, "paLeft", "paRight", "paCenter")
enum TTrackButton { tbRightButton, tbLeftButton };

constexpr const char* cLineCaption = "-";

class TMenuItem : public TComponent {
  BX_CLASS(TMenuItem, TComponent)
public:
  static void PublishProperties(TPublisher<TMenuItem>& P);
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  Byte GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }
  // A picture of the item's own, drawn in popup menus when the menu's image list gives none
  // (transparent bitmaps leave out their transparent colour). Made empty on first read and
  // owned; setting copies the bitmap, null frees it.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  bool HasBitmap() const;
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value) { FBreak = Value; }
  bool IsLine() const { return FCaption == cLineCaption; }

  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);

  // Sub-items (owned by the item's owner, listed here).
  int Count() const { return int(FItems.size()); }
  TMenuItem* Items(int Index) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  void SetMenuIndex(int Value);
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  void Delete(int Index);
  void Clear();  // frees the sub-items
  int IndexOf(TMenuItem* Item) const;
  TMenuItem* Find(const String& ACaption) const;  // by caption without hot-key marks
  // The sub-item with this short-cut, searched depth-first (null if none).
  TMenuItem* FindShortCut(TShortCut Value);
  TMenu* GetParentMenu() const;

  // Runs the action or OnClick (with AutoCheck toggling first).
  virtual void Click();
  // The size the item takes in a popup menu drawn with ACanvas's font (its caption and
  // short-cut, or a separator line); the menu window lays its rows out with it.
  virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  TNotifyEvent OnClick;

  bool HasParent() const override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  void InitiateAction();

private:
  friend class TMenuActionLink;
  friend class TMenu;
  void TurnSiblingsOff();
  String FCaption;
  bool FChecked = false, FEnabled = true, FVisible = true, FRadioItem = false, FAutoCheck = false,
       FDefault = false;
  Byte FGroupIndex = 0;
  TShortCut FShortCut = 0;
  int FImageIndex = -1;
  String FHint;
  TMenuBreak FBreak = mbNone;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item of a menu
  std::vector<TMenuItem*> FItems;
  std::unique_ptr<TMenuActionLink> FActionLink;
  std::unique_ptr<TBitmap> FBitmap;
};

class TMenu : public TComponent {
  BX_CLASS(TMenu, TComponent)
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems; }
  // The images of the items (ImageIndex); a freed list is let go.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // Runs the item with this short-cut (enabled and visible); true when one ran.
  bool IsShortCut(uint16_t Key, TShiftState Shift);
  TMenuItem* FindItem(TShortCut ShortCut);
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TMenuItem* FItems;
  TCustomImageList* FImages = nullptr;
};

// Runs the visible sub-items of Item as a popup menu at the screen point until it closes; the
// chosen item's Click runs after closing. True when an item was chosen.
bool PopupMenuItems(TMenuItem* Item, int X, int Y);

// How a menu bar's menu ended: an item chosen, closed, Esc back to the bar, or Left/Right to the
// bar's previous or next menu.
enum TMenuBarMove { mbmChosen, mbmClosed, mbmBar, mbmPrevious, mbmNext };
// Runs the visible sub-items of a menu bar item as its menu at the screen point until it closes;
// the chosen item (not yet clicked) is returned in Chosen.
TMenuBarMove RunMenuBarMenu(TMenuItem* Item, int X, int Y, TMenuItem*& Chosen);

// The message loop of menu tracking (popup menus and the menu bar): every message goes to
// Handle, which returns true when it took it; the others are translated and dispatched. Between
// messages the application idles. Runs until Done is true (true), or until the application
// terminates or WM_QUIT arrives, which is posted again for the outer loop (false).
bool RunMenuLoop(const std::function<bool()>& Done, const std::function<bool(MSG&)>& Handle);

class TMainMenu : public TMenu {
  BX_CLASS(TMainMenu, TMenu)
public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

class TPopupMenu : public TMenu {
  BX_CLASS(TPopupMenu, TMenu)
public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu with its top-left corner at the screen point and runs it until it closes
  // (an item chosen, Esc, a click outside). The chosen item's Click runs after the menu is
  // closed, before Popup returns.
  virtual void Popup(int X, int Y);
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TTrackButton TrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
  POINT PopupPoint() const { return FPopupPoint; }
  // True while the menu window is up.
  bool Active() const { return FActive; }
  // The popup window of the running menu (null when closed); for tests and hooks.
  void* MenuWindow() const;
  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

private:
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  bool FActive = false;
  TComponent* FPopupComponent = nullptr;
  TTrackButton FTrackButton = tbRightButton;
  POINT FPopupPoint{};
  void* FWindow = nullptr;
};

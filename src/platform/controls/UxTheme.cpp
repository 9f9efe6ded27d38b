#include "platform/controls/UxTheme.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SettingsStore.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Screen.h"

namespace UxTheme {
namespace {

// ---- Classes ------------------------------------------------------------------------------------
enum TClass {
  clsButton, clsEdit, clsComboBox, clsScrollBar, clsHeader, clsTab, clsToolBar, clsRebar, clsProgress,
  clsTreeView, clsListView, clsWindow, clsExplorerBar, clsTrackBar, clsSpin, clsStatus, clsCount
};
const char* const kClassNames[clsCount] = {"Button",   "Edit",     "ComboBox", "ScrollBar",   "Header",   "Tab",
                                           "ToolBar",  "Rebar",    "Progress", "TreeView",    "ListView", "Window",
                                           "ExplorerBar", "TrackBar", "Spin",  "Status"};
const int kPartCount[clsCount] = {5, 6, 8, 10, 4, 10, 6, 5, 4, 3, 5, 29, 12, 10, 4, 3};
const int kStateCount[clsCount] = {20, 8, 4, 16, 3, 5, 6, 3, 1, 5, 5, 4, 3, 5, 4, 1};

// ---- The look: one palette ------------------------------------------------------------------------
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(160, 160, 160);
constexpr COLORREF kAccent = RGB(0, 120, 215);
constexpr COLORREF kAccentDark = RGB(0, 84, 153);
constexpr COLORREF kHotFill = RGB(229, 241, 251);
constexpr COLORREF kPressedFill = RGB(204, 228, 247);
constexpr COLORREF kDisabledBorder = RGB(204, 204, 204);
constexpr COLORREF kButtonFill = RGB(225, 225, 225);
constexpr COLORREF kButtonBorder = RGB(173, 173, 173);
constexpr COLORREF kDisabledFill = RGB(244, 244, 244);
constexpr COLORREF kEditBorder = RGB(122, 122, 122);
constexpr COLORREF kGlyph = RGB(51, 51, 51);
constexpr COLORREF kLine = RGB(217, 217, 217);
constexpr COLORREF kThumb = RGB(205, 205, 205);
constexpr COLORREF kThumbHot = RGB(166, 166, 166);
constexpr COLORREF kThumbPressed = RGB(96, 96, 96);
constexpr COLORREF kSelFill = RGB(204, 232, 255);
constexpr COLORREF kItemHot = RGB(229, 243, 255);
constexpr COLORREF kEdgeLight = RGB(227, 227, 227);
constexpr COLORREF kEdgeShadow = RGB(160, 160, 160);
constexpr COLORREF kEdgeDkShadow = RGB(105, 105, 105);
constexpr COLORREF kChunk = RGB(6, 176, 37);
constexpr COLORREF kCloseHot = RGB(232, 17, 35);
constexpr COLORREF kNone = CLR_INVALID;

enum TLookState { lsNormal, lsHot, lsPressed, lsDisabled };

// How a part is drawn.
enum TShape {
  shNone,       // nothing (a transparent part in this state)
  shBox,        // fill and border
  shFill,       // fill only
  shDefault,    // box with a second inner border line (default push button)
  shHeader,     // fill, right and bottom line
  shCheck,      // check-box glyph centred in the rectangle
  shRadio,      // radio glyph centred
  shGroup,      // frame only
  shArrow,      // box with an arrow glyph (direction in TPartInfo::dir)
  shGripper,    // three short lines across the middle (scroll thumb gripper)
  shDots,       // gripper dots (rebar, status)
  shTreeGlyph,  // small box with minus or plus
  shChevron,    // explorer-bar group glyph: a circle-less box with a chevron
  shClose,      // box with an X
  shMinimize,   // box with a bar at the bottom of the glyph (caption minimize buttons)
  shMaximize,   // box with a window frame (caption maximize buttons)
  shRestore,    // box with two overlapping window frames (caption restore buttons)
  shLine,       // a separator line across the middle
  shSortArrow,  // a small triangle, no box
};

struct TPartInfo {
  TShape shape = shBox;
  COLORREF fill = kNone;
  COLORREF border = kNone;
  COLORREF text = kText;
  COLORREF glyph = kGlyph;
  int borderWidth = 1;
  SIZE size;        // fixed glyph size; (0, 0) = sized by the rectangle
  MARGINS content;  // content margins
  int dir = 0;      // arrows: 0 up, 1 down, 2 left, 3 right
  int mark = 0;     // check: 0 none, 1 tick, 2 mixed; tree / chevron: 0 closed, 1 open
  bool vertical = false;
};

MARGINS Even(int n) { return MARGINS{n, n, n, n}; }

int ScrollArrowSize() { return ScreenInitialized() ? GetSystemMetrics(SM_CXVSCROLL) : 16; }

TLookState Quad(int state) {  // states counted 1..4 as normal, hot, pressed, disabled
  switch ((state - 1) % 4) {
    case 1: return lsHot;
    case 2: return lsPressed;
    case 3: return lsDisabled;
    default: return lsNormal;
  }
}

// Box colours of a push-like part in a state.
void ButtonColours(TPartInfo& p, TLookState s) {
  switch (s) {
    case lsNormal: p.fill = kButtonFill; p.border = kButtonBorder; break;
    case lsHot: p.fill = kHotFill; p.border = kAccent; break;
    case lsPressed: p.fill = kPressedFill; p.border = kAccentDark; break;
    case lsDisabled: p.fill = kDisabledFill; p.border = kDisabledBorder; p.text = kGrayText; p.glyph = kGrayText; break;
  }
}

void GlyphBoxColours(TPartInfo& p, TLookState s) {
  switch (s) {
    case lsNormal: p.fill = kWhite; p.border = kGlyph; break;
    case lsHot: p.fill = kWhite; p.border = kAccent; break;
    case lsPressed: p.fill = kPressedFill; p.border = kAccentDark; break;
    case lsDisabled: p.fill = kFace; p.border = kDisabledBorder; p.glyph = kGrayText; p.text = kGrayText; break;
  }
}

void ArrowColours(TPartInfo& p, TLookState s) {
  switch (s) {
    case lsNormal: p.fill = kFace; p.border = kFace; p.glyph = kThumbPressed; break;
    case lsHot: p.fill = kLine; p.border = kLine; p.glyph = kText; break;
    case lsPressed: p.fill = kThumbPressed; p.border = kThumbPressed; p.glyph = kWhite; break;
    case lsDisabled: p.fill = kFace; p.border = kFace; p.glyph = kDisabledBorder; p.text = kGrayText; break;
  }
}

// The look of (class, part, state); false for a part the class does not have.
bool Resolve(int cls, int part, int state, TPartInfo& p) {
  // Part 0 of the rebar and the status bar is the control's own background: a plain fill.
  if (part == 0 && (cls == clsRebar || cls == clsStatus)) {
    p.shape = shFill;
    p.fill = kFace;
    p.content = Even(0);
    return true;
  }
  if (cls < 0 || cls >= clsCount || part < 1 || part > kPartCount[cls]) return false;
  if (state < 1) state = 1;  // state 0 is the part's default look
  const TLookState q = Quad(state);
  p.content = Even(1);
  switch (cls) {
    case clsButton:
      switch (part) {
        case BP_PUSHBUTTON:
        case BP_USERBUTTON:
          if (state == PBS_DEFAULTED || state == PBS_DEFAULTED_ANIMATING) {
            ButtonColours(p, lsNormal);
            p.border = kAccent;
            p.shape = shDefault;
            p.borderWidth = 2;
          } else {
            ButtonColours(p, state <= 4 ? Quad(state) : lsNormal);
          }
          p.content = Even(3);
          return true;
        case BP_CHECKBOX:
        case BP_RADIOBUTTON:
          GlyphBoxColours(p, q);
          p.shape = part == BP_CHECKBOX ? shCheck : shRadio;
          p.size = SIZE{13, 13};
          p.content = Even(0);
          p.mark = state > 12 ? 0 : (state - 1) / 4;
          if (part == BP_RADIOBUTTON && p.mark > 1) p.mark = 1;
          return true;
        case BP_GROUPBOX:
          p.shape = shGroup;
          p.border = kLine;
          if (state == GBS_DISABLED) p.text = kGrayText;
          p.content = Even(2);
          return true;
      }
      break;
    case clsEdit: {
      p.fill = kWhite;
      p.border = kEditBorder;
      switch (state) {
        case ETS_HOT: p.border = RGB(23, 23, 23); break;
        case ETS_SELECTED:
        case ETS_FOCUSED: p.border = kAccent; break;
        case ETS_DISABLED: p.fill = kFace; p.border = kDisabledBorder; p.text = kGrayText; break;
        case ETS_READONLY: p.fill = kFace; break;
        case ETS_CUEBANNER: p.text = kGrayText; break;
      }
      p.content = Even(2);
      if (part == EP_BACKGROUND) { p.shape = shFill; p.content = Even(0); }
      if (part == EP_CARET) { p.shape = shFill; p.fill = kText; p.content = Even(0); }
      if (part == EP_PASSWORD) { p.shape = shFill; p.fill = kText; p.size = SIZE{6, 6}; p.content = Even(0); }
      return true;
    }
    case clsComboBox:
      switch (part) {
        case CP_DROPDOWNBUTTON:
        case CP_DROPDOWNBUTTONRIGHT:
        case CP_DROPDOWNBUTTONLEFT:
          p.shape = shArrow;
          p.dir = 1;
          if (q == lsNormal) { p.fill = kWhite; p.border = kWhite; }
          else ButtonColours(p, q);
          p.size = SIZE{ScrollArrowSize(), ScrollArrowSize()};
          return true;
        case CP_TRANSPARENTBACKGROUND: p.shape = shNone; return true;
        case CP_CUEBANNER: p.shape = shNone; p.text = kGrayText; return true;
        default:
          p.fill = q == lsDisabled ? kFace : kWhite;
          p.border = q == lsHot ? RGB(23, 23, 23) : q == lsPressed ? kAccent : q == lsDisabled ? kDisabledBorder : kEditBorder;
          if (part == CP_READONLY) ButtonColours(p, q);
          if (q == lsDisabled) p.text = kGrayText;
          p.content = Even(2);
          return true;
      }
    case clsScrollBar:
      switch (part) {
        case SBP_ARROWBTN:
          p.shape = shArrow;
          p.dir = std::min(3, (state - 1) / 4);
          ArrowColours(p, q);
          p.size = SIZE{ScrollArrowSize(), ScrollArrowSize()};
          p.content = Even(0);
          return true;
        case SBP_THUMBBTNHORZ:
        case SBP_THUMBBTNVERT:
          p.shape = shFill;
          p.fill = q == lsHot ? kThumbHot : q == lsPressed ? kThumbPressed : q == lsDisabled ? kFace : kThumb;
          p.vertical = part == SBP_THUMBBTNVERT;
          p.size = p.vertical ? SIZE{ScrollArrowSize(), 8} : SIZE{8, ScrollArrowSize()};
          p.content = Even(0);
          return true;
        case SBP_GRIPPERHORZ:
        case SBP_GRIPPERVERT:
          p.shape = shGripper;
          p.glyph = q == lsPressed ? kFace : kEdgeShadow;
          p.vertical = part == SBP_GRIPPERVERT;
          p.size = SIZE{8, 8};
          p.content = Even(0);
          return true;
        case SBP_SIZEBOX:
          p.shape = shDots;
          p.fill = kFace;
          p.glyph = kEdgeShadow;
          p.size = SIZE{ScrollArrowSize(), ScrollArrowSize()};
          p.content = Even(0);
          return true;
        default:  // the four track parts
          p.shape = shFill;
          p.fill = q == lsPressed ? kLine : kFace;
          p.vertical = part >= SBP_LOWERTRACKVERT;
          p.content = Even(0);
          return true;
      }
    case clsHeader:
      if (part == HP_HEADERSORTARROW) {
        p.shape = shSortArrow;
        p.dir = state == HSAS_SORTEDDOWN ? 1 : 0;
        p.glyph = kEdgeShadow;
        p.size = SIZE{9, 5};
        p.content = Even(0);
        return true;
      }
      p.shape = shHeader;
      p.fill = state == HIS_HOT ? RGB(217, 235, 249) : state == HIS_PRESSED ? RGB(188, 220, 244) : kWhite;
      p.border = kLine;
      p.content = MARGINS{3, 3, 1, 1};
      return true;
    case clsTab:
      p.content = Even(3);
      if (part == TABP_PANE || part == TABP_BODY) {
        p.fill = kWhite;
        p.border = part == TABP_PANE ? kLine : kWhite;
        if (part == TABP_BODY) p.shape = shFill;
        p.content = Even(part == TABP_PANE ? 1 : 0);
        return true;
      }
      switch (state) {
        case TIS_HOT: p.fill = RGB(216, 234, 249); p.border = RGB(126, 180, 234); break;
        case TIS_SELECTED:
        case TIS_FOCUSED: p.fill = kWhite; p.border = kLine; break;
        case TIS_DISABLED: p.fill = kFace; p.border = kLine; p.text = kGrayText; break;
        default: p.fill = kFace; p.border = kLine; break;
      }
      return true;
    case clsToolBar:
      if (part == TP_SEPARATOR || part == TP_SEPARATORVERT) {
        p.shape = shLine;
        p.glyph = RGB(189, 189, 189);
        // A horizontal tool bar's separator is an upright line; a vertical bar's lies flat.
        p.vertical = part == TP_SEPARATOR;
        p.size = SIZE{6, 6};
        p.content = Even(0);
        return true;
      }
      switch (state) {
        case TS_HOT: p.fill = kHotFill; p.border = RGB(204, 232, 255); break;
        case TS_PRESSED: p.fill = kPressedFill; p.border = RGB(153, 209, 255); break;
        case TS_CHECKED: p.fill = kSelFill; p.border = RGB(153, 209, 255); break;
        case TS_HOTCHECKED: p.fill = kPressedFill; p.border = kAccent; break;
        case TS_DISABLED: p.shape = shNone; p.text = kGrayText; p.glyph = kGrayText; break;
        default: p.shape = shNone; break;
      }
      if (part == TP_SPLITBUTTONDROPDOWN || part == TP_DROPDOWNBUTTON) {
        if (p.shape == shBox) p.shape = shArrow;
        else { p.shape = shArrow; p.fill = kNone; p.border = kNone; }
        p.dir = 1;
      }
      p.content = Even(3);
      return true;
    case clsRebar:
      if (part == RP_GRIPPER || part == RP_GRIPPERVERT) {
        p.shape = shDots;
        p.glyph = kEdgeShadow;
        p.vertical = part == RP_GRIPPERVERT;
        p.size = SIZE{5, 5};
        p.content = Even(0);
        return true;
      }
      if (part == RP_BAND) { p.shape = shFill; p.fill = kFace; p.content = Even(0); return true; }
      p.shape = shArrow;
      p.dir = part == RP_CHEVRONVERT ? 1 : 3;
      if (state == CHEVS_NORMAL) { p.fill = kFace; p.border = kFace; }
      else ButtonColours(p, state == CHEVS_HOT ? lsHot : lsPressed);
      p.size = SIZE{12, 12};
      return true;
    case clsProgress:
      if (part == PP_CHUNK || part == PP_CHUNKVERT) {
        p.shape = shFill;
        p.fill = kChunk;
        p.vertical = part == PP_CHUNKVERT;
        p.size = p.vertical ? SIZE{0, 8} : SIZE{8, 0};
        p.content = Even(0);
        return true;
      }
      p.fill = RGB(230, 230, 230);
      p.border = RGB(188, 188, 188);
      p.vertical = part == PP_BARVERT;
      return true;
    case clsTreeView:
      if (part == TVP_GLYPH) {
        p.shape = shTreeGlyph;
        p.fill = kWhite;
        p.border = kEdgeShadow;
        p.mark = state == GLPS_OPENED ? 1 : 0;
        p.size = SIZE{9, 9};
        p.content = Even(0);
        return true;
      }
      if (part == TVP_BRANCH) { p.shape = shNone; p.glyph = kEdgeShadow; return true; }
      [[fallthrough]];
    case clsListView:
      if (cls == clsListView && part == LVP_EMPTYTEXT) {
        p.fill = kWhite;
        p.border = RGB(130, 135, 144);
        return true;
      }
      if (cls == clsListView && part == LVP_LISTGROUP) {
        p.shape = shLine;
        p.glyph = kLine;
        p.text = kAccentDark;
        return true;
      }
      switch (state) {
        case LISS_HOT: p.fill = kItemHot; p.border = kItemHot; break;
        case LISS_SELECTED: p.fill = kSelFill; p.border = RGB(153, 209, 255); break;
        case LISS_SELECTEDNOTFOCUS: p.fill = kLine; p.border = kLine; break;
        case LISS_DISABLED: p.shape = shNone; p.text = kGrayText; break;
        default: p.shape = shNone; break;
      }
      return true;
    case clsWindow:
      switch (part) {
        case WP_CAPTION: case WP_SMALLCAPTION: case WP_MINCAPTION: case WP_SMALLMINCAPTION:
        case WP_MAXCAPTION: case WP_SMALLMAXCAPTION:
          p.shape = shFill;
          p.fill = state == CS_ACTIVE ? kAccent : kWhite;
          p.text = state == CS_ACTIVE ? kWhite : state == CS_DISABLED ? kGrayText : RGB(153, 153, 153);
          p.content = MARGINS{6, 6, 2, 2};
          return true;
        case WP_FRAMELEFT: case WP_FRAMERIGHT: case WP_FRAMEBOTTOM:
        case WP_SMALLFRAMELEFT: case WP_SMALLFRAMERIGHT: case WP_SMALLFRAMEBOTTOM:
          p.shape = shFill;
          p.fill = state == FS_ACTIVE ? kAccent : RGB(170, 170, 170);
          p.content = Even(0);
          return true;
        case WP_DIALOG:
          p.shape = shFill;
          p.fill = kFace;
          p.content = Even(0);
          return true;
        case WP_HORZSCROLL: case WP_VERTSCROLL:
          p.shape = shFill; p.fill = kFace; p.content = Even(0); return true;
        case WP_HORZTHUMB: case WP_VERTTHUMB:
          p.shape = shFill; p.fill = kThumb; p.content = Even(0); return true;
        default: {  // caption buttons
          const bool small = part == WP_SMALLCLOSEBUTTON;
          switch (part) {
            case WP_CLOSEBUTTON: case WP_SMALLCLOSEBUTTON: case WP_MDICLOSEBUTTON: p.shape = shClose; break;
            case WP_MINBUTTON: case WP_MDIMINBUTTON: p.shape = shMinimize; break;
            case WP_MAXBUTTON: p.shape = shMaximize; break;
            case WP_RESTOREBUTTON: case WP_MDIRESTOREBUTTON: p.shape = shRestore; break;
            default: p.shape = shBox; break;
          }
          p.size = small ? SIZE{13, 13} : SIZE{ScrollArrowSize() + 2, ScrollArrowSize() + 2};
          switch (q) {
            case lsNormal: p.fill = kFace; p.border = kFace; p.glyph = kText; break;
            case lsHot:
              p.fill = p.shape == shClose ? kCloseHot : kLine;
              p.border = p.fill;
              p.glyph = p.shape == shClose ? kWhite : kText;
              break;
            case lsPressed:
              p.fill = p.shape == shClose ? RGB(241, 112, 122) : kEdgeShadow;
              p.border = p.fill;
              p.glyph = p.shape == shClose ? kWhite : kText;
              break;
            case lsDisabled: p.fill = kFace; p.border = kFace; p.glyph = kGrayText; p.text = kGrayText; break;
          }
          if (p.shape == shBox) { p.shape = shArrow; p.dir = 1; }
          p.content = Even(0);
          return true;
        }
      }
    case clsExplorerBar:
      switch (part) {
        case EBP_NORMALGROUPCOLLAPSE: case EBP_NORMALGROUPEXPAND:
        case EBP_SPECIALGROUPCOLLAPSE: case EBP_SPECIALGROUPEXPAND:
          p.shape = shChevron;
          p.mark = part == EBP_NORMALGROUPCOLLAPSE || part == EBP_SPECIALGROUPCOLLAPSE ? 1 : 0;
          p.size = SIZE{15, 15};
          p.fill = state == 2 ? kHotFill : state == 3 ? kPressedFill : kWhite;
          p.border = state == 1 ? kLine : kAccent;
          p.glyph = kAccentDark;
          p.content = Even(0);
          return true;
        case EBP_NORMALGROUPHEAD: case EBP_SPECIALGROUPHEAD:
          p.fill = part == EBP_SPECIALGROUPHEAD ? kAccent : kWhite;
          p.border = part == EBP_SPECIALGROUPHEAD ? kAccent : kLine;
          p.text = part == EBP_SPECIALGROUPHEAD ? kWhite : kAccentDark;
          p.content = MARGINS{6, 6, 2, 2};
          return true;
        case EBP_HEADERCLOSE: case EBP_HEADERPIN: case EBP_IEBARMENU:
          p.shape = part == EBP_HEADERCLOSE ? shClose : shArrow;
          p.dir = 1;
          p.size = SIZE{13, 13};
          if (q == lsNormal) { p.fill = kFace; p.border = kFace; } else ButtonColours(p, q);
          p.glyph = kText;
          p.content = Even(0);
          return true;
        case EBP_HEADERBACKGROUND:
          p.shape = shFill; p.fill = kFace; p.content = MARGINS{4, 4, 2, 2}; return true;
        default:  // group backgrounds
          p.fill = kWhite;
          p.border = kLine;
          p.content = Even(4);
          return true;
      }
    case clsTrackBar:
      switch (part) {
        case TKP_TRACK: case TKP_TRACKVERT:
          p.fill = RGB(231, 234, 234);
          p.border = RGB(214, 214, 214);
          p.vertical = part == TKP_TRACKVERT;
          p.size = p.vertical ? SIZE{4, 0} : SIZE{0, 4};
          return true;
        case TKP_TICS: case TKP_TICSVERT:
          p.shape = shLine;
          p.glyph = RGB(196, 196, 196);
          p.vertical = part == TKP_TICS;  // tics of a horizontal bar are vertical strokes
          p.size = p.vertical ? SIZE{1, 4} : SIZE{4, 1};
          p.content = Even(0);
          return true;
        default: {  // thumbs
          p.shape = shFill;
          p.fill = state == TUS_HOT ? RGB(23, 23, 23) : state == TUS_PRESSED || state == TUS_DISABLED ? kDisabledBorder : kAccent;
          const bool vert = part >= TKP_THUMBVERT;
          p.size = vert ? SIZE{19, 11} : SIZE{11, 19};
          p.content = Even(0);
          return true;
        }
      }
    case clsSpin:
      p.shape = shArrow;
      p.dir = part == SPNP_UP ? 0 : part == SPNP_DOWN ? 1 : part == SPNP_UPHORZ ? 3 : 2;
      ButtonColours(p, q);
      p.size = part <= SPNP_DOWN ? SIZE{15, 10} : SIZE{10, 15};
      p.content = Even(1);
      return true;
    case clsStatus:
      if (part == SP_GRIPPER) {
        p.shape = shDots;
        p.glyph = kEdgeShadow;
        p.size = SIZE{12, 12};
        p.content = Even(0);
        return true;
      }
      p.shape = shHeader;
      p.fill = kFace;
      p.border = kLine;
      p.content = MARGINS{2, 2, 1, 1};
      return true;
  }
  return false;
}

// ---- Handles and settings -------------------------------------------------------------------------
struct TThemeData {
  int cls = 0;
  HWND hwnd = nullptr;
};

const char* const kDefaultStyleName = "Brelvox";
const char* const kDefaultColourName = "Normal";

struct TState {
  std::map<HTHEME, TThemeData> handles;
  HTHEME next = 1;
  // The class lists windows were given with SetWindowTheme, each kept once; a window names
  // its list by position + 1 in a window property, so nothing outlives the window.
  std::vector<std::string> classLists;
  bool loaded = false;
  bool enabled = true;
  std::string styleName = kDefaultStyleName;    // what GetCurrentThemeName answers
  std::string colourName = kDefaultColourName;
};

TState& St() {
  static TState s;
  return s;
}

const char* const kThemeOffProp = "BxThemeOff";
const char* const kThemeListProp = "BxThemeClassList";
const char* const kAppearanceKey = "\\Software\\Brelvox\\Appearance";
const char* const kVisualStylesValue = "VisualStyles";
const char* const kStyleNameValue = "StyleName";
const char* const kColourNameValue = "ColorName";

// A name of the settings (trimmed, at most 260 bytes), or the default when it is missing, empty or
// unreadable.
std::string ReadName(const char* value, const char* fallback) {
  try {
    TSettingsStore store;
    if (!store.OpenKeyReadOnly(kAppearanceKey) || !store.ValueExists(value)) return fallback;
    const TRegDataType type = store.GetDataType(value);
    if (type != rdString && type != rdExpandString) return fallback;
    const std::string name = Trim(store.ReadString(value));
    return name.empty() || name.size() > 260 ? fallback : name;
  } catch (const Exception&) {
    return fallback;
  }
}

bool ReadSetting() {
  try {
    TSettingsStore store;
    if (!store.OpenKeyReadOnly(kAppearanceKey) || !store.ValueExists(kVisualStylesValue)) return true;
    switch (store.GetDataType(kVisualStylesValue)) {
      case rdInteger: return store.ReadInteger(kVisualStylesValue) != 0;
      case rdString:
      case rdExpandString: {
        const String v = LowerCase(Trim(store.ReadString(kVisualStylesValue)));
        return !(v == "0" || v == "false" || v == "off" || v == "no");
      }
      default: return true;
    }
  } catch (const Exception&) {
    return true;  // an unreadable store leaves the default look
  }
}

BOOL CALLBACK_SendThemeChanged(HWND hwnd, LPARAM) {
  SendMessage(hwnd, WM_THEMECHANGED, 0, 0);
  return TRUE;
}

void BroadcastThemeChanged() {
  if (!ScreenInitialized()) return;
  BroadcastSystemMessage(WM_THEMECHANGED, 0, 0);
  // The controls inside the top-level windows hold theme handles of their own.
  std::vector<HWND> tops;
  EnumWindows([](HWND h, LPARAM l) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&tops));
  for (HWND h : tops)
    if (IsWindow(h)) EnumChildWindows(h, CALLBACK_SendThemeChanged, 0);
}

// Visual styles switched on or off: the themed look changes and with it the colours drawn from
// the style, so the windows hear both, as after a change of the desktop's theme (controls that
// keep metrics of their look lay out again on the colour change).
void BroadcastVisualStylesSwitched() {
  BroadcastThemeChanged();
  if (ScreenInitialized()) BroadcastSystemMessage(WM_SYSCOLORCHANGE, 0, 0);
}

bool Active() { return VisualStylesEnabled(); }

const TThemeData* Data(HTHEME theme) {
  auto& handles = St().handles;
  auto it = handles.find(theme);
  return it == handles.end() ? nullptr : &it->second;
}

// The part's look for a handle; false when the handle or part is unknown or styles are off.
bool Look(HTHEME theme, int part, int state, TPartInfo& p) {
  if (!Active()) return false;
  const TThemeData* d = Data(theme);
  return d && Resolve(d->cls, part, state, p);
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

int ClassOf(const std::string& classList) {
  size_t start = 0;
  while (start <= classList.size()) {
    size_t end = classList.find(';', start);
    if (end == std::string::npos) end = classList.size();
    std::string name = Trimmed(classList.substr(start, end - start));
    // "Explorer::TreeView" style sub-application prefixes name the same class.
    size_t colons = name.rfind("::");
    if (colons != std::string::npos) name = name.substr(colons + 2);
    for (int c = 0; c < clsCount; ++c)
      if (SameText(name, kClassNames[c])) return c;
    start = end + 1;
  }
  return -1;
}

// ---- Drawing helpers ----------------------------------------------------------------------------
void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  if (c == kNone || r <= l || b <= t) return;
  DC_FillSolidRect(dc, RECT{l, t, r, b}, c);
}

void Frame(HDC dc, const RECT& r, COLORREF c, int width = 1) {
  if (c == kNone) return;
  for (int i = 0; i < width; ++i) {
    RECT q{r.left + i, r.top + i, r.right - i, r.bottom - i};
    if (q.right <= q.left || q.bottom <= q.top) return;
    Fill(dc, q.left, q.top, q.right, q.top + 1, c);
    Fill(dc, q.left, q.bottom - 1, q.right, q.bottom, c);
    Fill(dc, q.left, q.top + 1, q.left + 1, q.bottom - 1, c);
    Fill(dc, q.right - 1, q.top + 1, q.right, q.bottom - 1, c);
  }
}

// A rectangle of the given size centred in r (clamped to r).
RECT Centred(const RECT& r, SIZE s) {
  int w = s.cx > 0 ? std::min<int>(s.cx, r.right - r.left) : r.right - r.left;
  int h = s.cy > 0 ? std::min<int>(s.cy, r.bottom - r.top) : r.bottom - r.top;
  int x = r.left + (r.right - r.left - w) / 2, y = r.top + (r.bottom - r.top - h) / 2;
  return RECT{x, y, x + w, y + h};
}

// A filled triangle pointing in dir, centred in r, of the given half-base.
void Triangle(HDC dc, const RECT& r, int dir, int half, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int depth = half;  // rows of the triangle
  for (int i = 0; i < depth; ++i) {
    int len = i;  // half-width of this row
    switch (dir) {
      case 0: Fill(dc, cx - len, cy - depth / 2 + i, cx + len + 1, cy - depth / 2 + i + 1, c); break;
      case 1: Fill(dc, cx - len, cy + depth / 2 - i, cx + len + 1, cy + depth / 2 - i + 1, c); break;
      case 2: Fill(dc, cx - depth / 2 + i, cy - len, cx - depth / 2 + i + 1, cy + len + 1, c); break;
      default: Fill(dc, cx + depth / 2 - i, cy - len, cx + depth / 2 - i + 1, cy + len + 1, c); break;
    }
  }
}

void CheckMark(HDC dc, const RECT& box, COLORREF c) {
  // A two-pixel tick inside the box: down-right for three columns, then up-right.
  int w = box.right - box.left;
  int x0 = box.left + std::max(2, (w - 9) / 2 + 1), y0 = box.top + (box.bottom - box.top) / 2 - 1;
  for (int i = 0; i < 7; ++i) {
    int y = i < 3 ? y0 + i : y0 + 2 - (i - 2);
    Fill(dc, x0 + i, y, x0 + i + 1, y + 2, c);
  }
}

void Ellipse(HDC dc, const RECT& r, COLORREF fill, COLORREF border) {
  HPEN pen = CreatePen(border == kNone ? PS_NULL : PS_SOLID, 1, border == kNone ? 0 : border);
  HBRUSH brush = fill == kNone ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  if (fill != kNone) DeleteObject(brush);
}

void DrawPart(HDC dc, const RECT& rect, const TPartInfo& p) {
  switch (p.shape) {
    case shNone: return;
    case shFill: Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill); return;
    case shBox:
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      Frame(dc, rect, p.border, p.borderWidth);
      return;
    case shDefault:
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      Frame(dc, rect, p.border, 2);
      return;
    case shHeader:
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      Fill(dc, rect.right - 1, rect.top, rect.right, rect.bottom, p.border);
      Fill(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, p.border);
      return;
    case shGroup: Frame(dc, rect, p.border); return;
    case shCheck: {
      RECT b = Centred(rect, p.size);
      Fill(dc, b.left, b.top, b.right, b.bottom, p.fill);
      Frame(dc, b, p.border);
      if (p.mark == 1) CheckMark(dc, b, p.glyph);
      if (p.mark == 2) Fill(dc, b.left + 3, b.top + 3, b.right - 3, b.bottom - 3, p.glyph);
      return;
    }
    case shRadio: {
      RECT b = Centred(rect, p.size);
      Ellipse(dc, b, p.fill, p.border);
      if (p.mark == 1) {
        RECT d{b.left + 3, b.top + 3, b.right - 3, b.bottom - 3};
        Ellipse(dc, d, p.glyph, p.glyph);
      }
      return;
    }
    case shArrow: {
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      Frame(dc, rect, p.border);
      int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
      Triangle(dc, rect, p.dir, std::clamp(side / 4, 2, 5), p.glyph);
      return;
    }
    case shGripper: {
      RECT b = Centred(rect, p.size);
      for (int i = 0; i < 3; ++i) {
        if (p.vertical) Fill(dc, b.left, b.top + 1 + i * 3, b.right, b.top + 2 + i * 3, p.glyph);
        else Fill(dc, b.left + 1 + i * 3, b.top, b.left + 2 + i * 3, b.bottom, p.glyph);
      }
      return;
    }
    case shDots: {
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      // Two-pixel dots every three pixels across the rectangle.
      for (int y = rect.top + 1; y + 2 <= rect.bottom; y += 3)
        for (int x = rect.left + 1; x + 2 <= rect.right; x += 3) Fill(dc, x, y, x + 2, y + 2, p.glyph);
      return;
    }
    case shTreeGlyph: {
      RECT b = Centred(rect, p.size);
      Fill(dc, b.left, b.top, b.right, b.bottom, p.fill);
      Frame(dc, b, p.border);
      int cy = (b.top + b.bottom) / 2, cx = (b.left + b.right) / 2;
      Fill(dc, b.left + 2, cy, b.right - 2, cy + 1, p.glyph);
      if (p.mark == 0) Fill(dc, cx, b.top + 2, cx + 1, b.bottom - 2, p.glyph);
      return;
    }
    case shChevron: {
      RECT b = Centred(rect, p.size);
      Fill(dc, b.left, b.top, b.right, b.bottom, p.fill);
      Frame(dc, b, p.border);
      // Two stacked chevrons, pointing up when the group can be collapsed (i = 0 is a chevron's
      // open end, i = 3 its tip).
      int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
      for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) {
          int y = p.mark ? cy + 3 - k * 4 - i : cy - 3 + k * 4 + i;
          Fill(dc, cx - 3 + i, y, cx - 2 + i, y + 1, p.glyph);
          Fill(dc, cx + 3 - i, y, cx + 4 - i, y + 1, p.glyph);
        }
      return;
    }
    case shClose: {
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      RECT b = Centred(rect, SIZE{std::min(9, int(rect.right - rect.left) - 2), std::min(9, int(rect.bottom - rect.top) - 2)});
      int n = std::min(b.right - b.left, b.bottom - b.top);
      for (int i = 0; i < n; ++i) {
        Fill(dc, b.left + i, b.top + i, b.left + i + 1, b.top + i + 1, p.glyph);
        Fill(dc, b.left + n - 1 - i, b.top + i, b.left + n - i, b.top + i + 1, p.glyph);
      }
      return;
    }
    case shMinimize: case shMaximize: case shRestore: {
      Fill(dc, rect.left, rect.top, rect.right, rect.bottom, p.fill);
      Frame(dc, rect, p.border);
      // The glyph in a square of at most 9 pixels: window frames have a 2-pixel title edge.
      const int n = std::min(9, std::min<int>(rect.right - rect.left, rect.bottom - rect.top) - 4);
      if (n < 5) return;
      const RECT b = Centred(rect, SIZE{n, n});
      auto window = [&](int l, int t, int r, int bt) {
        Fill(dc, l, t, r, t + 2, p.glyph);
        Fill(dc, l, t, l + 1, bt, p.glyph);
        Fill(dc, r - 1, t, r, bt, p.glyph);
        Fill(dc, l, bt - 1, r, bt, p.glyph);
      };
      if (p.shape == shMinimize) {
        Fill(dc, b.left + 1, b.bottom - 2, b.right - 2, b.bottom, p.glyph);
      } else if (p.shape == shMaximize) {
        window(b.left, b.top, b.right, b.bottom);
      } else {
        // The window behind at the top right, the one in front at the bottom left over it.
        const int d = n / 3;
        window(b.left + d, b.top, b.right, b.bottom - d);
        Fill(dc, b.left + 1, b.top + d + 2, b.right - d - 1, b.bottom - 1, p.fill);
        window(b.left, b.top + d, b.right - d, b.bottom);
      }
      return;
    }
    case shLine: {
      if (p.vertical) {
        int x = (rect.left + rect.right) / 2;
        Fill(dc, x, rect.top, x + 1, rect.bottom, p.glyph);
      } else {
        int y = (rect.top + rect.bottom) / 2;
        Fill(dc, rect.left, y, rect.right, y + 1, p.glyph);
      }
      return;
    }
    case shSortArrow: Triangle(dc, rect, p.dir, 4, p.glyph); return;
  }
}

std::string FirstCodePoints(const std::string& s, int count) {
  if (count < 0) return s;
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

}  // namespace

// ---- Settings -------------------------------------------------------------------------------------
namespace {
// Reads the three settings; true when one changed.
bool LoadSettings(TState& s) {
  const bool enabled = ReadSetting();
  std::string style = ReadName(kStyleNameValue, kDefaultStyleName);
  std::string colour = ReadName(kColourNameValue, kDefaultColourName);
  const bool changed = enabled != s.enabled || style != s.styleName || colour != s.colourName;
  s.enabled = enabled;
  s.styleName = std::move(style);
  s.colourName = std::move(colour);
  s.loaded = true;
  return changed;
}
}  // namespace

bool VisualStylesEnabled() {
  TState& s = St();
  if (!s.loaded) LoadSettings(s);
  return s.enabled;
}

void SetVisualStylesEnabled(bool enabled) {
  {
    TSettingsStore store;
    store.OpenKey(kAppearanceKey, true);
    store.WriteInteger(kVisualStylesValue, enabled ? 1 : 0);
  }
  TState& s = St();
  const bool was = VisualStylesEnabled();
  s.enabled = enabled;
  if (was != enabled) BroadcastVisualStylesSwitched();
}

void SetVisualStylesEnabledForSession(bool enabled) {
  TState& s = St();
  const bool was = VisualStylesEnabled();
  s.enabled = enabled;
  if (was != enabled) BroadcastVisualStylesSwitched();
}

void ReloadVisualStylesSetting() {
  TState& s = St();
  VisualStylesEnabled();
  if (LoadSettings(s)) BroadcastVisualStylesSwitched();
}

void SetVisualStyleName(const std::string& styleName, const std::string& colourName) {
  {
    TSettingsStore store;
    store.OpenKey(kAppearanceKey, true);
    store.WriteString(kStyleNameValue, styleName);
    store.WriteString(kColourNameValue, colourName);
  }
  TState& s = St();
  VisualStylesEnabled();
  if (!LoadSettings(s)) return;
  BroadcastThemeChanged();
  // Colours that follow the style's scheme are computed again, as after a change of the display
  // settings.
  if (ScreenInitialized()) BroadcastSystemMessage(WM_SYSCOLORCHANGE, 0, 0);
}

bool IsThemeActive() { return VisualStylesEnabled(); }
bool IsAppThemed() { return VisualStylesEnabled(); }

HRESULT GetCurrentThemeName(std::string* fileName, std::string* colourName, std::string* sizeName) {
  const bool on = VisualStylesEnabled();
  if (fileName) *fileName = on ? St().styleName : "";
  if (colourName) *colourName = on ? St().colourName : "";
  if (sizeName) *sizeName = on ? "Normal" : "";
  return on ? S_OK : E_FAIL;
}

// ---- Handles --------------------------------------------------------------------------------------
HTHEME OpenThemeData(HWND hwnd, const std::string& classList) {
  if (!VisualStylesEnabled()) return 0;
  TState& s = St();
  std::string list = classList;
  if (hwnd) {
    if (GetProp(hwnd, kThemeOffProp)) return 0;
    const size_t listIndex = reinterpret_cast<uintptr_t>(GetProp(hwnd, kThemeListProp));
    if (listIndex > 0 && listIndex <= s.classLists.size()) list = s.classLists[listIndex - 1];
  }
  const int cls = ClassOf(list);
  if (cls < 0) return 0;
  const HTHEME h = s.next++;
  s.handles[h] = TThemeData{cls, hwnd};
  return h;
}

HRESULT CloseThemeData(HTHEME theme) {
  return St().handles.erase(theme) ? S_OK : E_INVALIDARG;
}

std::string GetThemeClassName(HTHEME theme) {
  const TThemeData* d = Data(theme);
  return d ? kClassNames[d->cls] : "";
}

int OpenThemeHandleCount() { return int(St().handles.size()); }

HRESULT SetWindowTheme(HWND hwnd, const char* subAppName, const char* idList) {
  if (!hwnd || !IsWindow(hwnd)) return E_INVALIDARG;
  TState& s = St();
  RemoveProp(hwnd, kThemeOffProp);
  RemoveProp(hwnd, kThemeListProp);
  if (subAppName || idList) {
    if (subAppName && !*subAppName && idList && !*idList) SetProp(hwnd, kThemeOffProp, reinterpret_cast<HANDLE>(1));
    if (idList && *idList) {
      auto it = std::find(s.classLists.begin(), s.classLists.end(), idList);
      if (it == s.classLists.end()) it = s.classLists.insert(s.classLists.end(), idList);
      SetProp(hwnd, kThemeListProp, reinterpret_cast<HANDLE>(uintptr_t(it - s.classLists.begin()) + 1));
    }
  }
  SendMessage(hwnd, WM_THEMECHANGED, 0, 0);
  return S_OK;
}

// ---- Drawing ----------------------------------------------------------------------------------------
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, const RECT* clipRect) {
  TPartInfo p;
  if (!dc || !rect || !Look(theme, partId, stateId, p)) return E_FAIL;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return S_OK;
  int saved = 0;
  if (clipRect) {
    saved = SaveDC(dc);
    IntersectClipRect(dc, clipRect->left, clipRect->top, clipRect->right, clipRect->bottom);
  }
  DrawPart(dc, *rect, p);
  if (saved) RestoreDC(dc, saved);
  return S_OK;
}

HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int partId, int stateId, const RECT* destRect, UINT edge, UINT flags,
                      RECT* contentRect) {
  if (!dc || !destRect || !Active() || !Data(theme)) return E_FAIL;
  TPartInfo p;
  if (!Resolve(Data(theme)->cls, partId, stateId, p)) p = TPartInfo{};  // part 0: the class's plain edge
  RECT r = *destRect;
  // Outer then inner line; each with its top-left and bottom-right colour.
  struct TLine { UINT raised, sunken; COLORREF raisedTL, raisedBR, sunkenTL, sunkenBR; };
  const TLine lines[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER, kEdgeLight, kEdgeDkShadow, kEdgeShadow, kWhite},
                          {BDR_RAISEDINNER, BDR_SUNKENINNER, kWhite, kEdgeShadow, kEdgeDkShadow, kEdgeLight}};
  for (const TLine& l : lines) {
    COLORREF tl = kNone, br = kNone;
    if (edge & l.raised) { tl = l.raisedTL; br = l.raisedBR; }
    else if (edge & l.sunken) { tl = l.sunkenTL; br = l.sunkenBR; }
    else continue;
    if (flags & BF_FLAT) tl = br = kEdgeShadow;
    if (flags & BF_MONO) tl = br = kText;
    if (r.right <= r.left || r.bottom <= r.top) break;
    if (flags & BF_TOP) Fill(dc, r.left, r.top, r.right, r.top + 1, tl);
    if (flags & BF_LEFT) Fill(dc, r.left, r.top, r.left + 1, r.bottom, tl);
    if (flags & BF_BOTTOM) Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, br);
    if (flags & BF_RIGHT) Fill(dc, r.right - 1, r.top, r.right, r.bottom, br);
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_BOTTOM) --r.bottom;
    if (flags & BF_RIGHT) --r.right;
  }
  if (flags & BF_MIDDLE) Fill(dc, r.left, r.top, r.right, r.bottom, p.fill == kNone ? kFace : p.fill);
  if (contentRect) *contentRect = (flags & BF_ADJUST) ? r : *destRect;
  return S_OK;
}

HRESULT DrawThemeText(HTHEME theme, HDC dc, int partId, int stateId, const std::string& text, int charCount,
                      DWORD textFlags, DWORD textFlags2, const RECT* rect) {
  TPartInfo p;
  if (!dc || !rect || !Look(theme, partId, stateId, p)) return E_FAIL;
  RECT r = *rect;
  const COLORREF oldColour = SetTextColor(dc, (textFlags2 & DTT_GRAYED) ? kGrayText : p.text);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, FirstCodePoints(text, charCount), &r, textFlags);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
  return S_OK;
}

HRESULT DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* rect) {
  if (!dc || !IsWindow(hwnd)) return E_FAIL;
  if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) return E_FAIL;
  HWND parent = GetAncestor(hwnd, GA_PARENT);
  if (!parent || parent == GetDesktopWindow()) return E_FAIL;
  POINT origin{0, 0};
  MapWindowPoints(hwnd, parent, &origin, 1);
  const int saved = SaveDC(dc);
  if (rect) IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  OffsetWindowOrgEx(dc, origin.x, origin.y, nullptr);
  SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessage(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
  return S_OK;
}

// ---- Metrics -----------------------------------------------------------------------------------------
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int partId, int stateId, const RECT* boundingRect,
                                      RECT* contentRect) {
  TPartInfo p;
  if (!boundingRect || !contentRect || !Look(theme, partId, stateId, p)) return E_FAIL;
  const RECT b = *boundingRect;
  *contentRect = RECT{b.left + p.content.cxLeftWidth, b.top + p.content.cyTopHeight,
                      b.right - p.content.cxRightWidth, b.bottom - p.content.cyBottomHeight};
  return S_OK;
}

HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC, int partId, int stateId, const RECT* contentRect,
                                 RECT* extentRect) {
  TPartInfo p;
  if (!contentRect || !extentRect || !Look(theme, partId, stateId, p)) return E_FAIL;
  const RECT c = *contentRect;
  *extentRect = RECT{c.left - p.content.cxLeftWidth, c.top - p.content.cyTopHeight,
                     c.right + p.content.cxRightWidth, c.bottom + p.content.cyBottomHeight};
  return S_OK;
}

HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC, int partId, int stateId, const RECT* rect, HRGN* region) {
  TPartInfo p;
  if (!rect || !region || !Look(theme, partId, stateId, p)) return E_FAIL;
  switch (p.shape) {
    case shNone: *region = CreateRectRgn(0, 0, 0, 0); break;
    case shRadio: {
      RECT b = Centred(*rect, p.size);
      *region = CreateEllipticRgn(b.left, b.top, b.right, b.bottom);
      break;
    }
    case shCheck: case shTreeGlyph: case shChevron: case shGripper: {
      RECT b = Centred(*rect, p.size);
      *region = CreateRectRgn(b.left, b.top, b.right, b.bottom);
      break;
    }
    default: *region = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom); break;
  }
  return *region ? S_OK : E_FAIL;
}

HRESULT GetThemePartSize(HTHEME theme, HDC, int partId, int stateId, const RECT* rect, THEMESIZE size,
                         SIZE* partSize) {
  TPartInfo p;
  if (!partSize || !Look(theme, partId, stateId, p)) return E_FAIL;
  const int minW = p.content.cxLeftWidth + p.content.cxRightWidth;
  const int minH = p.content.cyTopHeight + p.content.cyBottomHeight;
  SIZE s{p.size.cx > 0 ? p.size.cx : minW, p.size.cy > 0 ? p.size.cy : minH};
  if (size == TS_DRAW && rect) {
    // A glyph keeps its size when it fits; a stretched part takes the rectangle.
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    s.cx = p.size.cx > 0 ? std::min<int>(p.size.cx, w) : w;
    s.cy = p.size.cy > 0 ? std::min<int>(p.size.cy, h) : h;
  }
  *partSize = s;
  return S_OK;
}

HRESULT GetThemeColor(HTHEME theme, int partId, int stateId, int propId, COLORREF* colour) {
  TPartInfo p;
  if (!colour || !Look(theme, partId, stateId, p)) return E_FAIL;
  COLORREF c = kNone;
  switch (propId) {
    case TMT_BORDERCOLOR: case TMT_BORDERCOLORHINT: c = p.border; break;
    case TMT_FILLCOLOR: case TMT_FILLCOLORHINT: case TMT_EDGEFILLCOLOR: c = p.fill; break;
    case TMT_TEXTCOLOR: c = p.text; break;
    case TMT_GLYPHTEXTCOLOR: c = p.glyph; break;
    case TMT_ACCENTCOLORHINT: case TMT_GLOWCOLOR: c = kAccent; break;
    case TMT_EDGELIGHTCOLOR: c = kEdgeLight; break;
    case TMT_EDGEHIGHLIGHTCOLOR: c = kWhite; break;
    case TMT_EDGESHADOWCOLOR: case TMT_SHADOWCOLOR: c = kEdgeShadow; break;
    case TMT_EDGEDKSHADOWCOLOR: c = kEdgeDkShadow; break;
    case TMT_GRADIENTCOLOR1: case TMT_GRADIENTCOLOR2: case TMT_GRADIENTCOLOR3: case TMT_GRADIENTCOLOR4:
    case TMT_GRADIENTCOLOR5: c = p.fill; break;
    default: return E_PROP_ID_UNSUPPORTED;
  }
  if (c == kNone) return E_PROP_ID_UNSUPPORTED;  // the part has nothing of that kind in this state
  *colour = c;
  return S_OK;
}

HRESULT GetThemeInt(HTHEME theme, int partId, int stateId, int propId, int* value) {
  TPartInfo p;
  if (!value || !Look(theme, partId, stateId, p)) return E_FAIL;
  switch (propId) {
    case TMT_BORDERSIZE: *value = (p.shape == shBox || p.shape == shDefault) ? p.borderWidth : 0; return S_OK;
    case TMT_WIDTH: if (p.size.cx <= 0) return E_PROP_ID_UNSUPPORTED; *value = p.size.cx; return S_OK;
    case TMT_HEIGHT: if (p.size.cy <= 0) return E_PROP_ID_UNSUPPORTED; *value = p.size.cy; return S_OK;
    case TMT_PROGRESSCHUNKSIZE: *value = 8; return S_OK;
    case TMT_PROGRESSSPACESIZE: *value = 0; return S_OK;
    case TMT_ROUNDCORNERWIDTH: case TMT_ROUNDCORNERHEIGHT: *value = 0; return S_OK;
    default: return E_PROP_ID_UNSUPPORTED;
  }
}

HRESULT GetThemeMargins(HTHEME theme, HDC, int partId, int stateId, int propId, const RECT*, MARGINS* margins) {
  TPartInfo p;
  if (!margins || !Look(theme, partId, stateId, p)) return E_FAIL;
  switch (propId) {
    case TMT_CONTENTMARGINS: case TMT_CAPTIONMARGINS: *margins = p.content; return S_OK;
    case TMT_SIZINGMARGINS: *margins = Even(p.shape == shBox ? p.borderWidth : 0); return S_OK;
    default: return E_PROP_ID_UNSUPPORTED;
  }
}

COLORREF GetThemeSysColor(HTHEME theme, int colourId) {
  if (theme && Active() && Data(theme)) {
    switch (colourId) {
      case COLOR_BTNFACE: return kFace;
      case COLOR_HIGHLIGHT: case COLOR_HOTLIGHT: case COLOR_MENUHILIGHT: return kAccent;
      case COLOR_HIGHLIGHTTEXT: return kWhite;
      case COLOR_GRAYTEXT: return kGrayText;
      case COLOR_BTNTEXT: case COLOR_WINDOWTEXT: return kText;
      case COLOR_WINDOW: return kWhite;
      case COLOR_BTNSHADOW: return kEdgeShadow;
      case COLOR_3DDKSHADOW: return kEdgeDkShadow;
      case COLOR_3DLIGHT: return kEdgeLight;
      case COLOR_BTNHIGHLIGHT: return kWhite;
    }
  }
  return GetSysColor(colourId);
}

bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int partId, int stateId) {
  TPartInfo p;
  if (!Look(theme, partId, stateId, p)) return false;
  switch (p.shape) {
    case shBox: case shFill: case shDefault: case shHeader: case shArrow: case shDots: case shMinimize:
    case shMaximize: case shRestore: return p.fill == kNone;
    default: return true;
  }
}

bool IsThemePartDefined(HTHEME theme, int partId, int stateId) {
  if (!Active()) return false;
  const TThemeData* d = Data(theme);
  if (!d || partId < 1 || partId > kPartCount[d->cls]) return false;
  return stateId >= 0 && stateId <= kStateCount[d->cls];
}

}  // namespace UxTheme

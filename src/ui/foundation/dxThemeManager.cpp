#include "ui/foundation/dxThemeManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UtilityWindow.h"
#include "ui/foundation/dxThemeInternal.h"

namespace {

const char16_t* const DefaultClassNames[dxThemedObjectKindCount] = {
    u"Button",  u"Clock",     u"ComboBox",   u"Edit",   u"ExplorerBar", u"Header",   u"ListView", u"Menu",
    u"Page",    u"Progress",  u"Rebar",      u"ScrollBar", u"Spin",     u"StartPanel", u"Status",  u"Tab",
    u"TaskBand", u"TaskBar",  u"ToolBar",    u"ToolTip", u"TrackBar",   u"TrayNotify", u"TreeView", u"Window"};

struct TdxThemeData {
  HTHEME Theme = 0;
  std::u16string ClassList;
};

// The receiver of the top-level theme-change broadcast: a hidden window of the platform.
class TdxThemeChangedEventReceiver {
public:
  TdxThemeChangedEventReceiver() : FWindow(TUtilityWindowMethod(this, &TdxThemeChangedEventReceiver::WndProc)) {}

private:
  void WndProc(TMessage& M) {
    bool handled = false;
    const intptr_t result = dxThemeManagerWndProc(M.Msg, M.WParam, M.LParam, &handled);
    M.Result = handled ? result : DefWindowProc(FWindow.Handle(), M.Msg, M.WParam, M.LParam);
  }
  TUtilityWindow FWindow;
};

struct TdxThemeManagerState {
  TdxThemeData Cache[dxThemedObjectKindCount];
  bool Enabled = false;
  std::unique_ptr<TdxThemeChangedEventReceiver> Receiver;
  bool ListExists = false;
  std::vector<TdxThemeChangedNotificator*> Notificators;
  void (*ErrorHandler)(const std::exception&) = nullptr;
};

TdxThemeManagerState& State() {
  static TdxThemeManagerState S;
  return S;
}

bool Usable() { return ThemeLibraryPresent() && State().Enabled; }

std::string Upper(const std::u16string& S) { return AnsiUpperCase(dxUtf16ToUtf8(S)); }

}  // namespace

void dxThemeManagerStart() {
  TdxThemeManagerState& s = State();
  if (!ThemeLibraryPresent()) return;
  s.Enabled = IsThemeActive();
  s.Receiver = std::make_unique<TdxThemeChangedEventReceiver>();
  s.ListExists = true;
}

void dxThemeManagerStop() {
  TdxThemeManagerState& s = State();
  if (ThemeLibraryPresent()) {
    s.Receiver.reset();
    s.Enabled = false;
    for (TdxThemeData& d : s.Cache)
      if (d.Theme) {
        CloseThemeData(d.Theme);
        d.Theme = 0;
      }
    // The notificators stay registered; they belong to their owners.
  }
  for (TdxThemeData& d : s.Cache) d = TdxThemeData{};
  s.Enabled = false;
}

const char16_t* dxThemedObjectDefaultClassName(TdxThemedObjectKind AKind) {
  int i = int(AKind);
  return i >= 0 && i < dxThemedObjectKindCount ? DefaultClassNames[i] : u"";
}

bool ThemesEnabled() {
  ThemeLibraryPresent();  // binds on first use
  return State().Enabled;
}

bool AreThemesAvailable(TdxThemedObjectKinds AKinds) {
  if (!Usable()) return false;
  for (int k = 0; k < dxThemedObjectKindCount; ++k)
    if (AKinds.Contains(TdxThemedObjectKind(k)) && OpenCachedTheme(TdxThemedObjectKind(k)) == 0) return false;
  return true;
}

bool IsThemeTypeAvailable(TdxThemedObjectKind AKind) { return Usable() && OpenCachedTheme(AKind) != 0; }

bool IsNativeThemeUsable(bool ANativeStyle, TdxThemedObjectKind AKind) {
  return ANativeStyle && IsThemeTypeAvailable(AKind);
}

HTHEME OpenCachedTheme(TdxThemedObjectKind AKind, const char16_t* AClassList) {
  int k = int(AKind);
  if (!Usable() || k < 0 || k >= dxThemedObjectKindCount) return 0;
  TdxThemeData& d = State().Cache[k];
  if (d.Theme) {
    if (!AClassList || Upper(AClassList) == Upper(d.ClassList)) return d.Theme;
    CloseCachedTheme(AKind);
  }
  std::u16string list = AClassList ? std::u16string(AClassList)
                        : !d.ClassList.empty() ? d.ClassList
                                               : std::u16string(DefaultClassNames[k]);
  HTHEME h = OpenThemeData(nullptr, list.c_str());
  if (h) {
    d.Theme = h;
    d.ClassList = list;
  } else {
    d.ClassList.clear();
  }
  return h;
}

HRESULT CloseCachedTheme(TdxThemedObjectKind AKind) {
  int k = int(AKind);
  if (!Usable() || k < 0 || k >= dxThemedObjectKindCount) return 1;
  TdxThemeData& d = State().Cache[k];
  HRESULT r = 0;
  if (d.Theme) {
    r = CloseThemeData(d.Theme);
    d.Theme = 0;
  }
  d.ClassList.clear();
  return r;
}

void CloseAllCachedThemes() {
  if (!ThemeLibraryPresent()) return;
  for (TdxThemeData& d : State().Cache)
    if (d.Theme) {
      CloseThemeData(d.Theme);
      d.Theme = 0;
    }
}

std::u16string dxCachedThemeClassList(TdxThemedObjectKind AKind) {
  int k = int(AKind);
  return k >= 0 && k < dxThemedObjectKindCount ? State().Cache[k].ClassList : std::u16string();
}

bool IsStockXPTheme() {
  if (!Usable()) return false;
  std::u16string file, colour, size;
  if (GetCurrentThemeName(file, colour, size) != S_OK) return false;
  if (file.size() > 1024) file.resize(1024);
  size_t slash = file.find_last_of(u"\\/");
  std::string name = Upper(slash == std::u16string::npos ? file : file.substr(slash + 1));
  return name == "LUNA.MSSTYLES" || name == "ROYALE.MSSTYLES";
}

TdxThemeChangedNotificator::TdxThemeChangedNotificator() {
  if (ThemeLibraryPresent() && State().ListExists) State().Notificators.push_back(this);
}

TdxThemeChangedNotificator::~TdxThemeChangedNotificator() {
  auto& list = State().Notificators;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool dxThemeChangedReceiverExists() {
  ThemeLibraryPresent();
  return State().Receiver != nullptr;
}

void dxSetThemeChangeErrorHandler(void (*AHandler)(const std::exception& E)) { State().ErrorHandler = AHandler; }

intptr_t dxThemeManagerWndProc(UINT AMsg, uintptr_t, intptr_t, bool* AHandled) {
  TdxThemeManagerState& s = State();
  if (AMsg != dxWM_THEMECHANGED || !dxThemeChangedReceiverExists()) {
    if (AHandled) *AHandled = false;
    return 0;
  }
  if (AHandled) *AHandled = true;
  try {
    CloseAllCachedThemes();
    s.Enabled = IsThemeActive();
    // A notificator may be destroyed by another's handler: walk a copy, checking each is
    // still registered before calling it.
    std::vector<TdxThemeChangedNotificator*> list = s.Notificators;
    for (TdxThemeChangedNotificator* n : list) {
      if (std::find(s.Notificators.begin(), s.Notificators.end(), n) == s.Notificators.end()) continue;
      if (n->OnThemeChanged) n->OnThemeChanged();
    }
  } catch (const std::exception& E) {
    if (s.ErrorHandler) s.ErrorHandler(E);
    else Application().HandleException(nullptr);
  }
  return 0;
}

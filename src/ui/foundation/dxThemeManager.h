#pragma once
// The theme-handle cache: one theme handle per kind of themed object, opened on first use,
// closed when the user switches themes; objects that care are told of the switch.

#include <string>

#include "platform/classes/Sets.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/System.h"
#include "ui/foundation/dxUxTheme.h"

enum TdxThemedObjectKind {
  tokButton, tokClock, tokComboBox, tokEdit, tokExplorerBar, tokHeader, tokListView, tokMenu, tokPage,
  tokProgress, tokRebar, tokScrollBar, tokSpin, tokStartPanel, tokStatus, tokTab, tokTaskBand, tokTaskBar,
  tokToolBar, tokToolTip, tokTrackBar, tokTrayNotify, tokTreeView, tokWindow
};
constexpr int dxThemedObjectKindCount = 24;
using TdxThemedObjectKinds = TSet<TdxThemedObjectKind>;

// The default class name of a kind ("Button", "Clock", ...).
const char16_t* dxThemedObjectDefaultClassName(TdxThemedObjectKind AKind);

// Visual styles are on (false until start-up reads IsThemeActive, and without a library).
bool ThemesEnabled();
// Themes usable and a handle opens for every kind of the set (an empty set tests only the
// former).
bool AreThemesAvailable(TdxThemedObjectKinds AKinds = {});
bool IsThemeTypeAvailable(TdxThemedObjectKind AKind);
// The cached handle of the kind; AClassList null: the remembered list, else the default name.
// A different list closes the cached handle and opens the new one. 0 on failure.
HTHEME OpenCachedTheme(TdxThemedObjectKind AKind, const char16_t* AClassList = nullptr);
HRESULT CloseCachedTheme(TdxThemedObjectKind AKind);
// Closes every handle, remembering the class lists.
void CloseAllCachedThemes();
// The class list a kind was last opened with (empty when none).
std::u16string dxCachedThemeClassList(TdxThemedObjectKind AKind);
// The current theme is one of the stock XP themes (Luna or Royale).
bool IsStockXPTheme();
// True when native style is asked for and a theme of the kind opens.
bool IsNativeThemeUsable(bool ANativeStyle, TdxThemedObjectKind AKind);

// Told after every theme switch (in creation order).
class TdxThemeChangedNotificator : public TObject {
  BX_CLASS(TdxThemeChangedNotificator, TObject)
public:
  TdxThemeChangedNotificator();
  ~TdxThemeChangedNotificator() override;
  TdxThemeChangedNotificator(const TdxThemeChangedNotificator&) = delete;
  TdxThemeChangedNotificator& operator=(const TdxThemeChangedNotificator&) = delete;

  Event<void()> OnThemeChanged;
};

// The receiver of the theme-change broadcast: a hidden window of the platform (made when the
// library is loaded and the manager starts) that hears the top-level WM_THEMECHANGED and hands
// it to dxThemeManagerWndProc. That closes the cached handles, reads IsThemeActive again and
// tells the notificators; other messages return 0 and set Handled false (the window then runs
// its default handling).
constexpr UINT dxWM_THEMECHANGED = 0x031A;
intptr_t dxThemeManagerWndProc(UINT AMsg, uintptr_t WParam, intptr_t LParam, bool* AHandled = nullptr);
// Whether the receiver exists (the library is loaded and the manager started).
bool dxThemeChangedReceiverExists();
// Called when a theme-change message fails; null (the default): the application's exception
// handler shows it.
void dxSetThemeChangeErrorHandler(void (*AHandler)(const std::exception& E));

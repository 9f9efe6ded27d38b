#pragma once
// Checks of the bar layout readers. A form text that holds a bar manager is refused or read
// whole, and nothing it read is touched after being freed (the sanitizers watch that). A layout
// in the settings registry file loads into the main window's menu or is refused without a
// change; what loaded saves and loads again to the same layout.
//
// The target "bar_layout" takes both: an input whose first character that is not blank opens a
// registry key ("[") is a registry file, any other one a form text.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "checks/FuzzCheck.h"
#include "platform/classes/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"

namespace fuzzcheck {

inline void EnsureBarCheckScreen() {
  // The fuzz target has no screen of its own; the tests have one already.
  if (!ScreenInitialized()) InitScreen(640, 480);
}

inline std::string CheckBarLayoutFormText(const uint8_t* Data, size_t Size) {
  EnsureBarCheckScreen();
  static const bool Registered = [] {
    for (TClass c : {TdxBarManager::StaticClass(), TdxBarItem::StaticClass(), TdxBarButton::StaticClass(),
                     TdxBarSubItem::StaticClass()})
      RegisterClass(c);
    return true;
  }();
  (void)Registered;
  TStringStream text(Bytes(Data, Size)), binary;
  try {
    ObjectTextToBinary(text, binary);
  } catch (const EParserError&) {
    return "";
  }
  auto form = std::make_unique<TForm>(nullptr, 0);
  binary.SetPosition(0);
  try {
    ReadComponent(binary, form.get());
  } catch (const Exception&) {
    // Refused: the form keeps only what it had.
    if (form->ComponentCount() != 0) return "a refused form text left components in the form";
  }
  return "";
}

// Where the registry check keeps its configuration folder: set by the tests to their output
// folder; else a folder of this process in the temporary folder.
inline std::string& BarLayoutScratchRoot() {
  static std::string root;
  return root;
}

// The key the registry check's layout lies under.
inline const char* BarLayoutRegistryPath() { return "Software\\Brelvox\\Fuzz"; }

// The main window's menu on a hidden form "FuzzForm": the bar "MainMenu" with File, Options and
// Help, the toolbar "Standard" of the three project buttons, a dock control "FuzzDock" for the
// stored dock paths; the look keeps usage data, so that every stored value is read.
class TBarLayoutFixture {
public:
  TBarLayoutFixture() : Form(std::make_unique<TForm>(nullptr, 0)) {
    Form->SetName("FuzzForm");
    Form->SetBounds(10, 10, 400, 300);
    Dock = new TdxBarDockControl(Form.get());
    Dock->SetName("FuzzDock");
    Dock->SetParent(Form.get());
    Dock->SetAlign(alBottom);
    Manager = new TdxBarManager(Form.get());
    Manager->SetName("dxBarManager1");
    Manager->SetStyle(bmsEnhanced);
    Manager->SetCanCustomize(false);
    TdxBarSubItem* file = Sub("miFile", "&File");
    TdxBarSubItem* options = Sub("miOptions", "&Options");
    TdxBarSubItem* help = Sub("miHelp", "&Help");
    TdxBarSubItem* recent = Sub("miRecent", "&Recent");
    TdxBarButton* newProject = Button("miFileNewProject", "&New Project");
    TdxBarButton* openProject = Button("miFileOpenProject", "&Open Project");
    TdxBarButton* saveProject = Button("miFileSaveProject", "&Save Project");
    TdxBarButton* exit = Button("miExit", "&Exit");
    TdxBarButton* backups = Button("miSaveBackups", "Save &Backups");
    TdxBarButton* about = Button("miHelpAbout", "&About");
    for (TdxBarItem* item : {static_cast<TdxBarItem*>(newProject), static_cast<TdxBarItem*>(openProject),
                             static_cast<TdxBarItem*>(saveProject), static_cast<TdxBarItem*>(recent),
                             static_cast<TdxBarItem*>(exit)})
      file->ItemLinks()->AddItem(item);
    recent->ItemLinks()->AddItem(openProject);
    options->ItemLinks()->AddItem(backups);
    help->ItemLinks()->AddItem(about);
    TdxBar* mainMenu = Manager->Bars()->Add();
    mainMenu->SetName("MainMenu");
    mainMenu->SetCaption("MainMenu");
    mainMenu->SetIsMainMenu(true);
    mainMenu->SetDockingStyle(dsTop);
    for (TdxBarItem* item : {file, options, help}) mainMenu->ItemLinks()->AddItem(item);
    TdxBar* standard = Manager->Bars()->Add();
    standard->SetCaption("Standard");
    standard->SetDockingStyle(dsTop);
    for (TdxBarItem* item : {newProject, openProject, saveProject}) standard->ItemLinks()->AddItem(item);
    mainMenu->SetVisible(true);
    standard->SetVisible(true);
  }

  // The layout as text: the options stored, each bar's stored values and links, each named
  // sub-item's links.
  std::string Snapshot() const {
    std::ostringstream s;
    TdxBarManager* M = Manager;
    s << "large=" << M->LargeIcons() << " animations=" << M->MenuAnimations() << " hint=" << M->ShowHint()
      << " shortcut=" << M->ShowShortCutInHint() << " recentFirst=" << M->MenusShowRecentItemsFirst()
      << " fullAfterDelay=" << M->ShowFullMenusAfterDelay() << "\n";
    auto links = [&](TdxBarItemLinks* L, bool ABar) {
      int position = 0;
      for (const TdxBarItemLink* l : L->RecentOrder()) {
        if (l->Item() && !l->Item()->Name().empty()) s << "  recent " << position << " " << l->Item()->Name() << "\n";
        ++position;
      }
      for (int j = 0; j < L->Count(); ++j) {
        TdxBarItemLink* l = L->Items(j);
        if (!l->Item() || l->Item()->Name().empty()) continue;
        s << "  " << l->Item()->Name() << " group=" << l->BeginGroup() << " define=" << l->UserDefine().Bits();
        if (l->UserDefine().Contains(udCaption)) s << " caption=" << l->UserCaption();
        if (l->UserDefine().Contains(udPaintStyle)) s << " style=" << l->UserPaintStyle();
        if (l->UserDefine().Contains(udWidth)) s << " width=" << l->UserWidth();
        if (l->UserDefine().Contains(udGlyph) && l->UserGlyph() && !l->UserGlyph()->Empty()) {
          TStringStream glyph;
          l->UserGlyph()->SaveToStream(glyph);
          s << " glyph=" << std::hash<std::string>()(glyph.DataString());
        }
        if (ABar) s << " visible=" << l->Visible();
        s << " uses=" << l->UseCount() << " recentUse=" << l->MostRecentlyUsed() << "\n";
      }
    };
    for (int i = 0; i < M->Bars()->Count(); ++i) {
      TdxBar* b = M->Bars()->Items(i);
      s << "bar " << b->Caption() << " dockedIn=" << M->DockControlPath(b->DockedDockControl())
        << " docked=" << b->DockedDockingStyle() << "," << b->DockedLeft() << "," << b->DockedTop()
        << " oneOnRow=" << b->OneOnRow() << " row=" << b->Row() << " float=" << b->FloatLeft() << ","
        << b->FloatTop() << "," << b->FloatClientWidth() << "," << b->FloatClientHeight()
        << " dock=" << M->DockControlPath(b->DockControl()) << " side=" << b->DockingStyle()
        << " visible=" << b->Visible() << "\n";
      links(b->ItemLinks(), true);
    }
    for (int i = 0; i < M->ItemCount(); ++i)
      if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(M->Items(i))) {
        s << "sub " << sub->Name() << "\n";
        links(sub->ItemLinks(), false);
      }
    return s.str();
  }

  std::unique_ptr<TForm> Form;
  TdxBarDockControl* Dock = nullptr;
  TdxBarManager* Manager = nullptr;

private:
  TdxBarSubItem* Sub(const char* AName, const char* ACaption) {
    auto* s = new TdxBarSubItem(Form.get());
    s->SetName(AName);
    s->SetCaption(ACaption);
    return s;
  }
  TdxBarButton* Button(const char* AName, const char* ACaption) {
    auto* b = new TdxBarButton(Form.get());
    b->SetName(AName);
    b->SetCaption(ACaption);
    return b;
  }
};

// The input as the current user's registry file, its layout under "Software\Brelvox\Fuzz"
// loaded into the fixture's menu: refused (an exception) without a change to the menu, or
// loaded; what loaded saves and loads into a fresh menu to the same layout.
inline std::string CheckBarLayoutRegistry(const uint8_t* Data, size_t Size) {
  if (Size > 65536) return "";  // longer files only repeat what shorter ones reach
  EnsureBarCheckScreen();
  const std::filesystem::path dir =
      BarLayoutScratchRoot().empty()
          ? std::filesystem::temp_directory_path() / ("brelvox-fuzz-" + std::to_string(::getpid())) / "bars"
          : std::filesystem::path(BarLayoutScratchRoot());
  std::filesystem::create_directories(dir / "registry");
  std::ofstream(dir / "registry" / "HKEY_CURRENT_USER.reg", std::ios::binary | std::ios::trunc) << Bytes(Data, Size);
  TUserConfigDirScope config(dir.string());

  std::string loaded;
  {
    TBarLayoutFixture menu;
    const std::string before = menu.Snapshot();
    try {
      menu.Manager->LoadLayoutFromRegistry(BarLayoutRegistryPath());
    } catch (const Exception&) {
      if (menu.Snapshot() != before) return "a refused layout changed the bars";
      return "";
    }
    loaded = menu.Snapshot();
    menu.Manager->SaveLayoutToRegistry(BarLayoutRegistryPath());
  }
  TBarLayoutFixture again;
  again.Manager->LoadLayoutFromRegistry(BarLayoutRegistryPath());
  const std::string reloaded = again.Snapshot();
  if (reloaded != loaded) {
    // The first line that differs tells what changed.
    std::istringstream a(loaded), b(reloaded);
    std::string la, lb;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
    }
    return "a loaded layout saved and loaded again differs: \"" + la + "\" became \"" + lb + "\"";
  }
  return "";
}

inline bool IsBarLayoutRegistryFile(const uint8_t* Data, size_t Size) {
  size_t i = 0;
  if (Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF) i = 3;
  while (i < Size && (Data[i] == ' ' || Data[i] == '\t' || Data[i] == '\r' || Data[i] == '\n')) ++i;
  return i < Size && Data[i] == '[';
}

inline std::string CheckBarLayout(const uint8_t* Data, size_t Size) {
  return IsBarLayoutRegistryFile(Data, Size) ? CheckBarLayoutRegistry(Data, Size) : CheckBarLayoutFormText(Data, Size);
}

}  // namespace fuzzcheck

// The bar layout kept in the settings store and in INI files: round trips, what loading does
// with edited or damaged stores, the root path that must never be cleared, a save that fails
// as the form goes, dock-control paths, the design copy and the bar reset it serves, and the
// whole way from a user's changes to the recreated form.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarNameDialogs.h"
#include "ui/bars/dxBarQuickCustomize.h"

using namespace bartest;

namespace {

const char* const kRegistryPath = "Software\\Brelvox\\LayoutTest";
const char* const kIniFile = "layout.ini";

enum class TStoreKind { Registry, Ini };

const char* StoreName(TStoreKind AKind) { return AKind == TStoreKind::Registry ? "registry" : "INI file"; }

void Save(TdxBarManager* M, TStoreKind AKind) {
  if (AKind == TStoreKind::Registry) M->SaveLayoutToRegistry(kRegistryPath);
  else M->SaveLayoutToIniFile(kIniFile);
}

void Load(TdxBarManager* M, TStoreKind AKind) {
  if (AKind == TStoreKind::Registry) M->LoadLayoutFromRegistry(kRegistryPath);
  else M->LoadLayoutFromIniFile(kIniFile);
}

// One stored value changed or removed, the place given the registry's way ("Bar1\ItemLink0");
// the INI file's sections are the manager's prefix and the place with "." for "\".
class TStoreEdit {
public:
  TStoreEdit(TStoreKind AKind, const String& AIniPrefix) : FKind(AKind), FPrefix(AIniPrefix) {}
  // Makes the place when it is missing.
  void SetInteger(const String& APlace, const String& AName, int AValue) {
    if (FKind == TStoreKind::Registry) {
      TRegistry reg;
      ASSERT_TRUE(reg.OpenKey(Key(APlace), true)) << APlace;
      if (AName == "UserDefine") {
        const Byte b = Byte(AValue);
        reg.WriteBinaryData(AName, &b, 1);
      } else {
        reg.WriteInteger(AName, AValue);
      }
      reg.Flush();
    } else {
      TMemIniFile ini(kIniFile);
      ini.WriteInteger(Section(APlace), AName, AValue);
      ini.UpdateFile();
    }
  }
  void SetString(const String& APlace, const String& AName, const String& AValue) {
    if (FKind == TStoreKind::Registry) {
      TRegistry reg;
      ASSERT_TRUE(reg.OpenKey(Key(APlace), false)) << APlace;
      reg.WriteString(AName, AValue);
      reg.Flush();
    } else {
      TMemIniFile ini(kIniFile);
      ini.WriteString(Section(APlace), AName, AValue);
      ini.UpdateFile();
    }
  }
  void Remove(const String& APlace, const String& AName) {
    if (FKind == TStoreKind::Registry) {
      TRegistry reg;
      ASSERT_TRUE(reg.OpenKey(Key(APlace), false)) << APlace;
      reg.DeleteValue(AName);
      reg.Flush();
    } else {
      TMemIniFile ini(kIniFile);
      ini.DeleteKey(Section(APlace), AName);
      ini.UpdateFile();
    }
  }
  bool Has(const String& APlace, const String& AName) {
    if (FKind == TStoreKind::Registry) {
      TRegistry reg;
      return reg.OpenKeyReadOnly(Key(APlace)) && reg.ValueExists(AName);
    }
    TMemIniFile ini(kIniFile);
    return ini.ValueExists(Section(APlace), AName);
  }
  bool HasPlace(const String& APlace) {
    if (FKind == TStoreKind::Registry) {
      TRegistry reg;
      return reg.KeyExists(Key(APlace));
    }
    TMemIniFile ini(kIniFile);
    return ini.SectionExists(Section(APlace));
  }

private:
  String Key(const String& APlace) const {
    return "\\" + String(kRegistryPath) + (APlace == "Main" ? String() : "\\" + APlace);
  }
  String Section(const String& APlace) const {
    String s = APlace;
    for (char& c : s)
      if (c == '\\') c = '.';
    return FPrefix + s;
  }
  TStoreKind FKind;
  String FPrefix;
};

// The layout as text: the options stored, each bar's stored values and its links, and the
// links of each sub-item (a link's glyph apart, which only one store keeps).
std::string Snapshot(TdxBarManager* M) {
  std::ostringstream s;
  s << "LargeIcons=" << M->LargeIcons() << " MenuAnimations=" << M->MenuAnimations() << " ShowHint=" << M->ShowHint()
    << " ShortCutInHint=" << M->ShowShortCutInHint() << " RecentFirst=" << M->MenusShowRecentItemsFirst()
    << " FullAfterDelay=" << M->ShowFullMenusAfterDelay() << "\n";
  auto links = [&](TdxBarItemLinks* L, bool ABar) {
    // The place in the recent order among the links a store keeps.
    std::map<const TdxBarItemLink*, int> recent;
    for (const TdxBarItemLink* l : L->RecentOrder())
      if (l->Item() && !l->Item()->Name().empty()) recent.emplace(l, int(recent.size()));
    for (int j = 0; j < L->Count(); ++j) {
      TdxBarItemLink* l = L->Items(j);
      if (!l->Item() || l->Item()->Name().empty()) continue;
      s << "  " << l->Item()->Name() << " group=" << l->BeginGroup() << " define=" << l->UserDefine().Bits();
      if (l->UserDefine().Contains(udCaption)) s << " caption=" << l->UserCaption();
      if (l->UserDefine().Contains(udPaintStyle)) s << " style=" << l->UserPaintStyle();
      if (l->UserDefine().Contains(udWidth)) s << " width=" << l->UserWidth();
      if (ABar) s << " visible=" << l->Visible();
      s << " uses=" << l->UseCount() << " recent=" << recent[l] << "\n";
    }
  };
  for (int i = 0; i < M->Bars()->Count(); ++i) {
    TdxBar* b = M->Bars()->Items(i);
    s << "bar " << b->Caption() << " docked=" << b->DockedDockingStyle() << "," << b->DockedLeft() << ","
      << b->DockedTop() << " oneOnRow=" << b->OneOnRow() << " row=" << b->Row() << " float=" << b->FloatLeft() << ","
      << b->FloatTop() << "," << b->FloatClientWidth() << "," << b->FloatClientHeight()
      << " side=" << b->DockingStyle() << " visible=" << b->Visible() << "\n";
    links(b->ItemLinks(), true);
  }
  for (int i = 0; i < M->ItemCount(); ++i)
    if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(M->Items(i))) {
      s << "sub " << sub->Name() << "\n";
      links(sub->ItemLinks(), false);
    }
  return s.str();
}

class BarLayoutStorageTest : public BarsTest {
protected:
  // The main window's menu on a form named AName, not shown.
  TAppMenu& MenuOn(const char* AName) {
    FForm = MakeForm(20, 20, 420, 260);
    FForm->SetName(AName);
    return MakeMainMenu(FForm);
  }
  // The fixture's menu changed the way a user would: options, the toolbar shown at the bottom
  // with its own values, link overrides, a link of an unnamed item (a gap in the numbers), the
  // File menu reordered, a use counted.
  void Customize(TAppMenu& m) {
    TdxBarManager* M = m.Manager;
    M->SetLargeIcons(true);
    M->SetMenuAnimations(maSlide);
    M->SetShowHint(false);
    M->SetShowShortCutInHint(true);
    M->SetMenusShowRecentItemsFirst(false);
    TdxBar* b = m.Standard;
    b->SetCaption("Standard Tools");
    b->SetDockedLeft(5);
    b->SetOneOnRow(true);
    b->SetRow(0);
    b->SetFloatLeft(111);
    b->SetFloatTop(122);
    b->SetFloatClientWidth(133);
    b->SetFloatClientHeight(44);
    b->SetDockingStyle(dsBottom);
    b->SetVisible(true);
    TdxBarItemLinks* L = b->ItemLinks();
    L->Items(0)->SetUserCaption("Fresh");
    TBitmap glyph(16, 16);
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect(TRect{0, 0, 16, 16});
    L->Items(0)->SetUserGlyph(&glyph);
    L->Items(1)->SetBeginGroup(true);
    L->Items(1)->SetUserWidth(77);
    L->Items(2)->SetVisible(false);
    auto* unnamed = new TdxBarButton(FForm);
    unnamed->SetCaption("Nameless");
    L->AddItem(unnamed);
    L->AddItem(m.About);
    m.File->ItemLinks()->Items(3)->SetIndex(0);
    m.File->ItemLinks()->Items(1)->SetUseCount(7);
  }

  TForm* FForm = nullptr;
};

// Everything stored comes back in both stores; the link of an unnamed item is counted and
// leaves a gap in the numbers, which loading skips; the glyph comes back from the registry only
// (the INI file keeps the glyph flag without a glyph).
TEST_F(BarLayoutStorageTest, ALayoutComesBackFromEitherStore) {
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini}) {
    SCOPED_TRACE(StoreName(kind));
    Customize(MenuOn("LayoutForm"));
    const std::string saved = Snapshot(FMenu.Manager);
    Save(FMenu.Manager, kind);
    TStoreEdit store(kind, "LayoutForm.dxBarManager1.");
    EXPECT_TRUE(store.Has("Bar1", "ItemLinkCount"));
    for (const char* place : {"Bar1\\ItemLink0", "Bar1\\ItemLink1", "Bar1\\ItemLink2", "Bar1\\ItemLink4"})
      EXPECT_TRUE(store.HasPlace(place)) << place;
    EXPECT_FALSE(store.HasPlace("Bar1\\ItemLink3"));
    EXPECT_EQ(store.Has("Bar1\\ItemLink0", "UserGlyph"), kind == TStoreKind::Registry);
    FForms.clear();

    TAppMenu& fresh = MenuOn("LayoutForm");
    ASSERT_NE(Snapshot(fresh.Manager), saved);
    // Bars shown and hidden by a layout fire no events.
    struct TCounter {
      int Changes = 0;
      void Changed(TdxBarManager*, TdxBar*) { ++Changes; }
    } counter;
    fresh.Manager->OnBarVisibleChange = TdxBarEvent(&counter, &TCounter::Changed);
    Load(fresh.Manager, kind);
    EXPECT_EQ(counter.Changes, 0);
    fresh.Manager->OnBarVisibleChange = TdxBarEvent();
    EXPECT_EQ(Snapshot(fresh.Manager), saved);
    EXPECT_EQ(fresh.Standard->ItemLinks()->Count(), 4);
    TdxBarItemLink* first = fresh.Standard->ItemLinks()->Items(0);
    EXPECT_TRUE(first->UserDefine().Contains(udGlyph));
    if (kind == TStoreKind::Registry) {
      ASSERT_EQ(first->UserGlyph()->Width(), 16);
      EXPECT_EQ(first->UserGlyph()->Canvas()->Pixels(3, 3), clRed);
    } else {
      EXPECT_TRUE(first->UserGlyph()->Empty());
    }
    FForms.clear();
  }
}

// A layout read from an INI file keeps a link's glyph flag without a glyph; saved to the
// registry and read back, that link keeps everything after the glyph: its visibility and use.
TEST_F(BarLayoutStorageTest, AGlyphFlagWithoutAGlyphGoesThroughTheRegistry) {
  Customize(MenuOn("LayoutForm"));
  FMenu.Standard->ItemLinks()->Items(0)->SetVisible(false);
  Save(FMenu.Manager, TStoreKind::Ini);
  FForms.clear();
  TAppMenu& fromIni = MenuOn("LayoutForm");
  Load(fromIni.Manager, TStoreKind::Ini);
  TdxBarItemLink* flagged = fromIni.Standard->ItemLinks()->Items(0);
  ASSERT_TRUE(flagged->UserDefine().Contains(udGlyph));
  ASSERT_TRUE(flagged->UserGlyph()->Empty());
  ASSERT_FALSE(flagged->Visible());
  const std::string layout = Snapshot(fromIni.Manager);
  Save(fromIni.Manager, TStoreKind::Registry);
  EXPECT_FALSE(TStoreEdit(TStoreKind::Registry, "").Has("Bar1\\ItemLink0", "UserGlyph"));
  FForms.clear();
  TAppMenu& fromRegistry = MenuOn("LayoutForm");
  Load(fromRegistry.Manager, TStoreKind::Registry);
  EXPECT_EQ(Snapshot(fromRegistry.Manager), layout);
  EXPECT_FALSE(fromRegistry.Standard->ItemLinks()->Items(0)->Visible());
}

// A glyph kept with no bytes (as an earlier save wrote a flag without a glyph) is no glyph; the
// link's later values count.
TEST_F(BarLayoutStorageTest, AnEmptyGlyphValueIsNoGlyph) {
  Customize(MenuOn("LayoutForm"));
  Save(FMenu.Manager, TStoreKind::Registry);
  FForms.clear();
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + String(kRegistryPath) + "\\Bar1\\ItemLink0", false));
    reg.WriteBinaryData("UserGlyph", nullptr, 0);
    reg.WriteBool("Visible", false);
    reg.Flush();
  }
  TAppMenu& m = MenuOn("LayoutForm");
  Load(m.Manager, TStoreKind::Registry);
  TdxBarItemLink* l = m.Standard->ItemLinks()->Items(0);
  EXPECT_TRUE(l->UserDefine().Contains(udGlyph));
  EXPECT_TRUE(l->UserGlyph()->Empty());
  EXPECT_FALSE(l->Visible());
}

// The standard style keeps no recent items: neither the two menu options nor the use counts
// are stored.
TEST_F(BarLayoutStorageTest, TheStandardStyleStoresNoUsage) {
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini})
    for (TdxBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
      SCOPED_TRACE(testing::Message() << StoreName(kind) << ", style " << style);
      TAppMenu& m = MenuOn("LayoutForm");
      m.Manager->SetStyle(style);
      Save(m.Manager, kind);
      TStoreEdit store(kind, "LayoutForm.dxBarManager1.");
      const bool usage = style != bmsStandard;
      EXPECT_EQ(store.Has("Main", "MenusShowRecentItemsFirst"), usage);
      EXPECT_EQ(store.Has("Main", "ShowFullMenusAfterDelay"), usage);
      EXPECT_EQ(store.Has("Bar0\\ItemLink0", "UseCount"), usage);
      EXPECT_EQ(store.Has("SubItem_miFile\\ItemLink0", "RecentIndex"), usage);
      EXPECT_TRUE(store.Has("Main", "LargeIcons"));
      FForms.clear();
      DeleteFile(GetUserConfigDir() + "/" + kIniFile);
      DeleteFile(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg");
    }
}

// Two managers on two forms share one INI file: each keeps its own sections.
TEST_F(BarLayoutStorageTest, TwoManagersShareOneIniFile) {
  Customize(MenuOn("FormOne"));
  const std::string one = Snapshot(FMenu.Manager);
  Save(FMenu.Manager, TStoreKind::Ini);
  TAppMenu& second = MenuOn("FormTwo");
  second.Standard->SetCaption("Second Tools");
  const std::string two = Snapshot(second.Manager);
  Save(second.Manager, TStoreKind::Ini);
  FForms.clear();
  {
    TMemIniFile ini(kIniFile);
    EXPECT_EQ(ini.ReadString("FormOne.dxBarManager1.Bar1", "Caption", ""), "Standard Tools");
    EXPECT_EQ(ini.ReadString("FormTwo.dxBarManager1.Bar1", "Caption", ""), "Second Tools");
  }
  TAppMenu& a = MenuOn("FormOne");
  Load(a.Manager, TStoreKind::Ini);
  EXPECT_EQ(Snapshot(a.Manager), one);
  TAppMenu& b = MenuOn("FormTwo");
  Load(b.Manager, TStoreKind::Ini);
  EXPECT_EQ(Snapshot(b.Manager), two);
}

// Stores edited or damaged by hand. Counts are bounds, never loops: a count of two thousand
// million reads what exists; bars missing from the manager are made; a missing bar value reads
// as the bar's own, an unreadable one shows the bar with what came before it; ordinals outside
// their enumeration are unreadable;
// undefined bits of a link's overrides are dropped.
struct TEditCase {
  const char* Name;
  void (*Edit)(TStoreEdit& S);
  bool DropStandardFirst;  // the manager that loads has the main menu only
  void (*Check)(TAppMenu& M, TStoreKind AKind);
};

const TEditCase kEditCases[] = {
    {"BarCount far above the bars kept", [](TStoreEdit& S) { S.SetInteger("Main", "BarCount", 2000000000); }, true,
     [](TAppMenu& m, TStoreKind) {
       ASSERT_EQ(m.Manager->Bars()->Count(), 2);
       TdxBar* made = m.Manager->Bars()->Items(1);
       EXPECT_EQ(made->Caption(), "Standard Tools");
       EXPECT_TRUE(made->Visible());
       EXPECT_EQ(made->ItemLinks()->Count(), 4);
     }},
    {"BarCount below the bars kept", [](TStoreEdit& S) { S.SetInteger("Main", "BarCount", 1); }, false,
     [](TAppMenu& m, TStoreKind) {
       EXPECT_TRUE(m.MainMenu->Visible());
       EXPECT_FALSE(m.Standard->Visible());
       EXPECT_EQ(m.Standard->Caption(), "Standard");
     }},
    {"ItemLinkCount far above the links kept", [](TStoreEdit& S) { S.SetInteger("Bar1", "ItemLinkCount", 2000000000); },
     false, [](TAppMenu& m, TStoreKind) { EXPECT_EQ(m.Standard->ItemLinks()->Count(), 4); }},
    {"ItemLinkCount below the links kept", [](TStoreEdit& S) { S.SetInteger("Bar1", "ItemLinkCount", 2); }, false,
     [](TAppMenu& m, TStoreKind) { EXPECT_EQ(m.Standard->ItemLinks()->Count(), 2); }},
    {"a bar without Row", [](TStoreEdit& S) { S.Remove("Bar1", "Row"); }, false,
     [](TAppMenu& m, TStoreKind AKind) {
       if (AKind == TStoreKind::Registry) {
         // The row reads as the bar's own; the values before and after it count.
         EXPECT_TRUE(m.Standard->Visible());
         EXPECT_EQ(m.Standard->Caption(), "Standard Tools");
         EXPECT_EQ(m.Standard->DockedLeft(), 5);
         EXPECT_TRUE(m.Standard->OneOnRow());
         EXPECT_EQ(m.Standard->FloatLeft(), 111);
         EXPECT_EQ(m.Standard->FloatClientHeight(), 44);
       } else {
         // The INI file's bar sections count only with a row.
         EXPECT_FALSE(m.Standard->Visible());
         EXPECT_EQ(m.Standard->Caption(), "Standard");
       }
       EXPECT_TRUE(m.MainMenu->Visible());
     }},
    {"a link of an item no longer there", [](TStoreEdit& S) { S.SetString("Bar1\\ItemLink1", "ItemName", "miGone"); },
     false,
     [](TAppMenu& m, TStoreKind) {
       TdxBarItemLinks* L = m.Standard->ItemLinks();
       ASSERT_EQ(L->Count(), 3);
       EXPECT_EQ(L->Items(0)->Item(), m.NewProject);
       EXPECT_EQ(L->Items(1)->Item(), m.SaveProject);
     }},
    {"a docking side outside its enumeration", [](TStoreEdit& S) { S.SetInteger("Bar1", "DockingStyle", 7); }, false,
     [](TAppMenu& m, TStoreKind) {
       EXPECT_TRUE(m.Standard->Visible());
       EXPECT_EQ(m.Standard->DockingStyle(), dsTop);
       EXPECT_EQ(m.Standard->FloatClientHeight(), 44);
     }},
    {"menu animations outside their enumeration", [](TStoreEdit& S) { S.SetInteger("Main", "MenuAnimations", 9); },
     false,
     [](TAppMenu& m, TStoreKind) {
       EXPECT_EQ(m.Manager->MenuAnimations(), maNone);
       EXPECT_TRUE(m.Manager->LargeIcons());
     }},
    {"undefined override bits", [](TStoreEdit& S) { S.SetInteger("Bar1\\ItemLink1", "UserDefine", 0xF8); }, false,
     [](TAppMenu& m, TStoreKind) {
       TdxBarItemLink* l = m.Standard->ItemLinks()->Items(1);
       EXPECT_EQ(l->UserDefine().Bits(), 8u);
       EXPECT_EQ(l->UserWidth(), 77);
     }},
    {"a paint style outside its enumeration",
     [](TStoreEdit& S) {
       S.SetInteger("Bar1\\ItemLink2", "UserDefine", 4);
       S.SetInteger("Bar1\\ItemLink2", "UserPaintStyle", 9);
     },
     false,
     [](TAppMenu& m, TStoreKind) {
       // The rest of that link is skipped; the link and the ones after it stay.
       TdxBarItemLinks* L = m.Standard->ItemLinks();
       ASSERT_EQ(L->Count(), 4);
       EXPECT_EQ(L->Items(2)->Item(), m.SaveProject);
       EXPECT_TRUE(L->Items(2)->Visible());
       EXPECT_EQ(L->Items(3)->Item(), m.About);
     }},
    {"overrides flagged without their values",
     [](TStoreEdit& S) {
       S.SetInteger("Bar1\\ItemLink2", "UserDefine", 0x0D);
       S.Remove("Bar1\\ItemLink2", "UserPaintStyle");
     },
     false,
     [](TAppMenu& m, TStoreKind) {
       // Each missing value reads as its default, and the values after it still count: the
       // hidden link stays hidden.
       TdxBarItemLink* l = m.Standard->ItemLinks()->Items(2);
       EXPECT_EQ(l->UserDefine().Bits(), 0x0Du);
       EXPECT_EQ(l->UserCaption(), "");
       EXPECT_EQ(l->UserPaintStyle(), psStandard);
       EXPECT_EQ(l->UserWidth(), 100);
       EXPECT_FALSE(l->Visible());
       EXPECT_EQ(m.Standard->ItemLinks()->Items(3)->Item(), m.About);
     }},
    {"a link without its group and override flags",
     [](TStoreEdit& S) {
       S.Remove("Bar1\\ItemLink1", "BeginGroup");
       S.Remove("Bar1\\ItemLink1", "UserDefine");
       S.Remove("Bar1\\ItemLink2", "BeginGroup");
       S.Remove("Bar1\\ItemLink2", "UserDefine");
     },
     false,
     [](TAppMenu& m, TStoreKind) {
       TdxBarItemLinks* L = m.Standard->ItemLinks();
       EXPECT_FALSE(L->Items(1)->BeginGroup());
       EXPECT_EQ(L->Items(1)->UserDefine().Bits(), 0u);
       EXPECT_TRUE(L->Items(1)->Visible());
       EXPECT_FALSE(L->Items(2)->Visible());
     }},
    {"a glyph flagged without its glyph",
     [](TStoreEdit& S) {
       S.Remove("Bar1\\ItemLink0", "UserGlyph");
       S.SetInteger("Bar1\\ItemLink0", "Visible", 0);
     },
     false,
     [](TAppMenu& m, TStoreKind) {
       TdxBarItemLink* l = m.Standard->ItemLinks()->Items(0);
       EXPECT_EQ(l->UserCaption(), "Fresh");
       EXPECT_TRUE(l->UserDefine().Contains(udGlyph));
       EXPECT_FALSE(l->Visible());
     }},
    {"link counts that cannot be read",
     [](TStoreEdit& S) {
       S.SetString("Bar1", "ItemLinkCount", "many");
       S.SetString("SubItem_miFile", "ItemLinkCount", "many");
     },
     false,
     [](TAppMenu& m, TStoreKind) {
       // The lists stay as designed; the bar's own values are read.
       TdxBarItemLinks* L = m.Standard->ItemLinks();
       ASSERT_EQ(L->Count(), 3);
       EXPECT_EQ(L->Items(0)->Item(), m.NewProject);
       EXPECT_EQ(m.Standard->Caption(), "Standard Tools");
       ASSERT_EQ(m.File->ItemLinks()->Count(), 4);
       EXPECT_EQ(m.File->ItemLinks()->Items(0)->Item(), m.NewProject);
     }},
};

TEST_F(BarLayoutStorageTest, EditedStoresLoadWhatTheyCan) {
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini})
    for (const TEditCase& c : kEditCases) {
      SCOPED_TRACE(testing::Message() << StoreName(kind) << ": " << c.Name);
      Customize(MenuOn("LayoutForm"));
      Save(FMenu.Manager, kind);
      FForms.clear();
      TStoreEdit store(kind, "LayoutForm.dxBarManager1.");
      c.Edit(store);
      TAppMenu& m = MenuOn("LayoutForm");
      if (c.DropStandardFirst) {
        delete m.Standard;
        m.Standard = nullptr;
      }
      Load(m.Manager, kind);
      c.Check(m, kind);
      FForms.clear();
      DeleteFile(GetUserConfigDir() + "/" + kIniFile);
      DeleteFile(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg");
    }
}

// A bar's stored values by their stored names.
std::map<std::string, std::string> StoredBarValues(TdxBar* B) {
  return {{"Caption", B->Caption()},
          {"DockedDockingStyle", std::to_string(B->DockedDockingStyle())},
          {"DockedLeft", std::to_string(B->DockedLeft())},
          {"DockedTop", std::to_string(B->DockedTop())},
          {"OneOnRow", std::to_string(B->OneOnRow())},
          {"Row", std::to_string(B->Row())},
          {"FloatLeft", std::to_string(B->FloatLeft())},
          {"FloatTop", std::to_string(B->FloatTop())},
          {"FloatClientWidth", std::to_string(B->FloatClientWidth())},
          {"FloatClientHeight", std::to_string(B->FloatClientHeight())},
          {"DockingStyle", std::to_string(B->DockingStyle())},
          {"Visible", std::to_string(B->Visible())}};
}

// A bar value the store does not keep reads the same in both stores: as the bar's own (the
// designed caption, side, place and row), "Visible" as hidden, and every other value as the user
// left it; the user's toolbar stays hidden where the user put it. (An INI file counts a bar's
// section only with its row: without one the toolbar stays as designed, hidden.)
TEST_F(BarLayoutStorageTest, AMissingBarValueReadsAsTheBarsOwnInEitherStore) {
  const std::map<std::string, std::string> designed = StoredBarValues(MenuOn("LayoutForm").Standard);
  FForms.clear();
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini})
    for (const auto& [name, designedValue] : designed) {
      SCOPED_TRACE(testing::Message() << StoreName(kind) << ": no " << name);
      Customize(MenuOn("LayoutForm"));
      FMenu.Standard->SetVisible(false);
      FMenu.Standard->SetRow(1);
      FMenu.Standard->SetDockedTop(3);
      std::map<std::string, std::string> expected = StoredBarValues(FMenu.Standard);
      Save(FMenu.Manager, kind);
      FForms.clear();
      TStoreEdit store(kind, "LayoutForm.dxBarManager1.");
      ASSERT_TRUE(store.Has("Bar1", name));
      store.Remove("Bar1", name);
      TAppMenu& m = MenuOn("LayoutForm");
      Load(m.Manager, kind);
      if (kind == TStoreKind::Ini && name == "Row") {
        expected = designed;
        expected["Visible"] = "0";
      } else {
        expected[name] = name == "Visible" ? "0" : designedValue;
      }
      EXPECT_EQ(StoredBarValues(m.Standard), expected);
      EXPECT_TRUE(m.MainMenu->Visible());
      FForms.clear();
      DeleteFile(GetUserConfigDir() + "/" + kIniFile);
      DeleteFile(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg");
    }
}

// Places whose names only look like the layout's, and a far bar number under a huge count:
// skipped, and no bars are made for numbers nobody stored.
TEST_F(BarLayoutStorageTest, PlacesWithStrangeNumbersAreSkipped) {
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini}) {
    SCOPED_TRACE(StoreName(kind));
    Customize(MenuOn("LayoutForm"));
    Save(FMenu.Manager, kind);
    FForms.clear();
    TStoreEdit store(kind, "LayoutForm.dxBarManager1.");
    store.SetInteger("Main", "BarCount", 2000000000);
    for (const char* place : {"Bar01", "Bar-1", "Bar999999999", "Bar1234567890123", "Barx"}) {
      store.SetInteger(place, "Row", 0);
      store.SetInteger(place, "ItemLinkCount", 0);
    }
    store.SetInteger("Bar1", "ItemLinkCount", 2000000000);
    for (const char* place : {"Bar1\\ItemLink99999999999", "Bar1\\ItemLinkx", "Bar1\\ItemLink07"})
      store.SetInteger(place, "BeginGroup", 1);
    TAppMenu& m = MenuOn("LayoutForm");
    Load(m.Manager, kind);
    EXPECT_EQ(m.Manager->Bars()->Count(), 2);
    EXPECT_EQ(m.Standard->Caption(), "Standard Tools");
    EXPECT_EQ(m.Standard->ItemLinks()->Count(), 4);
    FForms.clear();
    DeleteFile(GetUserConfigDir() + "/" + kIniFile);
    DeleteFile(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg");
  }
}

// Links find their items by name without regard to ASCII case, whatever the order of the items;
// of two items of one name (neither owned by the form) the first one is found, as in ItemByName.
TEST_F(BarLayoutStorageTest, LinksFindTheFirstItemOfTheirName) {
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini}) {
    SCOPED_TRACE(StoreName(kind));
    TAppMenu& m = MenuOn("LayoutForm");
    TdxBarManager* M = m.Manager;
    auto make = [&](const char* AName) {
      auto* b = new TdxBarButton(nullptr);
      b->SetBarManager(M);
      b->SetName(AName);
      return b;
    };
    TdxBarItem* twin = make("Twin");
    TdxBarItem* alpha = make("Alpha");
    TdxBarItem* twin2 = make("TWIN");
    TdxBarItem* beta = make("Beta");
    TdxBarItemLinks* L = m.Standard->ItemLinks();
    L->Clear();
    for (TdxBarItem* item : {alpha, twin2, beta, twin, alpha, beta, twin2}) L->AddItem(item);
    Save(M, kind);
    L->Clear();
    Load(M, kind);
    const std::vector<TdxBarItem*> expected{alpha, twin, beta, twin, alpha, beta, twin};
    ASSERT_EQ(L->Count(), int(expected.size()));
    for (int i = 0; i < L->Count(); ++i) EXPECT_EQ(L->Items(i)->Item(), expected[size_t(i)]) << i;
    FForms.clear();
    DeleteFile(GetUserConfigDir() + "/" + kIniFile);
    DeleteFile(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg");
  }
}

// A registry path naming the root saves nothing (it would clear every key of the user's
// store); empty names do nothing at all.
TEST_F(BarLayoutStorageTest, ARootPathLeavesTheStoreAlone) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Other", true));
    reg.WriteInteger("Kept", 42);
    reg.Flush();
  }
  TAppMenu& m = MenuOn("LayoutForm");
  for (const char* path : {"\\", "", "\\\\"}) {
    SCOPED_TRACE(path);
    m.Manager->SaveLayoutToRegistry(path);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Other"));
    EXPECT_EQ(reg.ReadInteger("Kept"), 42);
    reg.CloseKey();
    EXPECT_FALSE(reg.KeyExists("\\Bar0"));
    m.Manager->LoadLayoutFromRegistry(path);
  }
  m.Manager->SaveLayoutToIniFile("");
  EXPECT_FALSE(FileExists(GetUserConfigDir() + "/" + kIniFile));
  // A path with the separators at both ends is the same key as without.
  m.Manager->SaveLayoutToRegistry("\\Software\\Brelvox\\LayoutTest\\");
  EXPECT_TRUE(TStoreEdit(TStoreKind::Registry, "").Has("Bar0", "Caption"));
}

// The form goes while its stores cannot be written: the destruction completes, every failure
// reaches the application's exception handler, and what was on disk stays as it was.
TEST_F(BarLayoutStorageTest, AFailedSaveAsTheFormGoesIsReportedAndKeepsTheFiles) {
  const String dir = GetUserConfigDir();
  std::filesystem::remove_all(dir + "/registry");
  WriteFileText(dir + "/registry", "a file where the folder should be");
  WriteFileText(dir + "/blocker", "a file where the INI file's folder should be");
  std::vector<std::string> errors;
  struct TRecorder {
    std::vector<std::string>* Errors;
    void Handle(TObject*, const Exception& E) { Errors->push_back(E.Message()); }
  } recorder{&errors};
  Application().OnException = TExceptionEvent(&recorder, &TRecorder::Handle);
  TAppMenu& m = MenuOn("LayoutForm");
  m.Manager->SetRegistryPath(kRegistryPath);
  m.Manager->SetStoreInRegistry(true);
  m.Manager->SetIniFileName(dir + "/blocker/layout.ini");
  m.Manager->SetStoreInIniFile(true);
  EXPECT_NO_THROW(FForms.clear());
  Application().OnException = TExceptionEvent();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(ReadFileText(dir + "/registry"), "a file where the folder should be");
  EXPECT_EQ(ReadFileText(dir + "/blocker"), "a file where the INI file's folder should be");
}

// Dock-control paths: owner-qualified names, resolved from a global form or from the owner
// form; another class is refused.
TEST_F(BarLayoutStorageTest, DockControlPathsAndBack) {
  TAppMenu& m = MenuOn("LayoutForm");
  auto* dock = new TdxBarDockControl(FForm);
  dock->SetName("dxBarDockControl1");
  dock->SetParent(FForm);
  EXPECT_EQ(m.Manager->DockControlPath(dock), "LayoutForm.dxBarDockControl1");
  EXPECT_EQ(m.Manager->DockControlPath(nullptr), "");
  const struct {
    const char* Path;
    bool Found;
  } cases[] = {{"LayoutForm.dxBarDockControl1", true}, {"layoutform.DXBARDOCKCONTROL1", true},
               {"dxBarDockControl1", true},            {"LayoutForm.Nothing", false},
               {"NoSuchForm.dxBarDockControl1", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(m.Manager->DockControlByPath(c.Path), c.Found ? dock : nullptr) << c.Path;
  EXPECT_THROW(m.Manager->DockControlByPath("LayoutForm.miExit"), EInvalidCast);
  EXPECT_THROW(m.Manager->DockControlByPath("miExit"), EInvalidCast);
  // A bar docked in it keeps the place through a store.
  m.Standard->SetDockControl(dock);
  m.Standard->SetVisible(true);
  Save(m.Manager, TStoreKind::Registry);
  EXPECT_EQ(TStoreEdit(TStoreKind::Registry, "").Has("Bar1", "DockControl"), true);
  m.Standard->SetDockingStyle(dsBottom);
  ASSERT_EQ(m.Standard->DockControl(), nullptr);
  Load(m.Manager, TStoreKind::Registry);
  EXPECT_EQ(m.Standard->DockControl(), dock);
}

// Values at the ends of the integer range, as an edited store may hold them, load and show
// without harm: a floating bar placed at the range's far corner comes back onto the screen.
struct TFarValueCase {
  const char* Name;
  void (*Edit)(TStoreEdit& S);
};

const TFarValueCase kFarValueCases[] = {
    {"a floating bar at the range's ends",
     [](TStoreEdit& S) {
       S.SetInteger("Bar1", "DockingStyle", dsNone);
       S.SetInteger("Bar1", "FloatLeft", 2147483647);
       S.SetInteger("Bar1", "FloatTop", -2147483647);
     }},
    {"a floating bar of a huge or negative size",
     [](TStoreEdit& S) {
       S.SetInteger("Bar1", "DockingStyle", dsNone);
       S.SetInteger("Bar1", "FloatClientWidth", 2000000000);
       S.SetInteger("Bar1", "FloatClientHeight", -2000000000);
     }},
    {"a docked bar far away",
     [](TStoreEdit& S) {
       S.SetInteger("Bar1", "Row", 2000000000);
       S.SetInteger("Bar1", "DockedLeft", 2000000000);
       S.SetInteger("Bar1", "DockedTop", -2000000000);
     }},
    {"links of a huge width and far recent places",
     [](TStoreEdit& S) {
       S.SetInteger("Bar1\\ItemLink1", "UserWidth", 2000000000);
       S.SetInteger("SubItem_miFile\\ItemLink0", "RecentIndex", 2000000000);
       S.SetInteger("SubItem_miFile\\ItemLink1", "RecentIndex", -2000000000);
       S.SetInteger("SubItem_miFile\\ItemLink2", "UseCount", 2147483647);
     }},
};

TEST_F(BarLayoutStorageTest, FarValuesLoadAndShowWithoutHarm) {
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini})
    for (const TFarValueCase& c : kFarValueCases) {
      SCOPED_TRACE(testing::Message() << StoreName(kind) << ": " << c.Name);
      Customize(MenuOn("LayoutForm"));
      Save(FMenu.Manager, kind);
      FForms.clear();
      TStoreEdit store(kind, "LayoutForm.dxBarManager1.");
      c.Edit(store);
      TAppMenu& m = MenuOn("LayoutForm");
      Load(m.Manager, kind);
      FForm->Show();
      Pump();
      EXPECT_TRUE(m.Standard->Visible());
      EXPECT_EQ(m.Standard->ItemLinks()->Count(), 4);
      if (m.Standard->DockingStyle() == dsNone) {
        ASSERT_NE(m.Standard->Control(), nullptr);
        RECT r;
        GetWindowRect(m.Standard->Control()->Handle(), &r);
        EXPECT_NE(MonitorFromRect(&r, MONITOR_DEFAULTTONULL), nullptr);
      }
      FForms.clear();
      DeleteFile(GetUserConfigDir() + "/" + kIniFile);
      DeleteFile(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg");
    }
}

}  // namespace

// ---- The form read from its resource: design copy, reset, the way from the user's changes back ----

namespace {

class TLayoutForm : public TForm {
  BX_CLASS(TLayoutForm, TForm)
public:
  explicit TLayoutForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  static void PublishProperties(TPublisher<TLayoutForm>& P) { P.Method("ButtonClick", &TLayoutForm::ButtonClick); }
  void ButtonClick(TObject*) { ++Clicks; }
  int Clicks = 0;
  template <class T>
  T* Find(const char* AName) {
    return dynamic_cast<T*>(FindComponent(AName));
  }
};

// The form as the designer stored it: the manager keeps its layout in both stores; "Tools" is
// alone on its row (OneOnRow, which must survive the design copy's removal of event lines).
const char* const kLayoutForm = R"(object LayoutForm: TLayoutForm
  Left = 20
  Top = 20
  Caption = 'Layout'
  ClientHeight = 260
  ClientWidth = 420
  object dxBarManager1: TdxBarManager
    Bars = <
      item
        Caption = 'Menu'
        DockedDockingStyle = dsTop
        DockingStyle = dsTop
        IsMainMenu = True
        ItemLinks = <
          item
            Item = mFile
            Visible = True
          end>
        Name = 'Menu'
        OneOnRow = True
        Row = 0
        Visible = True
        WholeRow = True
      end
      item
        Caption = 'Tools'
        DockedDockingStyle = dsTop
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = bNew
            Visible = True
          end
          item
            Item = bOpen
            Visible = True
          end
          item
            Item = bSave
            Visible = True
          end>
        Name = 'Tools'
        OneOnRow = True
        Row = 1
        Visible = True
      end
      item
        Caption = 'Format'
        DockedDockingStyle = dsTop
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = bBold
            Visible = True
          end>
        Name = 'Format'
        OneOnRow = False
        Row = 2
        Visible = True
      end>
    Categories.Strings = (
      'Default')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    IniFileName = 'layout.ini'
    PopupMenuLinks = <>
    RegistryPath = 'Software\Brelvox\LayoutTest'
    StoreInIniFile = True
    StoreInRegistry = True
    Style = bmsEnhanced
    object mFile: TdxBarSubItem
      Caption = '&File'
      Category = 0
      Visible = ivAlways
      ItemLinks = <
        item
          Item = bNew
          Visible = True
        end
        item
          Item = bPrint
          Visible = True
        end>
    end
    object bNew: TdxBarButton
      Caption = 'New'
      Category = 0
      Visible = ivAlways
      OnClick = ButtonClick
    end
    object bOpen: TdxBarButton
      Caption = 'Open'
      Category = 0
      Visible = ivAlways
      OnClick = ButtonClick
    end
    object bSave: TdxBarButton
      Caption = 'Save'
      Category = 0
      Visible = ivAlways
      OnClick = ButtonClick
    end
    object bPrint: TdxBarButton
      Caption = 'Print'
      Category = 0
      Visible = ivAlways
      OnClick = ButtonClick
    end
    object bBold: TdxBarButton
      Caption = 'Bold'
      Category = 0
      Visible = ivAlways
      OnClick = ButtonClick
    end
  end
end
)";

class BarDesignCopyTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    for (TClass c : {TdxBarManager::StaticClass(), TdxBarButton::StaticClass(), TdxBarSubItem::StaticClass()})
      RegisterClass(c);
    RegisterFormResource("TLayoutForm", kLayoutForm);
  }
  void TearDown() override {
    FForm.reset();
    UnregisterFormResource("TLayoutForm");
    BarsTest::TearDown();
  }
  TLayoutForm* Open() {
    FForm.reset(CreateFormOf<TLayoutForm>(nullptr));
    FManager = FForm->Find<TdxBarManager>("dxBarManager1");
    FForm->Show();
    Pump();
    return FForm.get();
  }
  TdxBar* Bar(const char* ACaption) const { return FManager->BarByCaption(ACaption); }
  // The names of the items of a list, in order.
  static std::string Names(TdxBarItemLinks* L) {
    std::string s;
    for (int i = 0; i < L->Count(); ++i) s += (i ? " " : "") + (L->Items(i)->Item() ? L->Items(i)->Item()->Name() : "?");
    return s;
  }
  static String RegistryFile() { return GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg"; }
  static String IniFile() { return GetUserConfigDir() + "/" + kIniFile; }

  std::unique_ptr<TLayoutForm> FForm;
  TdxBarManager* FManager = nullptr;
};

// The copy: none for a form without resource; otherwise a fresh manager of the designed bars,
// event bindings left out (the plain form has no handlers), OneOnRow kept, storage off, and no
// stored layout read into it.
TEST_F(BarDesignCopyTest, TheDesignCopyHoldsTheDesignedManager) {
  TForm* plain = MakeForm();
  TdxBarManager* plainManager = MakeMainMenu(plain).Manager;
  EXPECT_EQ(plainManager->LoadDesignCopy(), nullptr);

  Open();
  delete Bar("Tools")->ItemLinks()->Items(0);
  Bar("Tools")->SetOneOnRow(false);
  FManager->SaveLayoutToRegistry(FManager->RegistryPath());
  std::unique_ptr<TCustomForm> copy(FManager->LoadDesignCopy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->ClientWidth(), 420);
  EXPECT_EQ(copy->ClientHeight(), 260);
  auto* designed = dynamic_cast<TdxBarManager*>(copy->FindComponent("dxBarManager1"));
  ASSERT_TRUE(designed);
  EXPECT_FALSE(designed->StoreInRegistry());
  EXPECT_FALSE(designed->StoreInIniFile());
  ASSERT_EQ(designed->Bars()->Count(), 3);
  EXPECT_TRUE(designed->BarByCaption("Tools")->OneOnRow());
  EXPECT_FALSE(designed->BarByCaption("Format")->OneOnRow());
  EXPECT_EQ(Names(designed->BarByCaption("Tools")->ItemLinks()), "bNew bOpen bSave");
  auto* copiedNew = dynamic_cast<TdxBarButton*>(copy->FindComponent("bNew"));
  ASSERT_TRUE(copiedNew);
  EXPECT_FALSE(copiedNew->OnClick);
  EXPECT_FALSE(TdxBarManager::ReadingDesignCopy());
  // The copy goes without storing anything over the user's layout.
  const String stored = ReadFileText(RegistryFile());
  copy.reset();
  EXPECT_EQ(ReadFileText(RegistryFile()), stored);
}

// A resource the copy cannot be read from: the error reaches the caller (a bar reset changes
// nothing), the half-read form is freed and the design-copy flag cleared; a resource without the
// manager's block gives no copy.
TEST_F(BarDesignCopyTest, ADesignCopyThatCannotBeReadRaisesAndLeavesNothing) {
  Open();
  const int forms = Screen().FormCount();
  RegisterFormResource("TLayoutForm", R"(object LayoutForm: TLayoutForm
  Left = 20
  Top = 20
  ClientHeight = 260
  ClientWidth = 420
  Caption = 'Layout'
  object dxBarManager1: TdxBarManager
    object bNew: TNoSuchButtonClass
    end
  end
end
)");
  EXPECT_THROW(FManager->LoadDesignCopy(), Exception);
  EXPECT_FALSE(TdxBarManager::ReadingDesignCopy());
  EXPECT_EQ(Screen().FormCount(), forms);
  EXPECT_THROW(Bar("Tools")->Reset(), Exception);
  EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bNew bOpen bSave");
  RegisterFormResource("TLayoutForm", R"(object LayoutForm: TLayoutForm
  Left = 20
  Top = 20
  ClientHeight = 260
  ClientWidth = 420
  Caption = 'Layout'
end
)");
  EXPECT_EQ(FManager->LoadDesignCopy(), nullptr);
}

// A bar reset takes back the designed links (and, with UseFullReset, the designed bar), the
// sub-items reached through it their designed links; the owner form's items, not the copy's,
// are linked; an item freed since is left out; a bar made at run time cannot be reset.
TEST_F(BarDesignCopyTest, ResettingABarTakesBackItsDesign) {
  TLayoutForm* form = Open();
  std::vector<std::string> events;
  struct TRecorder {
    std::vector<std::string>* Events;
    void Before(TdxBarManager*, TdxBar* B) { Events->push_back("before " + B->Caption()); }
    void After(TdxBarManager*, TdxBar* B) { Events->push_back("after " + B->Caption()); }
  } recorder{&events};
  FManager->OnBarBeforeReset = TdxBarEvent(&recorder, &TRecorder::Before);
  FManager->OnBarAfterReset = TdxBarEvent(&recorder, &TRecorder::After);

  TdxBar* tools = Bar("Tools");
  delete tools->ItemLinks()->Items(1);
  tools->ItemLinks()->AddItem(form->Find<TdxBarItem>("bPrint"));
  tools->SetOneOnRow(false);
  ASSERT_TRUE(tools->CanReset());
  tools->Reset();
  EXPECT_EQ(Names(tools->ItemLinks()), "bNew bOpen bSave");
  EXPECT_EQ(tools->ItemLinks()->Items(0)->Item(), form->Find<TdxBarItem>("bNew"));
  EXPECT_FALSE(tools->OneOnRow());  // links only
  EXPECT_EQ(events, (std::vector<std::string>{"before Tools", "after Tools"}));

  FManager->SetUseFullReset(true);
  tools->SetCaption("Tools X");
  tools->Reset();
  EXPECT_EQ(tools->Caption(), "Tools");
  EXPECT_TRUE(tools->OneOnRow());
  EXPECT_TRUE(tools->Visible());

  // The menu's sub-item gets its designed links back too.
  auto* file = form->Find<TdxBarSubItem>("mFile");
  delete file->ItemLinks()->Items(1);
  Bar("Menu")->Reset();
  EXPECT_EQ(Names(file->ItemLinks()), "bNew bPrint");

  // An item freed since the design is left out.
  delete form->Find<TdxBarItem>("bOpen");
  tools->Reset();
  EXPECT_EQ(Names(tools->ItemLinks()), "bNew bSave");

  TdxBar* custom = FManager->Bars()->Add();
  custom->SetCaption("Custom 1");
  EXPECT_FALSE(custom->CanReset());
  custom->Reset();
  EXPECT_EQ(custom->ItemLinks()->Count(), 0);
}

// A reset from the customizing asks first; only OK resets.
TEST_F(BarDesignCopyTest, AResetWithConfirmationAsksFirst) {
  Open();
  TdxBar* tools = Bar("Tools");
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    delete tools->ItemLinks()->Items(0);
    FResponder.Requests.clear();
    FResponder.Answers = {answer};
    EXPECT_EQ(tools->ResetWithConfirmation(), answer == IDOK);
    ASSERT_EQ(FResponder.Requests.size(), 1u);
    EXPECT_EQ(FResponder.Requests[0].Text, "Are you sure you want to reset the changes made to the 'Tools' toolbar?");
    EXPECT_EQ(FResponder.Requests[0].Caption, Application().Title());
    EXPECT_EQ(FResponder.Requests[0].Flags, UINT(MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(Names(tools->ItemLinks()), answer == IDOK ? "bNew bOpen bSave" : "bOpen bSave");
  }
  // A bar made at run time is not offered a reset.
  TdxBar* custom = FManager->Bars()->Add();
  FResponder.Requests.clear();
  EXPECT_FALSE(custom->ResetWithConfirmation());
  EXPECT_TRUE(FResponder.Requests.empty());
}

// "Reset Toolbar" picked in the toolbar's quick drop-down asks first; OK gives the toolbar its
// designed links back once the drop-down and its temporary bar are gone, Cancel changes nothing.
TEST_F(BarDesignCopyTest, ResetToolbarFromTheQuickDropDown) {
  Open();
  TdxBar* tools = Bar("Tools");
  const int bars = FManager->Bars()->Count();
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    delete tools->ItemLinks()->Items(0);
    Pump();
    TdxBarControl* control = tools->Control();
    ASSERT_TRUE(control && control->HasMark());
    const TRect mark = control->GetMarkScreenRect();
    ClickAt(TPoint{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2});
    TdxBarQuickControl* quick = control->QuickControl();
    ASSERT_TRUE(quick);
    TdxBarItemLinks* links = quick->ItemLinks();
    TdxBarItemLink* last = links->VisibleItems(links->VisibleItemCount() - 1);
    auto* sub = dynamic_cast<TdxBarQuickSubItem*>(last->Item());
    ASSERT_TRUE(sub);
    ClickAt(Centre(last));
    TdxBarSubMenuControl* menu = MenuOf(sub);
    ASSERT_TRUE(menu);
    TdxBarItemLink* reset = nullptr;
    for (int i = 0; i < menu->ItemLinks()->VisibleItemCount(); ++i)
      if (menu->ItemLinks()->VisibleItems(i)->Caption() == "&Reset Toolbar") reset = menu->ItemLinks()->VisibleItems(i);
    ASSERT_TRUE(reset);
    FResponder.Requests.clear();
    FResponder.Answers = {answer};
    ClickAt(Centre(reset));
    Pump();
    ASSERT_EQ(FResponder.Requests.size(), 1u);
    EXPECT_EQ(FResponder.Requests[0].Text, "Are you sure you want to reset the changes made to the 'Tools' toolbar?");
    EXPECT_EQ(Names(tools->ItemLinks()), answer == IDOK ? "bNew bOpen bSave" : "bOpen bSave");
    EXPECT_FALSE(control->QuickControl());
    EXPECT_EQ(FManager->Bars()->Count(), bars);
    for (TCustomdxBarControl* c : BarControlList()) EXPECT_FALSE(IsA<TdxBarQuickControl>(c));
  }
}

// Resetting the usage data asks first (the system's own text); Yes gives every list its
// designed most-recently-used flags back, No changes nothing.
TEST_F(BarDesignCopyTest, ResettingUsageDataAsksFirst) {
  Open();
  TdxBarItemLink* link = Bar("Tools")->ItemLinks()->Items(2);
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    link->SetMostRecentlyUsed(false);
    FResponder.Requests.clear();
    FResponder.Answers = {answer};
    FManager->ResetUsageData();
    ASSERT_EQ(FResponder.Requests.size(), 1u);
    const TMessageBoxRequest& r = FResponder.Requests[0];
    EXPECT_EQ(r.Text,
              "This will delete the record of the commands you've used in this application and restore the default "
              "set of visible commands to the menus and toolbars. It will not undo any explicit customizations.   Are "
              "you sure you want to proceed?");
    EXPECT_EQ(r.Caption, Application().Title());
    EXPECT_EQ(r.Flags, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(link->MostRecentlyUsed(), answer == IDYES);
  }
}

// End to end: the user adds a command to a toolbar, moves a link, adds the toolbar "Custom 1"
// and hides a bar; the form goes (saving to both stores) and comes back with the layout from
// either store alone; a reset then restores the design.
TEST_F(BarDesignCopyTest, TheUsersLayoutComesBackWithTheFormFromEitherStore) {
  TLayoutForm* form = Open();
  TdxBar* tools = Bar("Tools");
  tools->ItemLinks()->AddItem(form->Find<TdxBarItem>("bPrint"));
  tools->ItemLinks()->Items(0)->SetIndex(2);
  TdxBar* custom = FManager->Bars()->Add();
  custom->SetCaption("Custom 1");
  custom->ItemLinks()->AddItem(form->Find<TdxBarItem>("bBold"));
  custom->SetFloatLeft(300);
  custom->SetFloatTop(200);
  custom->SetVisible(true);
  Bar("Format")->SetVisible(false);
  Pump();
  FForm.reset();
  const String registry = ReadFileText(RegistryFile());
  const String ini = ReadFileText(IniFile());
  ASSERT_FALSE(registry.empty());
  ASSERT_FALSE(ini.empty());

  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini}) {
    SCOPED_TRACE(StoreName(kind));
    // Only the one store holds the layout.
    WriteFileText(RegistryFile(), kind == TStoreKind::Registry ? registry : String());
    DeleteFile(IniFile());
    if (kind == TStoreKind::Ini) WriteFileText(IniFile(), ini);
    form = Open();
    ASSERT_EQ(FManager->Bars()->Count(), 4);
    EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bOpen bSave bNew bPrint");
    ASSERT_TRUE(Bar("Custom 1"));
    EXPECT_EQ(Names(Bar("Custom 1")->ItemLinks()), "bBold");
    EXPECT_TRUE(Bar("Custom 1")->Visible());
    EXPECT_EQ(Bar("Custom 1")->DockingStyle(), dsNone);
    EXPECT_EQ(Bar("Custom 1")->FloatLeft(), 300);
    EXPECT_FALSE(Bar("Format")->Visible());
    EXPECT_TRUE(Bar("Tools")->Visible());
    // The links still run the form's handlers.
    const int clicks = form->Clicks;
    form->Find<TdxBarButton>("bSave")->Click();
    EXPECT_EQ(form->Clicks, clicks + 1);
    Bar("Tools")->Reset();
    EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bNew bOpen bSave");
    FForm.reset();
  }
}

// End to end through the customize dialog, with the injected mouse and keys: on the commands
// page the user drags "Print" onto "Tools", drags the link "New" behind it, adds the toolbar
// "Custom 1" through the name dialog and drops "Bold" on it, unchecks "Format" and closes the
// dialog. The form goes (saving to both stores) and comes back with that layout from either
// store alone; the dialog's Reset then takes "Tools" back to its design.
TEST_F(BarDesignCopyTest, TheDialogsChangesComeBackWithTheFormFromEitherStore) {
  Open();
  const auto dialog = [] { return CustomizingForm(); };
  // Opens customizing and moves the dialog beside the form, clear of its toolbars.
  const auto openDialog = [&] {
    FManager->SetCustomizing(true);
    Pump();
    ASSERT_TRUE(dialog());
    dialog()->SetBounds(FForm->Left() + FForm->Width() + 40, FForm->Top(), dialog()->Width(), dialog()->Height());
    Pump();
  };
  const auto centre = [](TControl* AControl, const TRect& R) {
    return AControl->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  };
  const auto clickButton = [&](const char* AName) {
    auto* b = dialog()->Part<TButton>(AName);
    ASSERT_TRUE(b) << AName;
    ClickAt(centre(b, TRect{0, 0, b->Width(), b->Height()}));
  };
  const auto showPage = [&](int AIndex) {
    ClickAt(centre(dialog()->Pages(), dialog()->Pages()->TabRect(AIndex)));
    ASSERT_EQ(dialog()->Pages()->ActivePageIndex(), AIndex);
  };
  // A point of a bar's link to an item, at the fraction AX of its width.
  const auto linkPoint = [&](const char* ABar, const char* AItem, double AX) {
    TdxBarItemLinks* links = Bar(ABar)->ItemLinks();
    for (int i = 0; i < links->Count(); ++i) {
      TdxBarItemLink* l = links->Items(i);
      if (l->Item() && l->Item()->Name() == AItem && l->Control()) {
        const TRect r = l->ItemRect();
        return l->BarControl()->ClientToScreen(
            TPoint{r.left + int((r.right - r.left) * AX), (r.top + r.bottom) / 2});
      }
    }
    ADD_FAILURE() << AItem << " is not shown on " << ABar;
    return TPoint{};
  };
  // The middle of the command list's line showing an item.
  const auto commandPoint = [&](const char* AItem) {
    TCommandsListBox* list = dialog()->CommandsList();
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->ItemOfLine(i) && list->ItemOfLine(i)->Name() == AItem) return centre(list, list->ItemRect(i));
    ADD_FAILURE() << AItem << " is not listed";
    return TPoint{};
  };
  // Presses at AFrom, moves past the drag threshold, and inside the drag moves to ATo and
  // releases the button there.
  const auto drag = [&](TPoint AFrom, TPoint ATo) {
    cxtest::TIdleScript script({[ATo] { InjectMouseMove(ATo.x, ATo.y); }, [] { InjectMouseButton(0, false); }});
    InjectMouseMove(AFrom.x, AFrom.y);
    Pump();
    InjectMouseButton(0, true);
    InjectMouseMove(AFrom.x + 12, AFrom.y + 8);
    Pump();
    EXPECT_TRUE(script.Done()) << "no drag ran";
    EXPECT_FALSE(FManager->IsDragging());
  };

  openDialog();
  // A command from the list goes behind "Save"; the link "New" moves behind "Print".
  showPage(1);
  drag(commandPoint("bPrint"), linkPoint("Tools", "bSave", 0.8));
  EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bNew bOpen bSave bPrint");
  drag(linkPoint("Tools", "bNew", 0.5), linkPoint("Tools", "bPrint", 0.8));
  EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bOpen bSave bPrint bNew");

  // New...: the name dialog proposes "Custom 1"; the new toolbar floats, shown, and takes "Bold".
  showPage(0);
  std::string proposed;
  {
    cxtest::TIdleScript script({[&] {
      if (TForm* names = dxBarNameDialog())
        if (auto* edit = dynamic_cast<TEdit*>(names->FindComponent("EName"))) proposed = edit->Text();
      InjectKeyPress(VK_RETURN);
    }});
    clickButton("BBarNew");
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(proposed, "Custom 1");
  TdxBar* custom = Bar("Custom 1");
  ASSERT_TRUE(custom);
  ASSERT_TRUE(custom->Visible());
  ASSERT_TRUE(custom->Control());
  EXPECT_EQ(custom->DockingStyle(), dsNone);
  const TPoint customFloat{custom->FloatLeft(), custom->FloatTop()};
  showPage(1);
  TdxBarControl* customWindow = custom->Control();
  drag(commandPoint("bBold"), centre(customWindow, customWindow->ClientRect()));
  EXPECT_EQ(Names(custom->ItemLinks()), "bBold");

  // "Format" is unchecked on the toolbars page; Close ends customizing.
  showPage(0);
  TCheckListBox* bars = dialog()->BarsList();
  int formatLine = -1;
  for (int i = 0; i < bars->Items()->Count(); ++i)
    if (bars->BarOfLine(i) == Bar("Format")) formatLine = i;
  ASSERT_GE(formatLine, 0);
  const TRect line = bars->ItemRect(formatLine);
  ClickAt(bars->ClientToScreen(TPoint{line.left + bars->CheckWidth() / 2, (line.top + line.bottom) / 2}));
  EXPECT_FALSE(Bar("Format")->Visible());
  clickButton("BClose");
  EXPECT_FALSE(FManager->IsCustomizing());
  EXPECT_FALSE(dialog());

  FForm.reset();
  const String registry = ReadFileText(RegistryFile());
  const String ini = ReadFileText(IniFile());
  ASSERT_FALSE(registry.empty());
  ASSERT_FALSE(ini.empty());
  for (TStoreKind kind : {TStoreKind::Registry, TStoreKind::Ini}) {
    SCOPED_TRACE(StoreName(kind));
    // Only the one store holds the layout.
    WriteFileText(RegistryFile(), kind == TStoreKind::Registry ? registry : String());
    DeleteFile(IniFile());
    if (kind == TStoreKind::Ini) WriteFileText(IniFile(), ini);
    Open();
    ASSERT_EQ(FManager->Bars()->Count(), 4);
    EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bOpen bSave bPrint bNew");
    ASSERT_TRUE(Bar("Custom 1"));
    EXPECT_EQ(Names(Bar("Custom 1")->ItemLinks()), "bBold");
    EXPECT_TRUE(Bar("Custom 1")->Visible());
    EXPECT_EQ(Bar("Custom 1")->DockingStyle(), dsNone);
    EXPECT_EQ(Bar("Custom 1")->FloatLeft(), customFloat.x);
    EXPECT_EQ(Bar("Custom 1")->FloatTop(), customFloat.y);
    EXPECT_FALSE(Bar("Format")->Visible());
    EXPECT_TRUE(Bar("Tools")->Visible());

    // Reset on the toolbars page asks, then gives "Tools" its designed links back.
    openDialog();
    showPage(0);
    TCheckListBox* list = dialog()->BarsList();
    int toolsLine = -1;
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->BarOfLine(i) == Bar("Tools")) toolsLine = i;
    ASSERT_GE(toolsLine, 0);
    const TRect r = list->ItemRect(toolsLine);
    ClickAt(list->ClientToScreen(TPoint{r.left + 40, (r.top + r.bottom) / 2}));
    EXPECT_TRUE(Bar("Tools")->Visible()) << "a click on the text only selects";
    FResponder.Requests.clear();
    FResponder.Answers = {IDOK};
    clickButton("BBarReset");
    ASSERT_EQ(FResponder.Requests.size(), 1u);
    EXPECT_EQ(FResponder.Requests[0].Text, "Are you sure you want to reset the changes made to the 'Tools' toolbar?");
    EXPECT_EQ(Names(Bar("Tools")->ItemLinks()), "bNew bOpen bSave");
    clickButton("BClose");
    EXPECT_FALSE(FManager->IsCustomizing());
    FForm.reset();
  }
}

}  // namespace

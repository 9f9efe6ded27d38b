// The window-position store: what a form writes when it closes and how it reopens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/ovcstate.h"
#include "app/ovcstore.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

namespace {

class TPlacedForm : public TForm {
  BX_CLASS(TPlacedForm, TForm)
public:
  explicit TPlacedForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  static void PublishProperties(TPublisher<TPlacedForm>& P) {
    P.Method("FormCreate", &TPlacedForm::FormCreate);
    P.Method("FormCloseQuery", &TPlacedForm::FormCloseQuery);
  }
  void FormCreate(TObject*) {
    ++CreateCalls;
    if (ActivateOnCreate) State()->SetActive(true);
    if (RestoreColor) {
      TOvcFormStateOptions options = State()->Options();
      options.Include(fsColor);
      State()->SetOptions(options);
    }
  }
  static inline bool RestoreColor = false;
  void FormCloseQuery(TObject*, bool& CanClose) { CanClose = !RefuseClose; }
  static inline bool RefuseClose = false;
  TOvcFormState* State() { return static_cast<TOvcFormState*>(FindComponent("OvcFormState1")); }
  static inline bool ActivateOnCreate = false;
  int CreateCalls = 0;
};

// The store names its file; the state is inactive until the form's own OnCreate switches it on,
// as the application does.
const char* const kPlacedFormText =
    "object PlacedForm: TPlacedForm\n"
    "  Left = 50\n"
    "  Top = 40\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Caption = 'Placed'\n"
    "  OnCreate = FormCreate\n"
    "  OnCloseQuery = FormCloseQuery\n"
    "  object OvcFormState1: TOvcFormState\n"
    "    Active = False\n"
    "    Section = 'MainForm'\n"
    "    Storage = OvcIniFileStore1\n"
    "  end\n"
    "  object OvcIniFileStore1: TOvcIniFileStore\n"
    "    IniFileName = 'places.INI'\n"
    "  end\n"
    "end\n";

class OvcStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = std::string(BX_TEST_OUTPUT_DIR) + "/app/ovcstate";
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
    FConfig = std::make_unique<TUserConfigDirScope>(FDir);
    FClockScope = std::make_unique<TClockScope>(FClock);
    InitScreen(800, 600);
    FResponderScope = std::make_unique<TModalResponderScope>(FResponder);
    OvcRegisterClasses();
    RegisterClass(TPlacedForm::StaticClass());
    RegisterFormResource("TPlacedForm", kPlacedFormText);
    TPlacedForm::ActivateOnCreate = true;
    TPlacedForm::RefuseClose = false;
    TPlacedForm::RestoreColor = false;
  }
  void TearDown() override {
    UnregisterFormResource("TPlacedForm");
    Application().SetMainForm(nullptr);
    FResponderScope.reset();
    ShutdownScreen();
    FClockScope.reset();
    FConfig.reset();
  }
  std::unique_ptr<TPlacedForm> Make() { return std::unique_ptr<TPlacedForm>(CreateFormOf<TPlacedForm>(nullptr)); }
  std::string File() const { return FDir + "/places.INI"; }
  std::string FileText() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
  // Shows the form, closes it (the save) and frees it.
  static void CloseAndFree(std::unique_ptr<TPlacedForm> form) {
    form->Close();
    form.reset();
  }

  std::string FDir;
  std::unique_ptr<TUserConfigDirScope> FConfig;
  TTestClock FClock;
  std::unique_ptr<TClockScope> FClockScope;
  TScriptedResponder FResponder;
  std::unique_ptr<TModalResponderScope> FResponderScope;
};

}  // namespace

TEST_F(OvcStateTest, FirstCloseWritesTheKeysInOrder) {
  auto form = Make();
  EXPECT_EQ(form->CreateCalls, 1);
  EXPECT_EQ(form->Left(), 50);  // nothing stored: the designed place
  form->Show();
  form->SetBounds(60, 70, 320, 210);
  const Int64 syncsBefore = FileSyncCount();
  CloseAndFree(std::move(form));
  // The keys go to the disk in one whole write (file and folder), not one per key.
  EXPECT_LE(FileSyncCount() - syncsBefore, 2);
  EXPECT_EQ(FileText(),
            "[MainForm]\n"
            "Flags=0\n"
            "ShowCmd=1\n"
            "NormalPos=60,70,380,280\n"
            "PixelsPerInch=96\n"
            "Color=-2147483633\n");
}

TEST_F(OvcStateTest, ReopensWhereItWasAndMaximized) {
  {
    auto form = Make();
    form->Show();
    form->SetBounds(120, 80, 260, 190);
    form->SetWindowState(wsMaximized);
    CloseAndFree(std::move(form));
  }
  EXPECT_NE(FileText().find("ShowCmd=3\n"), std::string::npos) << FileText();
  auto form = Make();
  form->Show();
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_EQ(form->Position(), poDesigned);
  form->SetWindowState(wsNormal);
  EXPECT_EQ(form->BoundsRect(), (TRect{120, 80, 380, 270}));
}

TEST_F(OvcStateTest, StoredSectionsThatDoNotApply) {
  struct Case {
    const char* name;
    const char* section;
    TWindowState state;
    TRect bounds;
  } cases[] = {
      // Written at another resolution: nothing restored.
      {"other resolution", "PixelsPerInch=120\nShowCmd=3\nNormalPos=10,20,210,220\n", wsNormal, {50, 40, 350, 240}},
      // Right edge left of the left one: no position, but the state.
      {"reversed", "PixelsPerInch=96\nShowCmd=3\nNormalPos=300,20,100,220\n", wsMaximized, {50, 40, 350, 240}},
      // No position stored: not even the state.
      {"no position", "PixelsPerInch=96\nShowCmd=3\n", wsNormal, {50, 40, 350, 240}},
      // Short and malformed numbers fall back to the current edges.
      {"partial", "NormalPos=10, 20\nShowCmd=x\n", wsNormal, {10, 20, 350, 240}},
      {"garbage", "NormalPos=a,b,c,d\nFlags=zz\n", wsNormal, {50, 40, 350, 240}},
      // Off every monitor (a smaller desktop than last time): onto the nearest work area.
      {"off screen", "NormalPos=2000,900,2300,1100\nShowCmd=1\n", wsNormal, {500, 400, 800, 600}},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("[MainForm]\n") + c.section);
    auto form = Make();
    form->Show();
    EXPECT_EQ(form->WindowState(), c.state) << c.name;
    if (form->WindowState() == wsMaximized) form->SetWindowState(wsNormal);
    EXPECT_EQ(form->BoundsRect(), c.bounds) << c.name;
    form.reset();
  }
}

// Stored places that do not fit the screen of today: a size beyond the work area is cut to it,
// a size below the smallest a window may have grows to it, a rectangle without a positive size
// restores no position (the designed place stays); whatever is restored lies on the work area.
TEST_F(OvcStateTest, ARestoredPlaceFitsTheWorkArea) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const TRect whole{work.left, work.top, work.right, work.bottom};
  const int minW = GetSystemMetrics(SM_CXMINTRACK), minH = GetSystemMetrics(SM_CYMINTRACK);
  struct Case {
    const char* name;
    const char* pos;
    TRect bounds;
  } cases[] = {
      {"absurd size", "100,100,90000,80000", whole},
      {"whole integer range", "-2147483648,-2147483648,2147483647,2147483647", whole},
      {"inverted", "10,500,300,400", {50, 40, 350, 240}},
      {"two numbers", "1,2300", {50, 40, 350, 240}},
      {"empty", "10,10,10,300", {50, 40, 350, 240}},
      {"tiny", "10,10,12,12", {10, 10, 10 + minW, 10 + minH}},
      {"far away", "100000,100000,100300,100200", {work.right - 300, work.bottom - 200, work.right, work.bottom}},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("[MainForm]\nShowCmd=1\nNormalPos=") + c.pos + "\n");
    auto form = Make();
    form->Show();
    EXPECT_EQ(form->WindowState(), wsNormal) << c.name;
    EXPECT_EQ(form->BoundsRect(), c.bounds) << c.name;
    form.reset();
  }
}

TEST_F(OvcStateTest, ResolutionIsTheFormsOwn) {
  WriteFile("[MainForm]\nPixelsPerInch=96\nNormalPos=10,20,210,220\n");
  std::string text = kPlacedFormText;
  text.insert(text.find("  Caption"), "  PixelsPerInch = 120\n");
  RegisterFormResource("TPlacedForm", text);
  auto form = Make();
  EXPECT_EQ(form->PixelsPerInch(), 120);
  EXPECT_EQ(form->Left(), 50);
  form->Show();
  CloseAndFree(std::move(form));
  EXPECT_NE(FileText().find("PixelsPerInch=120"), std::string::npos) << FileText();
  EXPECT_NE(FileText().find("NormalPos=50,40,350,240"), std::string::npos);
}

TEST_F(OvcStateTest, TheOptionCountsAsItWasWhenTheFormWasMade) {
  // Switched on during the run: nothing written in that run.
  TPlacedForm::ActivateOnCreate = false;
  {
    auto form = Make();
    form->Show();
    form->State()->SetActive(true);
    CloseAndFree(std::move(form));
  }
  EXPECT_FALSE(std::filesystem::exists(File()));
  // On at the start and switched off before closing: nothing written either.
  TPlacedForm::ActivateOnCreate = true;
  {
    auto form = Make();
    form->Show();
    form->State()->SetActive(false);
    CloseAndFree(std::move(form));
  }
  EXPECT_FALSE(std::filesystem::exists(File()));
  // A close refused by the form's own handler saves nothing; freeing the form later does.
  {
    auto form = Make();
    form->Show();
    TPlacedForm::RefuseClose = true;
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(std::filesystem::exists(File()));
    form.reset();
  }
  EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(OvcStateTest, MinimizedMainFormWritesTwoAndReopensMinimized) {
  {
    auto form = Make();
    Application().SetMainForm(form.get());
    form->Show();
    Application().Minimize();
    CloseAndFree(std::move(form));
  }
  EXPECT_NE(FileText().find("ShowCmd=2\n"), std::string::npos) << FileText();
  Application().Restore();
  // Reopened as the main form: the application minimizes (posted to its window).
  auto form = std::make_unique<TPlacedForm>(nullptr);
  Application().SetMainForm(form.get());
  form->AfterConstruction();
  EXPECT_FALSE(Application().Minimized());
  ProcessMessages();
  EXPECT_TRUE(Application().Minimized());
  EXPECT_EQ(form->WindowState(), wsNormal);
  Application().Restore();
}

TEST_F(OvcStateTest, ColoursReadAsTheOriginalPlatformStoredThem) {
  TPlacedForm::RestoreColor = true;
  struct Case {
    const char* stored;
    TColor color;
  } cases[] = {{"-2147483633", clBtnFace}, {"-2147483643", clWindow}, {"255", TColor(0x0000FF)}, {"x", clBtnFace}};
  for (const Case& c : cases) {
    WriteFile(std::string("[MainForm]\nNormalPos=50,40,350,240\nColor=") + c.stored + "\n");
    auto form = Make();
    EXPECT_EQ(form->Color(), c.color) << c.stored;
  }
}

TEST_F(OvcStateTest, StoreNamesAndValues) {
  TOvcIniFileStore store(nullptr);
  EXPECT_EQ(store.About(), "v4.06");
  store.SetAbout("v9");
  EXPECT_EQ(store.About(), "v4.06");
  // Named after the program: its name with ".INI", no folder.
  EXPECT_EQ(store.IniFileName(), ChangeFileExt(ExtractFileName(GetExeFileName()), ".INI"));
  store.SetIniFileName("settings");
  EXPECT_EQ(store.IniFileName(), "settings.INI");
  store.SetUseExeDir(true);
  EXPECT_EQ(store.IniFileName(), IncludeTrailingPathDelimiter(ExtractFilePath(GetExeFileName())) + "settings.INI");
  store.SetUseExeDir(false);

  store.SetIniFileName("values.INI");
  EXPECT_THROW(store.ReadString("S", "K", ""), EOvcException);  // not open
  store.Open();
  store.Open();
  EXPECT_EQ(store.OpenCount(), 2);
  store.WriteInteger("S", "N", -12);
  store.WriteString("S", "T", "1x");
  EXPECT_EQ(store.ReadInteger("S", "N", 5), -12);
  EXPECT_EQ(store.ReadInteger("S", "T", 5), 5);
  EXPECT_EQ(store.ReadInteger("S", "Missing", 7), 7);
  store.Close();
  EXPECT_EQ(store.ReadString("S", "T", ""), "1x");  // still open once
  store.Close();
  store.Close();  // not below zero
  EXPECT_EQ(store.OpenCount(), 0);
  std::ifstream in(FDir + "/values.INI");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "[S]");
}

TEST_F(OvcStateTest, OnlyFormsOwnTheStateAndAFreedStoreIsForgotten) {
  TComponent plain(nullptr);
  try {
    TOvcFormState state(&plain);
    ADD_FAILURE() << "made on a plain component";
  } catch (const EOvcException& e) {
    EXPECT_STREQ(e.what(), "This component can only be used on forms");
  }
  EXPECT_EQ(plain.ComponentCount(), 0);
  EXPECT_EQ(GetOrphStr(SCOwnerMustBeForm), "This component can only be used on forms");
  EXPECT_EQ(GetOrphStr(1), "Unknown");

  auto form = Make();
  TOvcFormState* state = form->State();
  EXPECT_TRUE(state->Options() == (TOvcFormStateOptions{fsState, fsPosition}));
  delete form->FindComponent("OvcIniFileStore1");
  EXPECT_EQ(state->Storage(), nullptr);
  EXPECT_FALSE(state->Active());
  CloseAndFree(std::move(form));
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(OvcStateTest, AMalformedFileRestoresNothingAndKeepsTheUsersLines) {
  WriteFile("[MainForm\nNormalPos=\x01\x02\nFlags\n===\n");
  auto form = Make();
  EXPECT_EQ(form->Left(), 50);
  CloseAndFree(std::move(form));
  // The user's odd lines are kept; the keys are added.
  std::string text = FileText();
  EXPECT_NE(text.find("[MainForm\n"), std::string::npos) << text;
  EXPECT_NE(text.find("===\n"), std::string::npos) << text;
}

TEST(OvcWords, ExtractWordSplitsOnAnyDelimiter) {
  struct Case {
    int n;
    const char* text;
    const char* word;
  } cases[] = {{1, "10,20,30,40", "10"}, {4, "10,20,30,40", "40"}, {5, "10,20,30,40", ""},
               {2, "  10 ,, 20", "20"}, {1, "", ""},        {0, "a", ""}};
  for (const Case& c : cases) EXPECT_EQ(ExtractWord(c.n, c.text, " ,"), c.word) << c.text << " " << c.n;
}

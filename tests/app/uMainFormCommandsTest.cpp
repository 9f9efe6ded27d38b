// The main window's place kept between runs, the Help menu (about box, manual and forum links)
// and the commands the menus never show: the update check, opening a project file and turning
// a list of library objects into tags.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "MainFormTestUtil.h"
#include "app/ovcstate.h"
#include "app/uAboutForm.h"
#include "platform/rtl/IniFiles.h"
#include "qor/uQor_XML.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/dxBarItems.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxButtons.h"

namespace {

using apptest::MainFormTest;

// The window's place is a section of the settings file, in the configuration folder.
std::string PlacesFile() { return ResolveConfigFileName("Brelvox.INI"); }

void WriteMainSettings(const std::string& AText) {
  const std::string File = ResolveConfigFileName("Brelvox.INI");
  ForceDirectories(ExtractFileDir(File));
  WriteFileText(File, AText);
}

// The keys of a section in file order.
std::vector<std::string> SectionKeys(const std::string& AFile, const std::string& ASection) {
  TIniFile Ini(AFile);
  TStringList Keys;
  Ini.ReadSection(ASection, Keys);
  std::vector<std::string> Result;
  for (int I = 0; I < Keys.Count(); ++I) Result.push_back(Keys.Strings(I));
  return Result;
}

// Compares the screen's picture of a window (frame included) with a reference image.
void ExpectWindowMatchesReference(TForm* AForm, const char* AName) {
  RECT R;
  GetWindowRect(AForm->Handle(), &R);
  auto Picture = std::make_unique<TBitmap>(int(R.right - R.left), int(R.bottom - R.top));
  Surface* Pixels = GetBitmapSurface(Picture->Handle());
  std::vector<uint32_t> Row(size_t(R.right - R.left));
  for (int Y = 0; Y < R.bottom - R.top; ++Y) {
    for (int X = 0; X < R.right - R.left; ++X) Row[size_t(X)] = 0xFF000000u | ScreenPixel(R.left + X, R.top + Y);
    Pixels->WriteRow(Y, 0, int(Row.size()), Row.data());
  }
  ExpectBitmapMatchesReference(Picture->Handle(), "tests/app/reference", "app", AName);
}

class MainFormCommandsTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
  }
  // The point in the middle of the window's caption bar, on the screen.
  static TPoint CaptionPoint(TForm* F) {
    RECT R;
    GetWindowRect(F->Handle(), &R);
    const int CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
    return TPoint{(R.left + R.right) / 2, R.top + GetSystemMetrics(SM_CYFRAME) + CaptionHeight / 2};
  }
  // Picks a menu command by keys, as the user does: Alt with the menu's letter, then the
  // command's letter.
  void MenuByKeys(char AMenu, char ACommand) {
    InjectKey(VK_MENU, true);
    InjectKeyPress(UINT(AMenu));
    InjectKey(VK_MENU, false);
    Pump();
    InjectKeyPress(UINT(ACommand));
    Pump();
  }
};

TEST_F(MainFormCommandsTest, TheWindowReopensWhereTheUserLeftItMaximizedToo) {
  TMainForm* F = Start();
  ASSERT_TRUE(F->OvcFormState1->Active());
  const TRect Designed = F->BoundsRect();
  // Dragged by its caption 40 pixels left and 30 up, then closed through File, Exit.
  const TPoint Grip = CaptionPoint(F);
  InjectMouseMove(Grip.x, Grip.y);
  InjectMouseButton(0, true);
  InjectMouseMove(Grip.x - 20, Grip.y - 10);
  InjectMouseMove(Grip.x - 40, Grip.y - 30);
  InjectMouseButton(0, false);
  Pump();
  const TRect Moved = F->BoundsRect();
  ASSERT_EQ(Moved.left, Designed.left - 40);
  ASSERT_EQ(Moved.top, Designed.top - 30);
  MenuByKeys('F', 'E');
  ASSERT_FALSE(F->Visible());
  EXPECT_EQ(SectionKeys(PlacesFile(), "MainForm"),
            (std::vector<std::string>{"Flags", "ShowCmd", "NormalPos", "PixelsPerInch", "Color"}));
  Stop();

  F = Start();
  EXPECT_EQ(F->BoundsRect(), Moved);
  EXPECT_EQ(F->WindowState(), wsNormal);
  // Maximized by a double click on the caption, then closed by the desktop's close request.
  const TPoint Caption = CaptionPoint(F);
  InjectClick(Caption.x, Caption.y);
  InjectClick(Caption.x, Caption.y);
  Pump();
  ASSERT_EQ(F->WindowState(), wsMaximized);
  InjectDesktopClose();
  Pump();
  ASSERT_FALSE(F->Visible());
  EXPECT_EQ(TIniFile(PlacesFile()).ReadString("MainForm", "ShowCmd", ""), "3");
  Stop();

  F = Start();
  EXPECT_EQ(F->WindowState(), wsMaximized);
  // The normal place is still behind it.
  F->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(F->BoundsRect(), Moved);
}

TEST_F(MainFormCommandsTest, TheMenuCheckDecidesWhetherThePlaceIsKept) {
  struct Case {
    const char* Name;
    bool StoredOn;     // "Remember Window Position and Size" at start
    bool ClickedOnce;  // the menu item clicked during the run
    bool Written;
  } Cases[] = {
      {"on", true, false, true},
      {"switched off during the run", true, true, false},
      {"switched on during the run", false, true, false},
      {"off", false, false, false},
  };
  for (const Case& C : Cases) {
    std::filesystem::remove(PlacesFile());
    WriteMainSettings(std::string("[Options]\nRememberWindowPositionAndSize=") + (C.StoredOn ? "1" : "0") + "\n");
    TMainForm* F = Start();
    EXPECT_EQ(F->OvcFormState1->Active(), C.StoredOn) << C.Name;
    if (C.ClickedOnce) {
      // Options, "Remember &Window Position and Size".
      MenuByKeys('O', 'W');
      EXPECT_EQ(F->miSaveWindowPositionAndSize->Down(), !C.StoredOn) << C.Name;
      EXPECT_EQ(F->OvcFormState1->Active(), !C.StoredOn) << C.Name;
    }
    F->SetBounds(F->Left() + 5, F->Top() + 5, F->Width(), F->Height());
    F->Close();
    EXPECT_EQ(TIniFile(PlacesFile()).SectionExists("MainForm"), C.Written) << C.Name;
    // The setting itself follows the menu item.
    EXPECT_EQ(TIniFile(ResolveConfigFileName("Brelvox.INI")).ReadString("Options", "RememberWindowPositionAndSize", ""),
              C.StoredOn != C.ClickedOnce ? "1" : "0")
        << C.Name;
    Stop();
  }
}

TEST_F(MainFormCommandsTest, APlaceOffEveryMonitorReopensOnTheScreen) {
  // Stored on a larger desktop than this one: the window comes back onto the work area,
  // keeping its size as far as the work area holds it.
  ForceDirectories(ExtractFileDir(PlacesFile()));
  WriteFileText(PlacesFile(), "[MainForm]\nFlags=0\nShowCmd=1\nNormalPos=1900,1200,2700,1800\nPixelsPerInch=96\n");
  TMainForm* F = Start();
  const TRect R = F->BoundsRect();
  RECT Work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
  EXPECT_EQ(R.right - R.left, std::min(800, int(Work.right - Work.left)));
  EXPECT_EQ(R.bottom - R.top, std::min(600, int(Work.bottom - Work.top)));
  EXPECT_GE(R.left, 0);
  EXPECT_GE(R.top, 0);
  EXPECT_LE(R.right, kAppScreenWidth);
  EXPECT_LE(R.bottom, kAppScreenHeight);
}

TEST_F(MainFormCommandsTest, TheAboutBoxShowsTheNameWithItsVersion) {
  TMainForm* F = Start();
  String Name, Caption, Manual, Forum, Libraries;
  TRect Client{};
  bool ReadOnly = false, SingleClick = false;
  TAboutForm* About = nullptr;
  cxtest::TIdleScript Script(cxtest::TSteps{[&] {
                                for (int I = 0; I < Screen().FormCount(); ++I)
                                  if (auto* A = dynamic_cast<TAboutForm*>(Screen().Forms(I))) About = A;
                                ASSERT_NE(About, nullptr);
                                Name = About->labName()->Caption();
                                Caption = About->Caption();
                                Client = About->ClientRect();
                                Manual = About->hlManual()->Text();
                                Forum = About->hlForum()->Text();
                                Libraries = About->memLibraries()->Text();
                                ReadOnly = About->hlManual()->Properties()->GetReadOnly() &&
                                           About->memLicence()->Properties()->GetReadOnly();
                                SingleClick = About->hlForum()->Properties()->SingleClick();
                                UpdateScreen();
                              },
                              [&] {
                                UpdateScreen();
                                ExpectWindowMatchesReference(About, "AboutBox");
                                // OK closes it.
                                TcxButton* OK = About->cxButton5();
                                const TPoint P = OK->ClientToScreen(TPoint{OK->Width() / 2, OK->Height() / 2});
                                InjectClick(P.x, P.y);
                              },
                              [&] {
                                if (About && About->Visible()) {
                                  ADD_FAILURE() << "the about box stayed open";
                                  About->SetModalResult(mrCancel);
                                }
                              }});
  F->miHelpAbout->Click();
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Name, "Brelvox 1.10 (Beta)");
  EXPECT_EQ(Caption, "About Brelvox");
  EXPECT_EQ(Client, (TRect{0, 0, 594, 568}));
  EXPECT_EQ(Manual, kBrelvoxManualURL);
  EXPECT_EQ(Forum, kBrelvoxForumURL);
  EXPECT_TRUE(ReadOnly);
  EXPECT_TRUE(SingleClick);
  // Three credits, each with its address and an empty line.
  EXPECT_EQ(std::count(Libraries.begin(), Libraries.end(), '\n'), 9);
  // The box was freed with its closing.
  for (int I = 0; I < Screen().FormCount(); ++I) EXPECT_EQ(dynamic_cast<TAboutForm*>(Screen().Forms(I)), nullptr);
}

TEST_F(MainFormCommandsTest, ManualAndForumOpenInTheBrowser) {
  const std::string Bin = FFolders->Path("bin");
  std::filesystem::create_directories(Bin);
  const std::string Launches = FFolders->Path("launches");
  std::filesystem::create_directories(Launches);
  // Each launch records its arguments in a file of its own, written whole and then renamed.
  WriteFileText(Bin + "/xdg-open", "#!/bin/sh\nf='" + Launches +
                                       "/'$$\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$f.tmp\"\n"
                                       "mv \"$f.tmp\" \"$f.txt\"\n");
  chmod((Bin + "/xdg-open").c_str(), 0755);
  const std::string OldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (Bin + ":" + OldPath).c_str(), 1);
  TMainForm* F = Start();
  F->miOnlineManual->Click();
  F->miHelpForum->Click();
  auto Recorded = [&Launches] {
    std::vector<std::string> Lines;
    for (const auto& E : std::filesystem::directory_iterator(Launches))
      if (E.path().extension() == ".txt") Lines.push_back(ReadFileText(E.path().string()));
    std::sort(Lines.begin(), Lines.end());
    return Lines;
  };
  for (int I = 0; I < 1000 && Recorded().size() < 2; ++I) usleep(20000);
  setenv("PATH", OldPath.c_str(), 1);
  std::vector<std::string> Want{std::string("[") + kBrelvoxManualURL + "]", std::string("[") + kBrelvoxForumURL + "]"};
  std::sort(Want.begin(), Want.end());
  EXPECT_EQ(Recorded(), Want);
  EXPECT_TRUE(Shown().empty());
}

// Answers one connection with a canned reply and keeps the request it read.
class TUpdateServer {
public:
  explicit TUpdateServer(std::string Reply) : FReply(std::move(Reply)) {
    FListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Addr{};
    Addr.sin_family = AF_INET;
    Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FListen, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr);
    socklen_t Len = sizeof Addr;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&Addr), &Len);
    FPort = ntohs(Addr.sin_port);
    listen(FListen, 4);
    FThread = std::thread([this] {
      const int Client = accept(FListen, nullptr, nullptr);
      if (Client < 0) return;
      std::string Request;
      char Buffer[4096];
      while (Request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t N = recv(Client, Buffer, sizeof Buffer, 0);
        if (N <= 0) break;
        Request.append(Buffer, size_t(N));
      }
      {
        std::lock_guard<std::mutex> Lock(FLock);
        FRequest = Request;
      }
      send(Client, FReply.data(), FReply.size(), MSG_NOSIGNAL);
      close(Client);
    });
  }
  ~TUpdateServer() {
    shutdown(FListen, SHUT_RDWR);
    close(FListen);
    FThread.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(FPort); }
  std::string Request() {
    std::lock_guard<std::mutex> Lock(FLock);
    return FRequest;
  }

private:
  std::string FReply;
  int FListen = -1;
  int FPort = 0;
  std::thread FThread;
  std::mutex FLock;
  std::string FRequest;
};

TEST_F(MainFormCommandsTest, TheUpdateCheckAsksTheServerAndAFailureRaises) {
  TMainForm* F = Start();
  EXPECT_EQ(F->miCheckForUpdate->Visible(), ivNever);
  {
    TUpdateServer Server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.10\n");
    F->UpdateServer = Server.Address();
    F->miCheckForUpdate->Click();
    const std::string Request = Server.Request();
    EXPECT_EQ(Request.rfind("GET /fsx/brelvox.upd HTTP/1.1\r\n", 0), 0u) << Request;
    EXPECT_NE(Request.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << Request;
    EXPECT_NE(Request.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
  }
  {
    TUpdateServer Server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    F->UpdateServer = Server.Address();
    // The error reaches the error box.
    F->miCheckForUpdate->Click();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("404"), std::string::npos) << Shown()[0];
  }
}

TEST_F(MainFormCommandsTest, OpeningAProjectFileLeavesTheProjectList) {
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Project = FFolders->Path("scenery.brelvox");
  WriteFileText(Project, "<Project><KMLFiles><KMLFile>/elsewhere/a.kml</KMLFile><KMLFile>/elsewhere/b.kml</KMLFile>"
                         "</KMLFiles></Project>");
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  const int Components = F->ComponentCount();
  TFileDialogAnswer Chosen;
  Chosen.Ok = true;
  Chosen.Files = {Project};
  FAnswers.FileAnswers = {Chosen};
  F->miFileOpenProject->Click();
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Lakeside}));
  // The project's document went with the command.
  EXPECT_EQ(F->ComponentCount(), Components);
  // Saving a project does nothing.
  F->miFileSaveProject->Click();
  EXPECT_TRUE(Shown().empty());
}

TEST(ConvertLibraryObjectsTest, EachLineBecomesATagElement) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Xml;
  } Cases[] = {
      {"plain", "Hangar {0B9A4D46-0001-4F1C-A3D2-000000000001}",
       "<tag><tag>SceneryObject_LibraryObject_Hangar</tag><description>SceneryObject_LibraryObject_Hangar</description>"
       "<guid>{0B9A4D46-0001-4F1C-A3D2-000000000001}</guid><Feature>SceneryObject_LibraryObject</Feature></tag>"},
      {"no brace", "Tower",
       "<tag><tag>SceneryObject_LibraryObject_Tower</tag><description>SceneryObject_LibraryObject_Tower</description>"
       "<guid>{</guid><Feature>SceneryObject_LibraryObject</Feature></tag>"},
      {"final line break and CR LF", "A {1}\r\nB {2}\r\n",
       "<tag><tag>SceneryObject_LibraryObject_A</tag><description>SceneryObject_LibraryObject_A</description>"
       "<guid>{1}</guid><Feature>SceneryObject_LibraryObject</Feature></tag>\r\n"
       "<tag><tag>SceneryObject_LibraryObject_B</tag><description>SceneryObject_LibraryObject_B</description>"
       "<guid>{2}</guid><Feature>SceneryObject_LibraryObject</Feature></tag>\r\n"
       "<tag><tag>SceneryObject_LibraryObject_</tag><description>SceneryObject_LibraryObject_</description>"
       "<guid>{</guid><Feature>SceneryObject_LibraryObject</Feature></tag>"},
      {"escaped", "  Fish & <Chips>  { 7 } {extra}",
       "<tag><tag>SceneryObject_LibraryObject_Fish &amp; &lt;Chips&gt;</tag>"
       "<description>SceneryObject_LibraryObject_Fish &amp; &lt;Chips&gt;</description>"
       "<guid>{7 }</guid><Feature>SceneryObject_LibraryObject</Feature></tag>"},
      // Only blanks go: a tab or a lone carriage return is part of the name and the GUID.
      {"tabs stay", "\tTank\t {\t9\r}",
       "<tag><tag>SceneryObject_LibraryObject_\tTank\t</tag><description>SceneryObject_LibraryObject_\tTank\t"
       "</description><guid>{\t9\r}</guid><Feature>SceneryObject_LibraryObject</Feature></tag>"},
  };
  for (const Case& C : Cases) EXPECT_EQ(ConvertLibraryObjectLines(C.Text), C.Xml) << C.Name;
}

TEST_F(MainFormCommandsTest, ConvertLibraryObjectsWritesTheTagsBesideTheList) {
  TMainForm* F = Start();
  EXPECT_EQ(F->miDebug_ConvertLibraryObjects->Visible(), ivNever);
  // Without the list: the error of opening it, and nothing written.
  F->miDebug_ConvertLibraryObjects->Click();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Cannot open file \"library objects.txt\". No such file or directory."});
  EXPECT_FALSE(FileExists(FFolders->Path("library objects.xml")));
  EXPECT_EQ(Screen().Cursor(), crDefault);
  WriteFileText(FFolders->Path("library objects.txt"), "Fish & Chips {42}");
  F->miDebug_ConvertLibraryObjects->Click();
  const std::string Xml = ReadFileText(FFolders->Path("library objects.xml"));
  EXPECT_EQ(Xml, ConvertLibraryObjectLines("Fish & Chips {42}"));
  // What it writes pastes into a tags file that still reads.
  const std::string Tags = FFolders->Path("pasted.xml");
  WriteFileText(Tags, "<Tags>" + Xml + "</Tags>");
  std::unique_ptr<TQor_XML> Doc(new TQor_XML(nullptr));
  Doc->SetFilename(Tags);
  Doc->SetActive(true);
  Doc->SelectRoot();
  Doc->SelectChildren("tag");
  EXPECT_EQ(VarToStr(Doc->GetValue("tag")), "SceneryObject_LibraryObject_Fish & Chips");
}

}  // namespace

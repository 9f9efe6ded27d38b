#pragma once
// Checks of the main window's settings file and of the window-position store, read by the real
// main window and a real form on the in-memory screen.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BrelvoxApp.h"
#include "app/ovcstate.h"
#include "app/ovcstore.h"
#include "app/uMainForm.h"
#include "app/uMainFormSettings.h"
#include "checks/QorChecks.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "qor/uQor_XML.h"

namespace fuzzcheck {

// A fresh in-memory screen with the test clock and every question answered by its default
// button, for the life of the object; the configuration folder and the current folder are a
// scratch folder of their own ("config" in it).
class TAppCheckScope {
public:
  TAppCheckScope() : FClockScope(FClock), FAnswers(FResponder) {
    FDir = ScratchFolder() + "/app";
    std::error_code error;
    std::filesystem::remove_all(FDir, error);
    std::filesystem::create_directories(FDir + "/config");
    FPreviousDir = GetCurrentDir();
    SetCurrentDir(FDir);
    FConfig = std::make_unique<TUserConfigDirScope>(FDir + "/config");
    InitScreen(1024, 768);
  }
  ~TAppCheckScope() {
    ShutdownScreen();
    FConfig.reset();
    SetCurrentDir(FPreviousDir);
  }
  TAppCheckScope(const TAppCheckScope&) = delete;
  TAppCheckScope& operator=(const TAppCheckScope&) = delete;
  const std::string& Dir() const { return FDir; }

private:
  TTestClock FClock;
  TClockScope FClockScope;
  TScriptedResponder FResponder;
  TModalResponderScope FAnswers;
  std::string FDir, FPreviousDir;
  std::unique_ptr<TUserConfigDirScope> FConfig;
};

inline bool SameSettings(const TMainFormSettings& A, const TMainFormSettings& B) {
  return A.FSXFolder == B.FSXFolder && A.TerrainSDKFolder == B.TerrainSDKFolder &&
         A.BGLCompSDKFolder == B.BGLCompSDKFolder && A.FWToolsFolder == B.FWToolsFolder &&
         A.OutputFolder == B.OutputFolder && A.AutoReverse == B.AutoReverse && A.RunSDKTools == B.RunSDKTools &&
         A.CopyToFSX == B.CopyToFSX && A.RememberWindowPositionAndSize == B.RememberWindowPositionAndSize &&
         A.KmlFiles == B.KmlFiles;
}

// The input as the settings file "Brelvox.INI" of the real main window, started in a folder
// that holds the tags file, a cut-off "bad.kml" and the sound "p1.kml" and "p2.kml". The
// start never fails: the folders and options are those read, every listed file that exists is
// a row (in order, each once), the tags load; the window closes; and what the close wrote
// reads back without a change to what the window showed, folders byte for byte.
inline std::string CheckAppSettings(const uint8_t* Data, size_t Size) {
  const std::string input = Bytes(Data, Size);
  if (input.size() > 65536) return "";  // longer files only repeat what shorter ones reach
  TAppCheckScope scope;
  const std::string kml = "<?xml version=\"1.0\"?><kml><Document><Folder><name>F</name><Placemark><name>P</name>"
                          "<description>Road_2Lane</description><LineString><coordinates>8.5,47.2,0 8.6,47.3,0"
                          "</coordinates></LineString></Placemark></Folder></Document></kml>";
  WriteFile(scope.Dir() + "/p1.kml", kml);
  WriteFile(scope.Dir() + "/p2.kml", kml);
  WriteFile(scope.Dir() + "/bad.kml", kml.substr(0, kml.size() / 2));
  WriteFile(scope.Dir() + "/brelvox_tags.xml",
            "<?xml version=\"1.0\"?><Brelvox><Tags><Tag><tag>Road_2Lane</tag><description>Road</description>"
            "<Feature>Road</Feature><guid>{1}</guid></Tag></Tags></Brelvox>");
  WriteFile(scope.Dir() + "/config/Brelvox.INI", input);

  // What the window is to show: the settings as read, the rows whose files exist.
  const TMainFormSettings read = LoadSettingsFile();
  std::vector<String> rows;
  for (const String& file : read.KmlFiles)
    if (FileExists(file) && std::find(rows.begin(), rows.end(), file) == rows.end()) rows.push_back(file);

  TBrelvoxApplication app;
  TMainForm* form = app.CreateMainForm();
  app.PaintFirstFrame();
  TMainFormSettings shown = form->CurrentSettings();
  if (shown.KmlFiles != rows) return "the project rows are not the listed files that exist";
  TMainFormSettings expected = read;
  expected.KmlFiles = rows;
  if (!SameSettings(shown, expected)) return "the window does not show the folders and options that were read";
  for (const String& value : {shown.FSXFolder, shown.TerrainSDKFolder, shown.BGLCompSDKFolder, shown.FWToolsFolder,
                              shown.OutputFolder})
    if (!IsStorableSettingsValue(value)) return "a folder was taken that the settings file cannot hold";
  if (!form->XML_Tags1->GetActive()) return "the tags file was not read";
  if (!form->CloseQuery()) return "the window refused to close";
  const TMainFormSettings written = LoadSettingsFile();
  if (!written.Problems.empty()) return "the close wrote a value that reads back cut";
  if (!SameSettings(written, shown)) return "what the close wrote reads back differently from what was shown";
  return "";
}

// The form of the window-position check: a sizeable form with the store and the state.
class TFuzzPlacedForm : public TForm {
public:
  TFuzzPlacedForm(const std::string& AIniFile, TOvcFormStateOptions AOptions) : TForm(nullptr, 0) {
    SetBounds(50, 40, 300, 200);
    Store = new TOvcIniFileStore(this);
    Store->SetIniFileName(AIniFile);
    State = new TOvcFormState(this);
    State->SetOptions(AOptions);
    State->SetSection("MainForm");
    State->SetStorage(Store);
    State->HookForm();
  }
  TOvcIniFileStore* Store = nullptr;
  TOvcFormState* State = nullptr;
};

// Where a form stands: whether its normal place lies on the work area with a sound size.
inline std::string CheckPlacedForm(TForm& AForm) {
  if (AForm.WindowState() != wsNormal) return "";
  const TRect r = AForm.BoundsRect();
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  if (r.right - r.left < GetSystemMetrics(SM_CXMINTRACK) || r.bottom - r.top < GetSystemMetrics(SM_CYMINTRACK))
    return "a restored window is smaller than a window may be";
  if (r.right - r.left > work.right - work.left || r.bottom - r.top > work.bottom - work.top)
    return "a restored window is larger than the work area";
  if (r.left < work.left || r.top < work.top || r.right > work.right || r.bottom > work.bottom)
    return "a restored window does not lie on the work area";
  return "";
}

// The input's first byte as the state's options, the rest as the store's INI text: the
// restored window lies on the work area with a sound size; its place and state saved and
// restored again come back the same.
inline std::string CheckFormState(const uint8_t* Data, size_t Size) {
  if (Size == 0 || Size > 65536) return "";
  TAppCheckScope scope;
  const std::string file = scope.Dir() + "/config/places.INI";
  WriteFile(file, Bytes(Data + 1, Size - 1));
  TOvcFormStateOptions options;
  for (TOvcFormStateOption o : {fsState, fsPosition, fsNoSize, fsColor, fsActiveControl, fsDefaultMonitor})
    if (Data[0] & (1u << unsigned(o))) options.Include(o);
  TRect first{};
  TWindowState firstState = wsNormal;
  {
    std::unique_ptr<TFuzzPlacedForm> form(new TFuzzPlacedForm(file, options));
    form->AfterConstruction();
    form->Show();
    Application().ProcessMessages();
    if (std::string broken = CheckPlacedForm(*form); !broken.empty()) return broken;
    first = form->BoundsRect();
    firstState = form->WindowState();
    if (!form->CloseQuery()) return "the form refused to close";
  }
  if (!(options.Contains(fsPosition) && options.Contains(fsState)) || options.Contains(fsNoSize)) return "";
  std::unique_ptr<TFuzzPlacedForm> again(new TFuzzPlacedForm(file, options));
  again->AfterConstruction();
  again->Show();
  Application().ProcessMessages();
  if (again->WindowState() != firstState) return "the saved window state does not come back";
  if (firstState == wsNormal && !(again->BoundsRect() == first)) return "the saved place does not come back";
  return "";
}

}  // namespace fuzzcheck

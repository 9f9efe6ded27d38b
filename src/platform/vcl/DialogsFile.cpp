#include "platform/vcl/DialogsFile.h"

#include <filesystem>

#include "platform/controls/CommDlg.h"
#include "platform/gdi/Objects.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Forms.h"

TFileDialogAnswer TScriptedFileResponder::FileDialog(const TFileDialogRequest& Request) {
  FileRequests.push_back(Request);
  if (FNextFile < FileAnswers.size()) return FileAnswers[FNextFile++];
  return TFileDialogAnswer{};
}

TColorDialogAnswer TScriptedFileResponder::ColorDialog(const TColorDialogRequest& Request) {
  ColorRequests.push_back(Request);
  if (FNextColor < ColorAnswers.size()) return ColorAnswers[FNextColor++];
  return TColorDialogAnswer{};
}

TFontDialogAnswer TScriptedFileResponder::FontDialog(const TFontDialogRequest& Request) {
  FontRequests.push_back(Request);
  if (FNextFont < FontAnswers.size()) return FontAnswers[FNextFont++];
  return TFontDialogAnswer{};
}

void TOpenDialog::PublishProperties(TPublisher<TOpenDialog>& P) {
  P.Property("FileName", [](const TOpenDialog& d) { return d.FileName(); },
             [](TOpenDialog& d, const String& v) { d.SetFileName(v); });
  P.Property("Filter", [](const TOpenDialog& d) { return d.Filter(); },
             [](TOpenDialog& d, const String& v) { d.SetFilter(v); });
  P.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  P.Property("InitialDir", [](const TOpenDialog& d) { return d.InitialDir(); },
             [](TOpenDialog& d, const String& v) { d.SetInitialDir(v); });
  P.Property("DefaultExt", [](const TOpenDialog& d) { return d.DefaultExt(); },
             [](TOpenDialog& d, const String& v) { d.SetDefaultExt(v); });
  P.Property("Title", [](const TOpenDialog& d) { return d.Title(); },
             [](TOpenDialog& d, const String& v) { d.SetTitle(v); });
  P.Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing}.Bits());
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::SetDefaultExt(const std::string& Value) {
  FDefaultExt = !Value.empty() && Value[0] == '.' ? Value.substr(1) : Value;
}

namespace {
DWORD OptionFlags(TOpenOptions o, bool save) {
  DWORD f = 0;
  if (o.Contains(ofAllowMultiSelect)) f |= OFN_ALLOWMULTISELECT;
  if (o.Contains(ofFileMustExist)) f |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (o.Contains(ofPathMustExist)) f |= OFN_PATHMUSTEXIST;
  if (o.Contains(ofOverwritePrompt) && save) f |= OFN_OVERWRITEPROMPT;
  if (o.Contains(ofCreatePrompt)) f |= OFN_CREATEPROMPT;
  if (o.Contains(ofNoValidate)) f |= OFN_NOVALIDATE;
  if (o.Contains(ofHideReadOnly)) f |= OFN_HIDEREADONLY;
  if (o.Contains(ofNoChangeDir)) f |= OFN_NOCHANGEDIR;
  if (o.Contains(ofForceShowHidden)) f |= OFN_FORCESHOWHIDDEN;
  if (o.Contains(ofEnableSizing)) f |= OFN_ENABLESIZING;
  return f | OFN_EXPLORER;
}

uintptr_t OwnerWindow() {
  TCustomForm* form = Screen().ActiveForm();
  return form && form->HandleAllocated() ? reinterpret_cast<uintptr_t>(form->Handle()) : 0;
}
}  // namespace

bool TOpenDialog::Accept(std::vector<std::string> Paths, int FilterIndex) {
  if (Paths.empty()) return false;
  if (!FOptions.Contains(ofAllowMultiSelect)) Paths.resize(1);
  FFiles->Clear();
  for (const std::string& p : Paths) FFiles->Add(p);
  FFileName = Paths.front();
  if (FilterIndex > 0) FFilterIndex = FilterIndex;
  return true;
}

bool TOpenDialog::Execute() {
  const bool save = IsSave();
  const DWORD flags = OptionFlags(FOptions, save);
  const std::string title = !FTitle.empty() ? FTitle : save ? "Save As" : "Open";
  OnShow(this);
  bool ok = false;
  if (auto* files = dynamic_cast<IFileDialogResponder*>(&ModalResponder())) {
    TFileDialogRequest request;
    request.Save = save;
    request.Title = title;
    request.FileName = FFileName;
    request.InitialDir = FInitialDir;
    request.Filter = FFilter;
    request.FilterIndex = FFilterIndex;
    request.DefaultExt = FDefaultExt;
    request.MultiSelect = FOptions.Contains(ofAllowMultiSelect);
    request.Owner = OwnerWindow();
    TFileDialogAnswer answer = files->FileDialog(request);
    if (answer.Ok && !answer.Files.empty()) {
      // The answer goes through the checks the dialog makes before it closes.
      std::string folder = FInitialDir;
      if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string();
      }
      const std::vector<TFileFilter> filters = ParseFileFilter(FFilter);
      const int index = answer.FilterIndex > 0 ? answer.FilterIndex : FFilterIndex;
      const TFileFilter* current =
          index >= 1 && size_t(index) <= filters.size() ? &filters[size_t(index) - 1] : nullptr;
      std::vector<std::string> paths;
      ok = true;
      for (const std::string& typed : answer.Files) {
        if (!request.MultiSelect && !paths.empty()) break;
        const std::string path = CompleteFileName(folder, typed, FDefaultExt, current);
        const TFileCheck check = (flags & OFN_NOVALIDATE) ? TFileCheck::Ok : CheckFileName(path, flags, save);
        if (check == TFileCheck::ConfirmOverwrite || check == TFileCheck::ConfirmCreate) {
          const int reply = ModalResponder().MessageBox(
              TMessageBoxRequest{FileCheckMessage(check, path), title, MB_YESNO | MB_ICONWARNING, request.Owner});
          if (reply != IDYES) ok = false;
        } else if (check != TFileCheck::Ok) {
          ModalResponder().MessageBox(
              TMessageBoxRequest{FileCheckMessage(check, path), title, MB_OK | MB_ICONWARNING, request.Owner});
          ok = false;
        }
        if (!ok) break;
        paths.push_back(path);
      }
      if (ok) ok = Accept(std::move(paths), index);
    }
  } else {
    OPENFILENAME ofn;
    ofn.hwndOwner = reinterpret_cast<HWND>(OwnerWindow());
    ofn.Filter = FFilter;
    ofn.nFilterIndex = DWORD(std::max(1, FFilterIndex));
    ofn.File = FFileName;
    ofn.InitialDir = FInitialDir;
    ofn.Title = FTitle;
    ofn.DefExt = FDefaultExt;
    ofn.Flags = flags;
    if (save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn)) {
      std::vector<std::string> paths = ofn.Files;
      if (paths.empty() && !ofn.File.empty()) paths.push_back(ofn.File);
      ok = Accept(std::move(paths), int(ofn.nFilterIndex));
    }
  }
  OnClose(this);
  return ok;
}

// ---- TColorDialog ----------------------------------------------------------------------------

void TColorDialog::PublishProperties(TPublisher<TColorDialog>& P) {
  P.Property("Color", &TColorDialog::Color, &TColorDialog::SetColor).Default(clBlack);
}

bool TColorDialog::Execute() {
  const uintptr_t owner = OwnerWindow();
  if (auto* responder = dynamic_cast<IFileDialogResponder*>(&ModalResponder())) {
    const TColorDialogAnswer answer = responder->ColorDialog(TColorDialogRequest{FColor, owner});
    if (answer.Ok) FColor = answer.Color;
    return answer.Ok;
  }
  CHOOSECOLOR cc;
  cc.hwndOwner = reinterpret_cast<HWND>(owner);
  cc.rgbResult = COLORREF(ColorToRGB(FColor));
  cc.lpCustColors = FCustomColors;
  cc.Flags = CC_RGBINIT | CC_ANYCOLOR;
  if (!ChooseColor(&cc)) return false;
  FColor = TColor(cc.rgbResult);
  return true;
}

// ---- TFontDialog -----------------------------------------------------------------------------

void TFontDialog::PublishProperties(TPublisher<TFontDialog>& P) {
  P.Property("Font", [](const TFontDialog& d) { return d.Font(); }, [](TFontDialog& d, TFont* v) { d.SetFont(v); });
  P.Property("MinFontSize", &TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize).Default(0);
  P.Property("MaxFontSize", &TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize).Default(0);
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  const uintptr_t owner = OwnerWindow();
  if (auto* responder = dynamic_cast<IFileDialogResponder*>(&ModalResponder())) {
    const TFontDialogAnswer answer =
        responder->FontDialog(TFontDialogRequest{FFont->Name(), FFont->Size(), FFont->Style(), FFont->Color(), owner});
    if (!answer.Ok) return false;
    int size = answer.Size;
    if (FMinFontSize > 0) size = std::max(size, FMinFontSize);
    if (FMaxFontSize > 0) size = std::min(size, FMaxFontSize);
    if (!answer.Name.empty()) FFont->SetName(answer.Name);
    if (size > 0) FFont->SetSize(size);
    FFont->SetStyle(answer.Style);
    FFont->SetColor(answer.Color);
    return true;
  }
  LOGFONT lf;
  lf.lfHeight = FFont->Height();
  lf.lfWeight = FFont->Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FFont->Style().Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = FFont->Style().Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = FFont->Style().Contains(fsStrikeOut) ? 1 : 0;
  const std::string& name = FFont->Name();
  size_t n = std::min(name.size(), size_t(LF_FACESIZE - 1));
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  name.copy(lf.lfFaceName, n);
  lf.lfFaceName[n] = 0;
  CHOOSEFONT cf;
  cf.hwndOwner = reinterpret_cast<HWND>(owner);
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  cf.rgbColors = COLORREF(ColorToRGB(FFont->Color()));
  if (FMinFontSize > 0 || FMaxFontSize > 0) {
    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = FMinFontSize;
    cf.nSizeMax = FMaxFontSize > 0 ? FMaxFontSize : 1638;
  }
  if (!ChooseFont(&cf)) return false;
  FFont->SetName(lf.lfFaceName);
  if (cf.iPointSize > 0) FFont->SetSize((cf.iPointSize + 5) / 10);
  else FFont->SetHeight(lf.lfHeight);
  TFontStyles style;
  if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (lf.lfItalic) style.Include(fsItalic);
  if (lf.lfUnderline) style.Include(fsUnderline);
  if (lf.lfStrikeOut) style.Include(fsStrikeOut);
  FFont->SetStyle(style);
  FFont->SetColor(TColor(cf.rgbColors));
  return true;
}

namespace {
const bool kFileDialogsRegistered = (RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                                           TColorDialog::StaticClass(), TFontDialog::StaticClass()}),
                          true);
}  // namespace

// ---- Picture dialogs ------------------------------------------------------------------------

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
  SetFilter(GraphicFilter(TGraphic::StaticClass()));
}

TSavePictureDialog::TSavePictureDialog(TComponent* AOwner) : TOpenPictureDialog(AOwner) {
  SetOptions(Options() + ofOverwritePrompt);
}

#pragma once
// The open and save file dialog components. Execute asks the installed modal responder first
// when it answers file questions too (IFileDialogResponder, as test responders do); otherwise it
// shows the platform's file dialog. The answer goes through the same checks either way: names
// are completed with the folder and default extension, a file that must exist must exist, and
// saving over an existing file asks first (ofOverwritePrompt).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"

class TStrings;

// A file question as a responder sees it.
struct TFileDialogRequest {
  bool Save = false;
  std::string Title;
  std::string FileName;    // the initial name
  std::string InitialDir;
  std::string Filter;      // "Description|*.ext|..."
  int FilterIndex = 1;     // 1-based
  std::string DefaultExt;  // without the dot
  bool MultiSelect = false;
  uintptr_t Owner = 0;
};

// The answer: the chosen names (as typed: relative names are taken in InitialDir) and the
// filter chosen.
struct TFileDialogAnswer {
  bool Ok = false;
  std::vector<std::string> Files;
  int FilterIndex = 0;  // 0: unchanged
};

// A colour question and its answer.
struct TColorDialogRequest {
  TColor Color = clBlack;
  uintptr_t Owner = 0;
};
struct TColorDialogAnswer {
  bool Ok = false;
  TColor Color = clBlack;
};

// A font question and its answer (the font's name, size in points, styles and colour).
struct TFontDialogRequest {
  std::string Name;
  int Size = 0;
  TFontStyles Style;
  TColor Color = clBlack;
  uintptr_t Owner = 0;
};
struct TFontDialogAnswer {
  bool Ok = false;
  std::string Name;
  int Size = 0;
  TFontStyles Style;
  TColor Color = clBlack;
};

// Implemented by a modal responder that answers file (and colour and font) questions as well.
// A responder that does not answer colour or font questions cancels them.
class IFileDialogResponder {
public:
  virtual ~IFileDialogResponder() = default;
  virtual TFileDialogAnswer FileDialog(const TFileDialogRequest& Request) = 0;
  virtual TColorDialogAnswer ColorDialog(const TColorDialogRequest&) { return TColorDialogAnswer{}; }
  virtual TFontDialogAnswer FontDialog(const TFontDialogRequest&) { return TFontDialogAnswer{}; }
};

// A scripted responder for tests that answers message boxes and file questions (each from its
// own script, first in first out; a file question past the script is cancelled).
class TScriptedFileResponder : public TScriptedResponder, public IFileDialogResponder {
public:
  std::vector<TFileDialogRequest> FileRequests;
  std::vector<TFileDialogAnswer> FileAnswers;
  TFileDialogAnswer FileDialog(const TFileDialogRequest& Request) override;
  std::vector<TColorDialogRequest> ColorRequests;
  std::vector<TColorDialogAnswer> ColorAnswers;
  TColorDialogAnswer ColorDialog(const TColorDialogRequest& Request) override;
  std::vector<TFontDialogRequest> FontRequests;
  std::vector<TFontDialogAnswer> FontAnswers;
  TFontDialogAnswer FontDialog(const TFontDialogRequest& Request) override;

private:
  size_t FNextFile = 0, FNextColor = 0, FNextFont = 0;
};

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
  ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
  ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
  ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing,
  ofDontAddToRecent, ofForceShowHidden
};
BX_ENUM_NAMES(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
              "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
              "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",
              "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify",
              "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TComponent {
  BX_CLASS(TOpenDialog, TComponent)
public:
  static void PublishProperties(TPublisher<TOpenDialog>& P);
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  // The chosen path (the first one with several); the initial name on Execute.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  // Every chosen path.
  TStrings* Files() const { return FFiles.get(); }
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& Value);  // a leading dot is dropped
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Shows the dialog; true when the user chose (FileName, Files and FilterIndex are set).
  virtual bool Execute();
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

protected:
  virtual bool IsSave() const { return false; }

private:
  bool Accept(std::vector<std::string> Paths, int FilterIndex);
  std::string FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
  std::unique_ptr<TStrings> FFiles;
  int FFilterIndex = 1;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  BX_CLASS(TSaveDialog, TOpenDialog)
public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
  bool IsSave() const override { return true; }
};

// The colour dialog component: Color in and out; the 16 custom colours are kept between runs.
class TColorDialog : public TComponent {
  BX_CLASS(TColorDialog, TComponent)
public:
  static void PublishProperties(TPublisher<TColorDialog>& P);
  explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // True when the user chose a colour (then in Color).
  virtual bool Execute();

private:
  TColor FColor = clBlack;
  COLORREF FCustomColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
};

// The font dialog component: Font in and out (name, size, styles, colour).
class TFontDialog : public TComponent {
  BX_CLASS(TFontDialog, TComponent)
public:
  static void PublishProperties(TPublisher<TFontDialog>& P);
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // Sizes offered, in points (0: no limit).
  int MinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(int Value) { FMinFontSize = Value; }
  int MaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(int Value) { FMaxFontSize = Value; }
  virtual bool Execute();

private:
  std::unique_ptr<TFont> FFont;
  int FMinFontSize = 0, FMaxFontSize = 0;
};

// The open and save dialogs for pictures: the filter starts as every registered picture type
// (GraphicFilter of TGraphic). No preview pane: the answer goes through the same responder and
// checks as the file dialogs'.
class TOpenPictureDialog : public TOpenDialog {
  BX_CLASS(TOpenPictureDialog, TOpenDialog)
public:
  explicit TOpenPictureDialog(TComponent* AOwner);
};

class TSavePictureDialog : public TOpenPictureDialog {
  BX_CLASS(TSavePictureDialog, TOpenPictureDialog)
public:
  explicit TSavePictureDialog(TComponent* AOwner);

protected:
  bool IsSave() const override { return true; }
};

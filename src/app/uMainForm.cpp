// The main window: its controls as the form holds them, its life (create, close, destroy), the
// enabling of its buttons and its private messages.

#include "app/uMainForm.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "app/uMainFormSettings.h"
#include "app/uMainFormTags.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/DialogsFile.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/XPMan.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/uQor_Misc.h"
#include "qor/uQor_XML.h"
#include "platform/win/ShellApi.h"
#include "scenery/uBuild.h"
#include "scenery/uBuildShapefiles.h"
#include "scenery/uKMLFeatures.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxGroupBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxProgressBar.h"
#include "ui/editorset/cxSplitter.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"
#include "ui/grids/cxVGrid.h"
#include "platform/xml/XMLIntf.h"
#include "ui/shell/cxShellBrowserDialog.h"

const char* const kMainFormCaption = "Brelvox";

namespace {

// The prefixes of the metadata templates, each with its memo's member.
struct TTemplateMemoSlot {
  const char* Prefix;
  TMemo* TMainForm::*Memo;
};
constexpr TTemplateMemoSlot kTemplateMemos[] = {
    {"FLX", &TMainForm::memINF_FLX}, {"EXX", &TMainForm::memINF_EXX}, {"PKX", &TMainForm::memINF_PKX},
    {"RRX", &TMainForm::memINF_RRX}, {"RDX", &TMainForm::memINF_RDX}, {"HLX", &TMainForm::memINF_HLX},
    {"STX", &TMainForm::memINF_STX}, {"FWX", &TMainForm::memINF_FWX}, {"UTX", &TMainForm::memINF_UTX},
    {"HPX", &TMainForm::memINF_HPX}, {"HGX", &TMainForm::memINF_HGX},
};

template <class T>
T* Named(TComponent* AOwner, const char* AName) {
  auto* C = new T(AOwner);
  C->SetName(AName);
  return C;
}

template <class T>
T* Placed(TComponent* AOwner, TWinControl* AParent, const char* AName) {
  T* C = Named<T>(AOwner, AName);
  C->SetParent(AParent);
  return C;
}

TToolButton* AddToolButton(TComponent* AOwner, TToolBar* ABar, const char* AName, const char* ACaption,
                           const char* AHint, bool AEnabled) {
  auto* B = Named<TToolButton>(AOwner, AName);
  B->SetCaption(ACaption);
  B->SetHint(AHint);
  B->SetEnabled(AEnabled);
  B->SetParent(ABar);
  return B;
}

void AddToolSeparator(TComponent* AOwner, TToolBar* ABar) {
  auto* B = new TToolButton(AOwner);
  B->SetStyle(tbsSeparator);
  B->SetWidth(8);
  B->SetParent(ABar);
}

TToolBar* MakeToolBar(TComponent* AOwner, TWinControl* AParent, const char* AName) {
  auto* Bar = Placed<TToolBar>(AOwner, AParent, AName);
  Bar->SetAlign(alTop);
  Bar->SetShowCaptions(true);
  Bar->SetList(true);
  Bar->SetFlat(true);
  Bar->SetAutoSize(true);
  return Bar;
}

TdxBarButton* MenuButton(TComponent* AOwner, const char* AName, const char* ACaption, TdxBarItemVisible AVisible,
                         TShortCut AShortCut = 0, bool AChecked = false) {
  auto* B = Named<TdxBarButton>(AOwner, AName);
  B->SetCaption(ACaption);
  B->SetHint(StripAmpersands(ACaption));
  B->SetVisible(AVisible);
  B->SetShortCut(AShortCut);
  if (AChecked) {
    B->SetButtonStyle(bsChecked);
    B->SetDown(true);
  }
  return B;
}

TdxBarSubItem* MenuSub(TComponent* AOwner, const char* AName, const char* ACaption, TdxBarItemVisible AVisible) {
  auto* S = Named<TdxBarSubItem>(AOwner, AName);
  S->SetCaption(ACaption);
  S->SetHint(StripAmpersands(ACaption));
  S->SetVisible(AVisible);
  return S;
}

void LinkItem(TdxBarItemLinks* ALinks, TdxBarItem* AItem, bool ABeginGroup = false) {
  ALinks->AddItem(AItem)->SetBeginGroup(ABeginGroup);
}

}  // namespace

// A command of the window: the cells being edited are posted (a refused value raises and the
// command does not run), then the handler runs.
struct TMainForm::TCommand {
  TMainForm* Form;
  void (TMainForm::*Handler)(TObject*);
  void Run(TObject* Sender) {
    Form->PostOpenEditors();
    (Form->*Handler)(Sender);
  }
};

TNotifyEvent TMainForm::Command(void (TMainForm::*AHandler)(TObject*)) {
  FCommands.push_back(std::make_unique<TCommand>(TCommand{this, AHandler}));
  return TNotifyEvent(FCommands.back().get(), &TCommand::Run);
}

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("MainForm");
  SetCaption(kMainFormCaption);
  SetClientWidth(792);
  SetClientHeight(566);
  Font()->SetName("Tahoma");
  Font()->SetHeight(-11);
  SetPosition(poScreenCenter);
  SetShowHint(true);
  // First, so that every control is made in the look it keeps.
  cxLookAndFeelController1 = Named<TcxLookAndFeelController>(this, "cxLookAndFeelController1");
  cxLookAndFeelController1->SetNativeStyle(true);

  XML_KML1 = Named<TQor_XML>(this, "XML_KML1");
  XML_KML1->SetSaveBackups(true);
  PrepareKmlDocument(*XML_KML1);
  XML_Tags1 = Named<TQor_XML>(this, "XML_Tags1");
  XML_Tags1->SetFilename("brelvox_tags.xml");
  XML_Tags1->SetSaveBackups(true);

  fdAddKML = Named<TOpenDialog>(this, "fdAddKML");
  fdAddKML->SetFilter("KML files|*.KML|All files|*.*");
  {
    TOpenOptions O = fdAddKML->Options();
    O.Include(ofAllowMultiSelect);
    O.Include(ofPathMustExist);
    O.Include(ofFileMustExist);
    fdAddKML->SetOptions(O);
  }
  fdOpenProject = Named<TOpenDialog>(this, "fdOpenProject");
  fdOpenProject->SetFilter("Brelvox project file|*.brelvox|All files|*.*");
  fdSaveProject = Named<TSaveDialog>(this, "fdSaveProject");
  fdSaveProject->SetFilter("Brelvox project file (*.brelvox)|*.brelvox|All files (*.*)|*.*");
  fdSaveProject->SetDefaultExt("brelvox");
  {
    TOpenOptions O = fdSaveProject->Options();
    O.Include(ofOverwritePrompt);
    fdSaveProject->SetOptions(O);
  }
  sbFSXFolder = Named<TcxShellBrowserDialog>(this, "sbFSXFolder");
  sbTerrainSDKFolder = Named<TcxShellBrowserDialog>(this, "sbTerrainSDKFolder");
  sbBGLCompSDKFolder = Named<TcxShellBrowserDialog>(this, "sbBGLCompSDKFolder");
  sbFWToolsFolder = Named<TcxShellBrowserDialog>(this, "sbFWToolsFolder");
  sbOutputFolder = Named<TcxShellBrowserDialog>(this, "sbOutputFolder");
  XPManifest1 = Named<TXPManifest>(this, "XPManifest1");

  BuildMenu();
  pnlTop = Placed<TPanel>(this, this, "pnlTop");
  pnlTop->SetAlign(alTop);
  pnlTop->SetHeight(5);
  pnlTop->SetBevelOuter(bvNone);
  pnlTop->SetCaption("");
  bx_app::BuildMainPages(*this, this);
  BuildProjectPage();
  BuildBuildPage();
  BuildTagsPage();
  BuildTemplates();

  OnCreate = TNotifyEvent(this, &TMainForm::FormCreate);
  OnCloseQuery = TCloseQueryEvent(this, &TMainForm::FormCloseQuery);
  OnDestroy = TNotifyEvent(this, &TMainForm::FormDestroy);
  BuildCommands();
}

TMainForm::~TMainForm() {
  // The lists let go of their rows while the window's controls go away: nothing answers them.
  tlProject->OnFocusedNodeChanged = nullptr;
  for (TQor_XMLTreeview* View : {tlKML1, tlTags1}) {
    View->OnFocusedNodeChanged = nullptr;
    View->OnSelectionChanged = nullptr;
    View->OnKeyDown = nullptr;
    View->OnEdited = nullptr;
  }
  tlKML1->TreeList()->OnCustomDrawCell = nullptr;
  // The base form would raise OnDestroy when this part of the window is already gone: it runs
  // here, through the window-position store's hook when it holds one.
  if (OnDestroy) {
    TNotifyEvent Destroying = OnDestroy;
    OnDestroy = TNotifyEvent();
    Destroying(this);
  }
}

void TMainForm::BuildMenu() {
  dxBarManager1 = Named<TdxBarManager>(this, "dxBarManager1");
  dxBarManager1->SetStyle(bmsUseLookAndFeel);
  dxBarManager1->LookAndFeel()->SetKind(lfUltraFlat);
  // Themed while visual styles are on, ultra flat without them.
  dxBarManager1->LookAndFeel()->SetNativeStyle(true);
  dxBarManager1->SetUseSystemFont(true);
  dxBarManager1->SetCanCustomize(false);

  miFile = MenuSub(this, "miFile", "&File", ivAlways);
  miOptions = MenuSub(this, "miOptions", "&Options", ivAlways);
  miHelp = MenuSub(this, "miHelp", "&Help", ivAlways);
  miFileNewProject = MenuButton(this, "miFileNewProject", "&New Project", ivNever, scCtrl | 'N');
  miFileOpenProject = MenuButton(this, "miFileOpenProject", "&Open Project", ivNever, scCtrl | 'O');
  miFileSaveProject = MenuButton(this, "miFileSaveProject", "&Save Project", ivNever, scCtrl | 'S');
  // Ctrl+O is free: Open Project, which also names it, is never shown and so never runs.
  miFileAddKML = MenuButton(this, "miFileAddKML", "&Add KML...", ivAlways, scCtrl | 'O');
  miExit = MenuButton(this, "miExit", "&Exit", ivAlways);
  miSaveBackups = MenuButton(this, "miSaveBackups", "Save &Backups", ivAlways, 0, true);
  miSaveWindowPositionAndSize =
      MenuButton(this, "miSaveWindowPositionAndSize", "Remember &Window Position and Size", ivAlways, 0, true);
  miHelpAbout = MenuButton(this, "miHelpAbout", "&About", ivAlways);
  miOnlineManual = MenuButton(this, "miOnlineManual", "Online Manual", ivAlways);
  miHelpForum = MenuButton(this, "miHelpForum", "Brelvox Forum", ivAlways);
  miCheckForUpdate = MenuButton(this, "miCheckForUpdate", "&Check for Update", ivNever);
  miDebug = MenuSub(this, "miDebug", "Debug", ivNever);
  miDebug_ConvertLibraryObjects =
      MenuButton(this, "miDebug_ConvertLibraryObjects", "Convert Library Objects", ivNever);

  LinkItem(miFile->ItemLinks(), miFileNewProject);
  LinkItem(miFile->ItemLinks(), miFileOpenProject);
  LinkItem(miFile->ItemLinks(), miFileSaveProject);
  LinkItem(miFile->ItemLinks(), miFileAddKML);
  LinkItem(miFile->ItemLinks(), miExit, true);
  LinkItem(miOptions->ItemLinks(), miSaveBackups);
  LinkItem(miOptions->ItemLinks(), miSaveWindowPositionAndSize);
  LinkItem(miHelp->ItemLinks(), miHelpAbout);
  LinkItem(miHelp->ItemLinks(), miOnlineManual, true);
  LinkItem(miHelp->ItemLinks(), miHelpForum);
  LinkItem(miHelp->ItemLinks(), miCheckForUpdate, true);
  LinkItem(miHelp->ItemLinks(), miDebug, true);
  LinkItem(miDebug->ItemLinks(), miDebug_ConvertLibraryObjects);

  miExit->OnClick = TNotifyEvent(this, &TMainForm::miExitClick);
  miFileAddKML->OnClick = Command(&TMainForm::butAddKMLClick);
  miSaveBackups->OnClick = TNotifyEvent(this, &TMainForm::miSaveBackupsClick);

  TdxBar* MainMenu = dxBarManager1->Bars()->Add();
  MainMenu->SetCaption("MainMenu");
  TdxBarDockingStyles All;
  for (TdxBarDockingStyle S : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) All.Include(S);
  MainMenu->SetNotDocking(All);
  MainMenu->SetIsMainMenu(true);
  MainMenu->SetAllowClose(false);
  MainMenu->SetWholeRow(true);
  MainMenu->SetDockingStyle(dsTop);
  for (TdxBarItem* Item : {static_cast<TdxBarItem*>(miFile), static_cast<TdxBarItem*>(miOptions),
                           static_cast<TdxBarItem*>(miHelp)})
    LinkItem(MainMenu->ItemLinks(), Item);
  MainMenu->SetVisible(true);

  TdxBar* Standard = dxBarManager1->Bars()->Add();
  Standard->SetCaption("Standard");
  LinkItem(Standard->ItemLinks(), miFileNewProject);
  LinkItem(Standard->ItemLinks(), miFileOpenProject);
  LinkItem(Standard->ItemLinks(), miFileSaveProject);
  Standard->SetVisible(false);
}

void TMainForm::BuildProjectPage() {
  gbProjectDetails = Placed<TcxGroupBox>(this, bx_app::PageParent(tsProject), "gbProjectDetails");
  gbProjectDetails->SetCaption("KML Files");
  gbProjectDetails->SetAlign(alTop);
  gbProjectDetails->SetHeight(150);
  ToolBar2 = MakeToolBar(this, gbProjectDetails, "ToolBar2");
  butAddKML = AddToolButton(this, ToolBar2, "butAddKML", "Add KML", "Add KML file to project", true);
  butRemoveKML = AddToolButton(this, ToolBar2, "butRemoveKML", "Remove KML", "Remove selected KML file from project", false);
  AddToolSeparator(this, ToolBar2);
  butKMLSave = AddToolButton(this, ToolBar2, "butKMLSave", "Save", "Save KML file", false);
  AddToolSeparator(this, ToolBar2);
  butKMLGE = AddToolButton(this, ToolBar2, "butKMLGE", "Open in Google Earth", "Open KML File in Google Earth", false);
  butKMLNotepad = AddToolButton(this, ToolBar2, "butKMLNotepad", "Open in Notepad", "Open KML File in Notepad", false);
  AddToolSeparator(this, ToolBar2);
  butKMLReload = AddToolButton(this, ToolBar2, "butKMLReload", "Reload", "Reload KML file from disk", false);
  butAddKML->OnClick = Command(&TMainForm::butAddKMLClick);
  butRemoveKML->OnClick = Command(&TMainForm::butRemoveKMLClick);
  butKMLSave->OnClick = Command(&TMainForm::butKMLSavelick);
  butKMLGE->OnClick = Command(&TMainForm::butKMLGEClick);
  butKMLNotepad->OnClick = Command(&TMainForm::butKMLNotepadClick);
  butKMLReload->OnClick = Command(&TMainForm::butKMLReloadClick);
  // The project list: one file per row, in the order they were added.
  tlProject = Placed<TcxTreeList>(this, gbProjectDetails, "tlProject");
  tlProject->SetAlign(alClient);
  tlProject->OptionsView()->SetHeaders(false);
  tlProject->OptionsView()->SetShowRoot(false);
  tlProject->OptionsView()->SetColumnAutoWidth(true);
  tlProject->OptionsBehavior()->SetSorting(false);
  tlProject->OptionsData()->SetDeleting(false);
  // A list of files: its rows are selected, not its cells, so the focused file keeps its
  // selection colour whichever cell was focused last (a change of look focuses one).
  tlProject->OptionsSelection()->SetCellSelect(false);
  tlcEnabled = tlProject->CreateColumn();
  static_cast<TcxItemDataBinding*>(tlcEnabled->DataBinding())->SetValueType("Boolean");
  tlcEnabled->SetVisible(false);
  tlcKMLFilename = tlProject->CreateColumn();
  tlcKMLFilename->Caption()->SetText("Filename");
  tlcKMLFilename->SetPropertiesClass(TcxTextEditProperties::StaticClass());
  tlcKMLFilename->Options()->SetEditing(false);
  tlProject->OnFocusedNodeChanged =
      TcxTreeListFocusedChangedEvent(this, &TMainForm::tlProjectFocusedNodeChangedEvent);

  cxSplitter1 = Placed<TcxSplitter>(this, bx_app::PageParent(tsProject), "cxSplitter1");
  cxSplitter1->SetAlignSplitter(salTop);
  cxSplitter1->SetHeight(8);
  cxSplitter1->SetControl(gbProjectDetails);

  gbKMLDetails = Placed<TcxGroupBox>(this, bx_app::PageParent(tsProject), "gbKMLDetails");
  gbKMLDetails->SetCaption("KML details");
  gbKMLDetails->SetAlign(alClient);
  pnlKMLTree = Placed<TPanel>(this, gbKMLDetails, "pnlKMLTree");
  pnlKMLTree->SetAlign(alLeft);
  pnlKMLTree->SetWidth(300);
  pnlKMLTree->SetBevelOuter(bvNone);
  pnlKMLTree->SetCaption("");
  ToolBar1 = MakeToolBar(this, pnlKMLTree, "ToolBar1");
  butExpand = AddToolButton(this, ToolBar1, "butExpand", "Expand", "Expand all items", false);
  butCollapse = AddToolButton(this, ToolBar1, "butCollapse", "Collapse", "Collapse all items", false);
  AddToolSeparator(this, ToolBar1);
  butUp = AddToolButton(this, ToolBar1, "butUp", "Up", "Move item up", false);
  butDown = AddToolButton(this, ToolBar1, "butDown", "Down", "Move item down", false);
  butDown->SetWrap(true);
  butCreateFolder =
      AddToolButton(this, ToolBar1, "butCreateFolder", "Create Folder", "Create subfolder in the current folder", false);
  AddToolSeparator(this, ToolBar1);
  butCopy = AddToolButton(this, ToolBar1, "butCopy", "Copy", "Copy the selected item", false);
  butDelete = AddToolButton(this, ToolBar1, "butDelete", "Delete", "Delete the selected item", false);
  AddToolSeparator(this, ToolBar1);
  butSearch = AddToolButton(this, ToolBar1, "butSearch", "Search", "Search and select items", false);
  butSearch->SetVisible(false);
  butExpand->OnClick = Command(&TMainForm::butExpandClick);
  butCollapse->OnClick = Command(&TMainForm::butCollapseClick);
  butUp->OnClick = Command(&TMainForm::butUpClick);
  butDown->OnClick = Command(&TMainForm::butDownClick);
  butCreateFolder->OnClick = Command(&TMainForm::butCreateFolderClick);
  butCopy->OnClick = Command(&TMainForm::butCopyClick);
  butDelete->OnClick = Command(&TMainForm::butDeleteClick);
  // The KML tree: folders with their placemarks, the name and the description (the tag).
  tlKML1 = Placed<TQor_XMLTreeview>(this, pnlKMLTree, "tlKML1");
  tlKML1->SetAlign(alClient);
  tlKML1->SetColumns("name,description");
  tlKML1->SetFolders("Folder");
  tlKML1->SetFolderItems("PlaceMark");
  tlKML1->SetXML(XML_KML1);
  tlKML1->OnFocusedNodeChanged = TNotifyEvent(this, &TMainForm::tlKML1FocusedNodeChanged);
  tlKML1->OnSelectionChanged = TNotifyEvent(this, &TMainForm::tlKML1SelectionChanged);
  tlKML1->OnKeyDown = TKeyEvent(this, &TMainForm::tlKML1KeyDown);
  tlKML1->OnEdited = TNotifyEvent(this, &TMainForm::tlKML1Edited);

  cxSplitter2 = Placed<TcxSplitter>(this, gbKMLDetails, "cxSplitter2");
  cxSplitter2->SetBounds(pnlKMLTree->Left() + pnlKMLTree->Width(), 0, 8, 100);  // right of the tree
  cxSplitter2->SetAlignSplitter(salLeft);
  cxSplitter2->SetControl(pnlKMLTree);

  bx_app::BuildKMLItemPages(*this, gbKMLDetails);
  vgProperties = Placed<TcxVerticalGrid>(this, bx_app::PageParent(tsProperties), "vgProperties");
  vgProperties->SetAlign(alClient);
  vgProperties->OptionsView()->SetRowHeaderWidth(150);
  vgProperties->OnEdited = TcxVerticalGridChangedEvent(this, &TMainForm::vgPropertiesEdited);
  memXML = Placed<TcxMemo>(this, bx_app::PageParent(tsXML), "memXML");
  memXML->SetAlign(alClient);
  memXML->Properties()->SetReadOnly(true);
  memXML->Properties()->SetScrollBars(ssBoth);
  memXML->Properties()->SetWordWrap(false);
  tbVertices = MakeToolBar(this, bx_app::PageParent(tsVertices), "tbVertices");
  butEdit = AddToolButton(this, tbVertices, "butEdit", "Edit", "Edit the vertices", false);
  BuildVerticesTab();
  ToolBar3 = MakeToolBar(this, bx_app::PageParent(tsShape), "ToolBar3");
  butShapeDefault = AddToolButton(this, ToolBar3, "butShapeDefault", "D", "", true);
  butShapeDefault->SetVisible(false);
  butShapePan = AddToolButton(this, ToolBar3, "butShapePan", "Pan", "Pan view", true);
  butShapeZoomIn = AddToolButton(this, ToolBar3, "butShapeZoomIn", "Zoom in", "Zoom in", true);
  butShapeZoomOut = AddToolButton(this, ToolBar3, "butShapeZoomOut", "Zoom out", "Zoom out", true);
  BuildShapeTab();
}

void TMainForm::BuildBuildPage() {
  gbBuildOptions = Placed<TcxGroupBox>(this, bx_app::PageParent(tsBuild), "gbBuildOptions");
  gbBuildOptions->SetCaption("Build Options");
  gbBuildOptions->SetAlign(alTop);
  gbBuildOptions->SetHeight(268);

  gbPaths = Placed<TcxGroupBox>(this, gbBuildOptions, "gbPaths");
  gbPaths->SetCaption("Paths");
  gbPaths->SetBounds(10, 20, 760, 160);
  struct TFolderRow {
    const char* Label;
    TcxTextEdit* TMainForm::*Field;
    const char* FieldName;
    const char* Hint;
    TcxButton* TMainForm::*Open;
    const char* OpenName;
    TcxButton* TMainForm::*Choose;
    const char* ChooseName;
  };
  const TFolderRow Rows[] = {
      {"FSX folder:", &TMainForm::eFSXFolder, "eFSXFolder", "Location of FSX", &TMainForm::butOpenFSXFolder,
       "butOpenFSXFolder", &TMainForm::butChooseFSXFolder, "butChooseFSXFolder"},
      {"Terrain SDK:", &TMainForm::eTerrainSDKFolder, "eTerrainSDKFolder", "Location of the FSX Terrain SDK", nullptr,
       nullptr, &TMainForm::butChooseTerrainSDKFolder, "butChooseTerrainSDKFolder"},
      {"BGL Compiler SDK:", &TMainForm::eBGLCompSDKFolder, "eBGLCompSDKFolder", "Location of the FSX BGL Compiler SDK",
       nullptr, nullptr, &TMainForm::butChooseBGLCompSDKFolder, "butChooseBGLCompSDKFolder"},
      {"FW Tools:", &TMainForm::eFWToolsFolder, "eFWToolsFolder", "Location of FWTools", nullptr, nullptr,
       &TMainForm::butChooseFWToolsFolder, "butChooseFWToolsFolder"},
      {"Output Folder:", &TMainForm::eOutputFolder, "eOutputFolder", "Location of folder where output is written",
       &TMainForm::butOpenOutputFolder, "butOpenOutputFolder", &TMainForm::butChooseOutputFolder,
       "butChooseOutputFolder"},
  };
  int Y = 22;
  for (const TFolderRow& Row : Rows) {
    auto* Label = new TcxLabel(this);
    Label->SetParent(gbPaths);
    Label->SetAutoSize(false);
    Label->SetCaption(Row.Label);
    Label->SetBounds(10, Y + 2, 106, 17);
    TcxTextEdit* Field = Placed<TcxTextEdit>(this, gbPaths, Row.FieldName);
    Field->SetBounds(120, Y, 440, 21);
    Field->SetHint(Row.Hint);
    Field->Properties()->SetReadOnly(true);
    this->*Row.Field = Field;
    if (Row.Open) {
      TcxButton* Open = Placed<TcxButton>(this, gbPaths, Row.OpenName);
      Open->SetCaption("Open folder");
      Open->SetBounds(566, Y, 88, 21);
      this->*Row.Open = Open;
    }
    TcxButton* Choose = Placed<TcxButton>(this, gbPaths, Row.ChooseName);
    Choose->SetCaption("Choose Folder");
    Choose->SetBounds(658, Y, 88, 21);
    this->*Row.Choose = Choose;
    Y += 26;
  }
  butChooseFSXFolder->OnClick = TNotifyEvent(this, &TMainForm::butChooseFSXFolderClick);
  butChooseTerrainSDKFolder->OnClick = TNotifyEvent(this, &TMainForm::butChooseTerrainSDKFolderClick);
  butChooseBGLCompSDKFolder->OnClick = TNotifyEvent(this, &TMainForm::butChooseBGLCompSDKFolderClick);
  butChooseFWToolsFolder->OnClick = TNotifyEvent(this, &TMainForm::butChooseFWToolsFolderClick);
  butChooseOutputFolder->OnClick = TNotifyEvent(this, &TMainForm::butChooseOutputFolderClick);
  butOpenFSXFolder->OnClick = TNotifyEvent(this, &TMainForm::butOpenFSXFolderClick);
  butOpenOutputFolder->OnClick = TNotifyEvent(this, &TMainForm::butOpenOutputFolderClick);

  struct TOptionBox {
    TcxCheckBox* TMainForm::*Box;
    const char* Name;
    const char* Caption;
    const char* Hint;
  };
  const TOptionBox Boxes[] = {
      {&TMainForm::cbAutoReverse, "cbAutoReverse", "Automatically reverse order of vertices in polygon holes",
       "Reverse order of polygon hole vertices. Usually leave this on if you are using Google Earth to create your "
       "KML file."},
      {&TMainForm::cbRunSDKTools, "cbRunSDKTools", "Run SDK tools", "Run the SDK tools to build your FSX scenery"},
      {&TMainForm::cbCopyToFSX, "cbCopyToFSX", "Copy generated scenery to FSX addon scenery folder",
       "Copy scenery from output folder to the FSX addon scenery folder"},
  };
  Y = 186;
  for (const TOptionBox& B : Boxes) {
    TcxCheckBox* Box = Placed<TcxCheckBox>(this, gbBuildOptions, B.Name);
    Box->SetCaption(B.Caption);
    Box->SetHint(B.Hint);
    Box->SetBounds(10, Y, 400, 21);
    Box->SetChecked(true);
    this->*B.Box = Box;
    Y += 24;
  }
  cbRunSDKTools->OnClick = TNotifyEvent(this, &TMainForm::cbRunSDKToolsClick);
  cbAutoReverse->OnClick = TNotifyEvent(this, &TMainForm::cbRunSDKToolsClick);
  cbCopyToFSX->OnClick = TNotifyEvent(this, &TMainForm::cbCopyToFSXClick);

  butBuild = Placed<TcxButton>(this, gbBuildOptions, "butBuild");
  butBuild->SetCaption("Build");
  butBuild->SetHint("Build FSX scenery");
  butBuild->SetBounds(670, 232, 88, 26);
  butBuild->SetEnabled(false);
  butBuild->OnClick = Command(&TMainForm::butBuildClick);
  butTMFViewer = Placed<TcxButton>(this, gbBuildOptions, "butTMFViewer");
  butTMFViewer->SetCaption("TMF Viewer");
  butTMFViewer->SetVisible(false);
  butTMFViewer->SetEnabled(false);
  butRunFSX = Placed<TcxButton>(this, gbBuildOptions, "butRunFSX");
  butRunFSX->SetCaption("Run FSX");
  butRunFSX->SetVisible(false);
  butRunFSX->SetEnabled(false);

  gbBuildProgress = Placed<TcxGroupBox>(this, bx_app::PageParent(tsBuild), "gbBuildProgress");
  gbBuildProgress->SetCaption("Build Progress");
  gbBuildProgress->SetAlign(alClient);
  ProgressBar = Placed<TcxProgressBar>(this, gbBuildProgress, "ProgressBar");
  ProgressBar->SetAlign(alTop);
  ProgressBar->SetHeight(21);
  ProgressBar->Properties()->SetBarStyle(cxbsLEDs);
  ProgressBar->Properties()->SetPeakValue(50);
  memLog = Placed<TcxMemo>(this, gbBuildProgress, "memLog");
  memLog->SetAlign(alClient);
  memLog->SetHint("Log of build progress");
  memLog->Properties()->SetReadOnly(true);
  memLog->Properties()->SetScrollBars(ssBoth);
  memLog->Properties()->SetWordWrap(false);
}

void TMainForm::BuildTagsPage() {
  ToolBar4 = MakeToolBar(this, bx_app::PageParent(tsOptions), "ToolBar4");
  cxButton1 = AddToolButton(this, ToolBar4, "cxButton1", "Copy", "Copy the selected item", true);
  cxButton2 = AddToolButton(this, ToolBar4, "cxButton2", "Delete", "Delete the selected item", true);
  AddToolSeparator(this, ToolBar4);
  cxButton3 = AddToolButton(this, ToolBar4, "cxButton3", "Save", "Save Brelvox_Tags.XML", true);
  AddToolSeparator(this, ToolBar4);
  butTagsNotepad = AddToolButton(this, ToolBar4, "butTagsNotepad", "Open in Notepad", "Open Brelvox_Tags.XML in notepad", true);
  AddToolSeparator(this, ToolBar4);
  butTagsReload = AddToolButton(this, ToolBar4, "butTagsReload", "Reload", "Reload Brelvox_Tags.XML from disk", true);
  cxButton3->OnClick = Command(&TMainForm::cxButton3Click);
  butTagsNotepad->OnClick = Command(&TMainForm::butTagsNotepadClick);
  butTagsReload->OnClick = Command(&TMainForm::butTagsReloadClick);
  cxButton1->OnClick = Command(&TMainForm::cxButton1Click);
  cxButton2->OnClick = Command(&TMainForm::cxButton2Click);
  tlTags1 = Placed<TQor_XMLTreeview>(this, bx_app::PageParent(tsOptions), "tlTags1");
  tlTags1->SetAlign(alClient);
  tlTags1->SetColumns("tag,description,feature,guid");
  tlTags1->SetFolderItems("tag");
  tlTags1->SetXML(XML_Tags1);
  tlTags1->OnKeyDown = TKeyEvent(this, &TMainForm::tlTags1KeyDown);
  tlTags1->OnEdited = TNotifyEvent(this, &TMainForm::tlTags1Edited);
}

void TMainForm::BuildTemplates() {
  for (const TTemplateMemoSlot& Slot : kTemplateMemos) {
    TMemo* Memo = Placed<TMemo>(this, this, (std::string("memINF_") + Slot.Prefix).c_str());
    Memo->SetVisible(false);
    Memo->SetWordWrap(false);
    Memo->Lines()->SetText(DefaultMetadataTemplate(Slot.Prefix));
    this->*Slot.Memo = Memo;
  }
}

TMemo* TMainForm::TemplateMemo(const String& APrefix) const {
  for (const TTemplateMemoSlot& Slot : kTemplateMemos)
    if (APrefix == Slot.Prefix) return this->*Slot.Memo;
  return nullptr;
}

// ---- The window's life ---------------------------------------------------------------------------

void TMainForm::FormCreate(TObject* Sender) {
  // A step that fails ends the start here and the error reaches the caller, which shows it;
  // the window's place is then not restored. The buttons follow what did get loaded.
  try {
    RandomGenerator().Randomize();
    SetCaption(Caption() + " " + kBrelvoxVersion);
    FShapeDirty = false;
    FVerticesDirty = false;
    FPolygonShapes = std::make_unique<TSVOShapeList>();
    FLineShapes = std::make_unique<TSVOShapeList>();
    LoadSettings();
    XML_Tags1->SetActive(true);
    FTagIndexStale = true;
    MigrateTags(*XML_Tags1);
    SetupTagFeatures();
  } catch (...) {
    UpdateButtons();
    throw;
  }
  UpdateButtons();
}

void TMainForm::SetupTagFeatures() {
  if (FTagFeaturesSetUp) return;
  SetupTagFeatureColumn();
  SetupKmlTagColumn();
  FTagFeaturesSetUp = true;
  // The tree's rows are drawn again: bold folders, red rows whose tag does not resolve.
  tlKML1->TreeList()->Invalidate();
}

void TMainForm::FormCloseQuery(TObject* Sender, bool& CanClose) {
  PostOpenEditors();
  CanClose = true;
  AskSaveKml();
  AskSaveTags();
  SaveSettings();
}

void TMainForm::FormDestroy(TObject* Sender) {
  ClearShapeView();
  FLineShapes.reset();
  FPolygonShapes.reset();
}

void TMainForm::miExitClick(TObject* Sender) { Close(); }

void TMainForm::PostOpenEditors() {
  for (TcxEditingControl* Control :
       {static_cast<TcxEditingControl*>(vgProperties), static_cast<TcxEditingControl*>(tlKML1->TreeList()),
        static_cast<TcxEditingControl*>(tlTags1->TreeList())}) {
    TcxEditingController* Editing = Control->Controller()->EditingController();
    // A value the editor refuses raises here and the command stops.
    if (Editing->IsEditing()) Editing->HideEdit(true);
  }
}

void TMainForm::UpdateButtons() {
  butAddKML->SetEnabled(true);
  butBuild->SetEnabled(tlProject->GetCount() > 0);
  const bool HasFiles = butBuild->Enabled();
  for (TToolButton* B : {butRemoveKML, butKMLNotepad, butKMLGE, butKMLReload, butKMLSave}) B->SetEnabled(HasFiles);
  tlKML1FocusedNodeChanged(this);
}

std::vector<String> TMainForm::ProjectFiles() const {
  std::vector<String> Files;
  for (TcxTreeListNode* N = tlProject->Nodes()->Root()->GetFirstChild(); N; N = N->GetNextSibling())
    Files.push_back(VarToStr(N->GetValue(tlcKMLFilename->GetItemIndex())));
  return Files;
}

int TMainForm::FocusedProjectRow() const {
  TcxTreeListNode* N = tlProject->GetFocusedNode();
  return N ? N->Index() : -1;
}

bool TMainForm::AddProjectFile(const String& AFileName, bool AFocus) {
  // The settings file could not keep the row, and the window could then never be closed.
  if (!IsStorableSettingsValue(AFileName))
    throw Exception("The file name " + AFileName + " holds a line break; rename the file to add it to the project");
  // Whole paths, letter case included: "/mnt/home/u/a.kml" does not hide "/home/u/a.kml".
  const int Column = tlcKMLFilename->GetItemIndex();
  for (TcxTreeListNode* N = tlProject->Nodes()->Root()->GetFirstChild(); N; N = N->GetNextSibling())
    if (VarToStr(N->GetValue(Column)) == AFileName) return false;
  TcxTreeListNode* Row = nullptr;
  tlProject->BeginUpdate();
  try {
    Row = tlProject->Add();
    Row->SetValue(tlcEnabled->GetItemIndex(), Variant(true));
    Row->SetValue(Column, Variant(AFileName));
  } catch (...) {
    tlProject->EndUpdate();
    throw;
  }
  tlProject->EndUpdate();
  if (AFocus) Row->SetFocused(true);
  return true;
}

void TMainForm::FocusProjectRow(int ARow) {
  if (ARow < 0 || ARow >= tlProject->GetCount()) return;
  tlProject->GetItem(ARow)->SetFocused(true);
}

void TMainForm::tlProjectFocusedNodeChangedEvent(TObject* Sender, TcxTreeListNode*, TcxTreeListNode*) {
  tlProjectFocusedNodeChanged(Sender);
}

void TMainForm::tlProjectFocusedNodeChanged(TObject* Sender) {
  AskSaveKml();
  LoadFocusedKml();
}

void TMainForm::LoadFocusedKml() {
  TcxTreeListNode* Row = tlProject->GetFocusedNode();
  if (!Row) {
    gbKMLDetails->SetCaption("KML details");
    return;
  }
  XML_KML1->SetFilename(VarToStr(Row->GetValue(tlcKMLFilename->GetItemIndex())));
  gbKMLDetails->SetCaption(XML_KML1->GetFilename());
  const bool Opening = !XML_KML1->GetActive();
  XML_KML1->SetActive(true);
  tlKML1->FullExpand();
  // An empty file opens as an empty document, unchanged; the user learns why the tree is empty.
  std::error_code Error;
  if (Opening && std::filesystem::file_size(XML_KML1->GetFilename(), Error) == 0 && !Error)
    qorMBInformation(EmptyKmlFileText(XML_KML1->GetFilename()));
}

void TMainForm::butAddKMLClick(TObject* Sender) {
  AskSaveKml();
  if (!fdAddKML->Execute()) return;
  // Adding the rows opens nothing; the focused row's file opens once they are all in. However
  // adding or opening ends, the buttons follow the rows and the settings file keeps them; the
  // first failure is shown afterwards.
  std::exception_ptr Failure;
  const TcxTreeListFocusedChangedEvent Handler = tlProject->OnFocusedNodeChanged;
  tlProject->OnFocusedNodeChanged = nullptr;
  try {
    TStrings* Files = fdAddKML->Files();
    for (int I = 0; I < Files->Count(); ++I) AddProjectFile(Files->Strings(I), I == 0);
  } catch (...) {
    Failure = std::current_exception();
  }
  tlProject->OnFocusedNodeChanged = Handler;
  try {
    tlProjectFocusedNodeChanged(this);
  } catch (...) {
    if (!Failure) Failure = std::current_exception();
  }
  UpdateButtons();
  SettingsChanged();
  if (Failure) std::rethrow_exception(Failure);
}

void TMainForm::butRemoveKMLClick(TObject* Sender) {
  AskSaveKml();
  XML_KML1->SetActive(false);
  std::exception_ptr Failure;
  if (TcxTreeListNode* Row = tlProject->GetFocusedNode()) {
    // The list focuses the row that takes the removed one's place, whose file then opens; a
    // file that fails to open is shown once the row is gone and the buttons are right.
    const TcxTreeListFocusedChangedEvent Handler = tlProject->OnFocusedNodeChanged;
    tlProject->OnFocusedNodeChanged = nullptr;
    try {
      Row->Delete();
    } catch (...) {
      tlProject->OnFocusedNodeChanged = Handler;
      throw;
    }
    tlProject->OnFocusedNodeChanged = Handler;
    try {
      LoadFocusedKml();
    } catch (...) {
      Failure = std::current_exception();
    }
  }
  UpdateButtons();
  SettingsChanged();
  if (Failure) std::rethrow_exception(Failure);
}

void TMainForm::butKMLSavelick(TObject* Sender) {
  XML_KML1->SaveToFile();
}

void TMainForm::butKMLReloadClick(TObject* Sender) {
  if (IsKmlModified() &&
      !qorMBConfirmYesNo("The file " + XML_KML1->GetFilename() +
                             " has changed.\r\n\r\nReloading the file from disk will result in your changes being "
                             "lost.\r\nDo you wish to continue?",
                         false))
    return;
  XML_KML1->Reload();
  UpdateButtons();
}

void TMainForm::butKMLGEClick(TObject* Sender) {
  AskSaveKml();
  ShellExecute(Handle(), "open", XML_KML1->GetFilename().c_str(), nullptr, nullptr, SW_HIDE);
}

void TMainForm::butKMLNotepadClick(TObject* Sender) {
  AskSaveKml();
  // The desktop's program for the file's type; the path is one argument.
  qorExecute({"xdg-open", XML_KML1->GetFilename()}, false);
}

void TMainForm::butExpandClick(TObject*) { tlKML1->FullExpand(); }
void TMainForm::butCollapseClick(TObject*) { tlKML1->CollapseAll(); }
void TMainForm::butUpClick(TObject*) { tlKML1->MoveUp(); }
void TMainForm::butDownClick(TObject*) { tlKML1->MoveDown(); }
void TMainForm::butCreateFolderClick(TObject*) { tlKML1->CreateFolder(); }
void TMainForm::butCopyClick(TObject*) { tlKML1->CopyItem(true); }
void TMainForm::butDeleteClick(TObject*) { tlKML1->DeleteItem(true); }

void TMainForm::butTagsNotepadClick(TObject* Sender) {
  AskSaveTags();
  qorExecute({"xdg-open", XML_Tags1->GetFilename()}, false);
}

void TMainForm::butTagsReloadClick(TObject* Sender) {
  AskSaveTags();
  TCursor Previous = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
  try {
    FTagIndexStale = true;
    XML_Tags1->SetActive(false);
    XML_Tags1->SetActive(true);
    MigrateTags(*XML_Tags1);
    // After a start whose tags file failed, the tag features come now.
    SetupTagFeatures();
  } catch (...) {
    Screen().SetCursor(Previous);
    throw;
  }
  Screen().SetCursor(Previous);
}

void TMainForm::cxButton3Click(TObject* Sender) {
  XML_Tags1->SaveToFile();
}

bool TMainForm::IsKmlModified() { return XML_KML1->GetActive() && XML_KML1->IsModified(); }

void TMainForm::AskSaveKml() {
  if (!IsKmlModified()) return;
  if (qorMBConfirmYesNo("The file " + XML_KML1->GetFilename() + " has changed. \r\nDo you wish to save changes?", false))
    XML_KML1->SaveToFile();
}

void TMainForm::AskSaveTags() {
  if (!XML_Tags1->GetActive() || !XML_Tags1->IsModified()) return;
  if (qorMBConfirmYesNo("The file " + XML_Tags1->GetFilename() + " has changed. \r\nDo you wish to save changes?",
                        false))
    XML_Tags1->SaveToFile();
}

void TMainForm::tlKML1FocusedNodeChanged(TObject* Sender) {
  // A property cell still open when the tree moves on (the commands and a press on the tree
  // post it before that) goes to the placemark it belongs to; a value its editor refuses is
  // dropped, and its message comes once the grid shows the new row, so that the grid never
  // stays behind on the old placemark.
  std::exception_ptr Refused;
  if (TcxEditingController* Editing = vgProperties->Controller()->EditingController(); Editing->IsEditing()) {
    try {
      Editing->HideEdit(true);
    } catch (...) {
      Refused = std::current_exception();
      Editing->HideEdit(false);
    }
  }
  // The tree's buttons follow its focused row.
  TcxTreeListNode* Row = tlKML1->FocusedRow();
  butCreateFolder->SetEnabled(tlKML1->IsFolder());
  butEdit->SetEnabled(false);
  butUp->SetEnabled(Row && Row->GetLevel() > 0);
  butDown->SetEnabled(Row && Row->GetLevel() > 0);
  butCopy->SetEnabled(Row != nullptr);
  butDelete->SetEnabled(Row != nullptr);
  butCollapse->SetEnabled(tlKML1->TreeList()->GetCount() > 0);
  butExpand->SetEnabled(tlKML1->TreeList()->GetCount() > 0);
  const IXMLNode Element = tlKML1->FocusedNode();
  FocusKmlElement(Element ? &Element : nullptr, tlKML1->IsFolder());
  RefreshProperties();
  XmlTabChanged();
  FVerticesDirty = true;
  if (bx_app::IsActivePage(tsVertices)) PostMessage(Handle(), WM_REFRESHVERTICES, 0, 0);
  FShapeDirty = true;
  if (bx_app::IsActivePage(tsShape)) PostMessage(Handle(), WM_REFRESHSHAPE, 0, 0);
  if (Refused) std::rethrow_exception(Refused);
}

void TMainForm::tlKML1SelectionChanged(TObject* Sender) {
  // The preview shows the selected rows.
  FShapeDirty = true;
  if (bx_app::IsActivePage(tsShape)) PostMessage(Handle(), WM_REFRESHSHAPE, 0, 0);
}

void TMainForm::tlKML1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // The grid hands its cell editor's keys here too: while a cell is edited they are the
  // editor's (Ctrl+A selects its text), never a command on rows.
  if (Key != 'A' || !Shift.Contains(ssCtrl) || tlKML1->TreeList()->Controller()->EditingController()->IsEditing())
    return;
  Key = 0;
  tlKML1->TreeList()->SelectAll();
  FShapeDirty = true;
  if (bx_app::IsActivePage(tsShape)) PostMessage(Handle(), WM_REFRESHSHAPE, 0, 0);
}

void TMainForm::tlKML1Edited(TObject* Sender) {
  RefreshProperties();
  XmlTabChanged();
}

void TMainForm::XmlTabChanged() {
  if (bx_app::IsActivePage(tsXML)) RefreshXmlTab();
}

void TMainForm::RefreshXmlTab() {
  // The focused placemark as the document writes it; nothing for a folder or no row.
  if (!FFocusedElement || FFocusedIsFolder) {
    memXML->Lines()->Clear();
    return;
  }
  memXML->Lines()->SetText(FFocusedElement->XML());
}

void TMainForm::pcKMLItemChange(TObject* Sender) {
  if (bx_app::IsActivePage(tsVertices)) RefreshVerticesTab();
  else if (bx_app::IsActivePage(tsXML)) RefreshXmlTab();
  else if (bx_app::IsActivePage(tsShape)) RefreshShapeTab();
}

void TMainForm::ShowPage(TcxTabSheet* APage) { bx_app::ActivatePage(APage); }

void TMainForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_REFRESHVERTICES:
      // The tree's focus change and the window's repaint come first.
      UpdateWindow(Handle());
      RefreshVerticesTab();
      return;
    case WM_REFRESHSHAPE:
      UpdateWindow(Handle());
      RefreshShapeTab();
      return;
    case WM_SYSCOLORCHANGE:
      // A switch of visual styles comes with it; the controls take the new look while it is
      // passed on, the columns are fitted to it afterwards.
      TForm::Dispatch(Message);
      PostFitTagColumns();
      return;
    case WM_FITTAGCOLUMNS:
      FFitTagColumnsPosted = false;
      FitTagColumns();
      return;
    case WM_EDITVERTICES:
      if (butEdit->Enabled() && bx_app::IsActivePage(tsVertices)) butEditClick(this);
      return;
  }
  TForm::Dispatch(Message);
}

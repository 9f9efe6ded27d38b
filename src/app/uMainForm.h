#pragma once
// The application's main window: the main menu, the Project page (project list, KML tree and
// the tabs of the focused placemark), the Build page (folders, options, the build with its
// progress and log) and the tags page; its settings file; the build host it hands the
// scenery build.

#include <memory>
#include <vector>

#include "platform/rtl/Variants.h"
#include "platform/vcl/Forms.h"

class IXMLNode;
class TLabel;
class TcxButton;
class TcxCanvas;
class TcxMemo;
class TcxTreeList;
class TcxTreeListColumn;
class TcxTreeListEditCellViewInfo;
class TcxTreeListNode;
class TQor_XMLTreeview;
class TTagIndex;
class TcxCustomEditorRowProperties;
class TcxCustomRow;
class TcxVerticalGrid;
class TcxCheckBox;
class TcxGroupBox;
class TcxLabel;
class TcxPageControl;
class TcxProgressBar;
class TcxShellBrowserDialog;
class TcxSplitter;
class TcxTabSheet;
class TcxTextEdit;
class TdxBarButton;
class TdxBarManager;
class TdxBarSubItem;
class TMemo;
class TOpenDialog;
class TPanel;
class TQor_XML;
class TSaveDialog;
class TToolBar;
class TToolButton;
class TXPManifest;
class TcxLookAndFeelController;
class TMainFormBuildHost;
class TSVOGISImage;
class TSVOShapeList;
class TcxCheckListBox;
class TVerticesForm;
class TOvcFormState;
class TOvcIniFileStore;
class TIdHTTP;
struct TMainFormSettings;
struct TTagRow;

// The private messages the window posts itself to refresh a tab once it is shown.
constexpr unsigned WM_REFRESHVERTICES = 0x0400 + 1;
constexpr unsigned WM_REFRESHSHAPE = 0x0400 + 2;
// The look changed (visual styles or system colours): the tags view fits its columns again once
// every control has taken the new look.
constexpr unsigned WM_FITTAGCOLUMNS = 0x0400 + 3;
// Enter, F2 or a double click on the vertex list: the vertex editor opens once the key's
// character or the click's release has reached the list.
constexpr unsigned WM_EDITVERTICES = 0x0400 + 4;

// The caption at start ("Brelvox"; the version, kBrelvoxVersion of the build, follows it).
extern const char* const kMainFormCaption;

// The tag elements of the lines of a list of library objects (a name, then the GUID in braces),
// one line each, joined by CR LF; names and GUIDs have their XML characters escaped.
std::string ConvertLibraryObjectLines(const std::string& Text);

class TMainForm : public TForm {
  BX_CLASS(TMainForm, TForm)
public:
  // Builds the window with all its controls (what the form resource holds), then runs
  // FormCreate: settings, tags, buttons.
  explicit TMainForm(TComponent* AOwner);
  ~TMainForm() override;

  // ---- The window's life
  void FormCreate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender);
  void UpdateButtons();
  void tlKML1FocusedNodeChanged(TObject* Sender);
  void tlKML1SelectionChanged(TObject* Sender);
  void tlKML1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void tlKML1Edited(TObject* Sender);
  void pcKMLItemChange(TObject* Sender);
  // Posts a value typed into an in-place editor of the property grid, the KML tree or the
  // tags view before a command that takes no focus runs; a refused value raises (the editor
  // has said why) and the command does not run.
  void PostOpenEditors();
  // A handler wired as a command of the window (a tool bar button, a menu item): every command
  // posts the cells still being edited first, each to the placemark or tag it belongs to, and a
  // value the editor refuses stops the command before it acts on the tree, the project list or a
  // document (one message; the cell stays open to be corrected or left with Esc).
  TNotifyEvent Command(void (TMainForm::*AHandler)(TObject*));
  // Shows a page of either page control.
  void ShowPage(TcxTabSheet* APage);
  void miExitClick(TObject* Sender);

  // ---- Window position, the Help menu and the commands never shown
  // Copies the menu item's check into the window-position store (off stops the save at once;
  // on takes effect in the next run).
  void miSaveWindowPositionAndSizeClick(TObject* Sender);
  void miHelpAboutClick(TObject* Sender);
  void miOnlineManualClick(TObject* Sender);
  void miHelpForumClick(TObject* Sender);
  void miCheckForUpdateClick(TObject* Sender);
  void miFileOpenProjectClick(TObject* Sender);
  void miFileSaveProjectClick(TObject* Sender);
  void miDebug_ConvertLibraryObjectsClick(TObject* Sender);
  // The server the update check asks ("http://host[:port]"); tests point it elsewhere.
  String UpdateServer;

  // ---- Settings and the Build page
  void LoadSettings();
  void SaveSettings();
  // A setting changed (a project row, a folder, an option): the settings file is written at
  // once, so that an abrupt end loses nothing; a write that fails is shown. Nothing is written
  // before the settings were loaded.
  void SettingsChanged();
  // The settings as the controls show them now.
  TMainFormSettings CurrentSettings();
  // A folder field's folder: the bytes it was given (a folder name that is no valid UTF-8
  // shows a replacement character, but the folder is the one stored) unless the text changed
  // since; and giving a field its folder.
  String FolderOf(TcxTextEdit* AField) const;
  void SetFolder(TcxTextEdit* AField, const String& AFolder);
  void cbRunSDKToolsClick(TObject* Sender);
  void cbCopyToFSXClick(TObject* Sender);
  void miSaveBackupsClick(TObject* Sender);
  void butChooseFSXFolderClick(TObject* Sender);
  void butChooseTerrainSDKFolderClick(TObject* Sender);
  void butChooseBGLCompSDKFolderClick(TObject* Sender);
  void butChooseFWToolsFolderClick(TObject* Sender);
  void butChooseOutputFolderClick(TObject* Sender);
  void butOpenFSXFolderClick(TObject* Sender);
  void butOpenOutputFolderClick(TObject* Sender);
  void butBuildClick(TObject* Sender);

  // ---- Property grid of the focused KML row
  // The KML tree's focused row: its element (null: none) and whether it is a folder.
  void FocusKmlElement(const IXMLNode* AElement, bool AIsFolder);
  void RefreshProperties();
  void RefreshXmlTab();
  // The focused placemark or its text changed: the XML tab shows it at once when it is the
  // page shown, else when it is shown next (a large ring is tens of megabytes of text).
  void XmlTabChanged();
  void BuildPropertyRows();
  void FillPropertyValues();
  void AddCategoryRow(const String& ACaption);
  void AddEditorRow(const String& ACaption, bool AReadOnly, int AKind, const String& AHint, const String& AItems,
                    const String& AMask, int AMin, int AMax);
  void SetRowValue(const String& ACaption, const Variant& AValue);
  static Variant PropertyDefault(const String& ACaption);
  void vgPropertiesEdited(TObject* Sender, TcxCustomEditorRowProperties* ARowProperties);

  // ---- Project list (the list's rows in order; the build and the settings read them)
  // Adds a row unless a row holds exactly that path (case-sensitive); with AFocus the new
  // row is focused. True when a row was added.
  bool AddProjectFile(const String& AFileName, bool AFocus);
  std::vector<String> ProjectFiles() const;
  // The focused project row (-1: none) and focusing one (ask to save, open its file).
  int FocusedProjectRow() const;
  void FocusProjectRow(int ARow);
  void tlProjectFocusedNodeChanged(TObject* Sender);
  void AskSaveKml();
  bool IsKmlModified();
  void LoadFocusedKml();
  void butAddKMLClick(TObject* Sender);
  void butRemoveKMLClick(TObject* Sender);
  void butKMLSavelick(TObject* Sender);
  void butKMLReloadClick(TObject* Sender);
  void butKMLGEClick(TObject* Sender);
  void butKMLNotepadClick(TObject* Sender);
  void butExpandClick(TObject* Sender);
  void butCollapseClick(TObject* Sender);
  void butUpClick(TObject* Sender);
  void butDownClick(TObject* Sender);
  void butCreateFolderClick(TObject* Sender);
  void butCopyClick(TObject* Sender);
  void butDeleteClick(TObject* Sender);

  // ---- Tags page and the tag column of the KML tree
  void SetupTagFeatureColumn();
  // The tags view's columns as wide as their texts (at the start and after a change of look).
  void FitTagColumns();
  void PostFitTagColumns();
  void AddFeatureName(const String& AName);
  void SetupKmlTagColumn();
  void FillTagCombo();
  void KmlTreeCustomDrawCell(TObject* Sender, TcxCanvas* ACanvas, TcxTreeListEditCellViewInfo* AViewInfo,
                             bool& ADone);
  // Whether a row's tag (its own description, else its parent's) resolves in the tags view.
  bool IsTagResolved(TcxTreeListNode* ARow);
  void tlTags1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void tlTags1Edited(TObject* Sender);
  void cxButton1Click(TObject* Sender);
  void cxButton2Click(TObject* Sender);
  void butTagsNotepadClick(TObject* Sender);
  void butTagsReloadClick(TObject* Sender);
  void cxButton3Click(TObject* Sender);
  void AskSaveTags();
  // The rows of the tags view in record order: each tag's "tag", "description", "feature"
  // and "guid" cells, first line only.
  std::vector<TTagRow> TagTable();
  // Those rows by upper-cased tag, made again when the tags view changed.
  const TTagIndex& TagIndex();
  // The build log (memLog's lines).
  void ClearLog();
  void AddLogLine(const String& ALine);
  std::vector<String> BuildLog() const;

  // ---- Components of the window (named as in the form, owned by it)
  TQor_XML* XML_KML1 = nullptr;
  TQor_XML* XML_Tags1 = nullptr;
  TOpenDialog* fdAddKML = nullptr;
  TOpenDialog* fdOpenProject = nullptr;
  TSaveDialog* fdSaveProject = nullptr;
  TcxShellBrowserDialog* sbFSXFolder = nullptr;
  TcxShellBrowserDialog* sbTerrainSDKFolder = nullptr;
  TcxShellBrowserDialog* sbBGLCompSDKFolder = nullptr;
  TcxShellBrowserDialog* sbFWToolsFolder = nullptr;
  TcxShellBrowserDialog* sbOutputFolder = nullptr;
  TXPManifest* XPManifest1 = nullptr;
  // Sets the look of every control of the program: themed while the platform's visual styles
  // are on, ultra flat without them (and again when they are switched while running).
  TcxLookAndFeelController* cxLookAndFeelController1 = nullptr;
  TOvcFormState* OvcFormState1 = nullptr;
  TOvcIniFileStore* OvcIniFileStore1 = nullptr;
  TIdHTTP* idHTTP = nullptr;

  TdxBarManager* dxBarManager1 = nullptr;
  TdxBarSubItem* miFile = nullptr;
  TdxBarSubItem* miOptions = nullptr;
  TdxBarSubItem* miHelp = nullptr;
  TdxBarSubItem* miDebug = nullptr;
  TdxBarButton* miFileNewProject = nullptr;
  TdxBarButton* miFileOpenProject = nullptr;
  TdxBarButton* miFileSaveProject = nullptr;
  // "Add KML..." (Ctrl+O): the Project page's Add KML from the keyboard (tool bar buttons take
  // no focus).
  TdxBarButton* miFileAddKML = nullptr;
  TdxBarButton* miExit = nullptr;
  TdxBarButton* miSaveBackups = nullptr;
  TdxBarButton* miSaveWindowPositionAndSize = nullptr;
  TdxBarButton* miHelpAbout = nullptr;
  TdxBarButton* miOnlineManual = nullptr;
  TdxBarButton* miHelpForum = nullptr;
  TdxBarButton* miCheckForUpdate = nullptr;
  TdxBarButton* miDebug_ConvertLibraryObjects = nullptr;

  TPanel* pnlTop = nullptr;
  TcxPageControl* cxPageControl1 = nullptr;
  TcxTabSheet* tsProject = nullptr;
  TcxTabSheet* tsBuild = nullptr;
  TcxTabSheet* tsOptions = nullptr;

  // Project page
  TcxGroupBox* gbProjectDetails = nullptr;
  TToolBar* ToolBar2 = nullptr;
  TToolButton* butAddKML = nullptr;
  TToolButton* butRemoveKML = nullptr;
  TToolButton* butKMLSave = nullptr;
  TToolButton* butKMLGE = nullptr;
  TToolButton* butKMLNotepad = nullptr;
  TToolButton* butKMLReload = nullptr;
  TcxTreeList* tlProject = nullptr;
  TcxTreeListColumn* tlcEnabled = nullptr;
  TcxTreeListColumn* tlcKMLFilename = nullptr;
  TcxSplitter* cxSplitter1 = nullptr;
  TcxGroupBox* gbKMLDetails = nullptr;
  TPanel* pnlKMLTree = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TToolButton* butExpand = nullptr;
  TToolButton* butCollapse = nullptr;
  TToolButton* butUp = nullptr;
  TToolButton* butDown = nullptr;
  TToolButton* butCreateFolder = nullptr;
  TToolButton* butCopy = nullptr;
  TToolButton* butDelete = nullptr;
  TToolButton* butSearch = nullptr;
  TQor_XMLTreeview* tlKML1 = nullptr;
  TcxSplitter* cxSplitter2 = nullptr;
  TcxPageControl* pcKMLItem = nullptr;
  TcxTabSheet* tsProperties = nullptr;
  TcxTabSheet* tsVertices = nullptr;
  TcxTabSheet* tsXML = nullptr;
  TcxTabSheet* tsShape = nullptr;
  TcxVerticalGrid* vgProperties = nullptr;
  TcxMemo* memXML = nullptr;
  // Vertices tab
  TToolBar* tbVertices = nullptr;
  TToolButton* butEdit = nullptr;
  TcxTreeList* tlVertices = nullptr;
  // Below the vertex list: says when the placemark has more shapes than the one listed.
  TLabel* lblVerticesNote = nullptr;
  TcxTreeListColumn* tlcVerticeNumber = nullptr;
  TcxTreeListColumn* tlcVerticeLong = nullptr;
  TcxTreeListColumn* tlcVerticeLat = nullptr;
  TcxTreeListColumn* tlcVerticeElevation = nullptr;
  // Shape tab
  TToolBar* ToolBar3 = nullptr;
  TToolButton* butShapeDefault = nullptr;
  TToolButton* butShapePan = nullptr;
  TToolButton* butShapeZoomIn = nullptr;
  TToolButton* butShapeZoomOut = nullptr;
  TcxCheckListBox* clbShapes = nullptr;
  TcxSplitter* cxSplitter3 = nullptr;
  TSVOGISImage* GISImage = nullptr;

  // Build page
  TcxGroupBox* gbBuildOptions = nullptr;
  TcxGroupBox* gbPaths = nullptr;
  TcxTextEdit* eFSXFolder = nullptr;
  TcxTextEdit* eTerrainSDKFolder = nullptr;
  TcxTextEdit* eBGLCompSDKFolder = nullptr;
  TcxTextEdit* eFWToolsFolder = nullptr;
  TcxTextEdit* eOutputFolder = nullptr;
  TcxButton* butOpenFSXFolder = nullptr;
  TcxButton* butChooseFSXFolder = nullptr;
  TcxButton* butChooseTerrainSDKFolder = nullptr;
  TcxButton* butChooseBGLCompSDKFolder = nullptr;
  TcxButton* butChooseFWToolsFolder = nullptr;
  TcxButton* butOpenOutputFolder = nullptr;
  TcxButton* butChooseOutputFolder = nullptr;
  TcxCheckBox* cbAutoReverse = nullptr;
  TcxCheckBox* cbRunSDKTools = nullptr;
  TcxCheckBox* cbCopyToFSX = nullptr;
  TcxButton* butBuild = nullptr;
  TcxButton* butTMFViewer = nullptr;
  TcxButton* butRunFSX = nullptr;
  TcxGroupBox* gbBuildProgress = nullptr;
  TcxProgressBar* ProgressBar = nullptr;
  TcxMemo* memLog = nullptr;

  // Tags page
  TToolBar* ToolBar4 = nullptr;
  TToolButton* cxButton1 = nullptr;
  TToolButton* cxButton2 = nullptr;
  TToolButton* cxButton3 = nullptr;
  TToolButton* butTagsNotepad = nullptr;
  TToolButton* butTagsReload = nullptr;
  TQor_XMLTreeview* tlTags1 = nullptr;

  // The metadata templates the build writes beside each shapefile, by prefix.
  TMemo* memINF_FLX = nullptr;
  TMemo* memINF_EXX = nullptr;
  TMemo* memINF_PKX = nullptr;
  TMemo* memINF_RRX = nullptr;
  TMemo* memINF_RDX = nullptr;
  TMemo* memINF_HLX = nullptr;
  TMemo* memINF_STX = nullptr;
  TMemo* memINF_FWX = nullptr;
  TMemo* memINF_UTX = nullptr;
  TMemo* memINF_HPX = nullptr;
  TMemo* memINF_HGX = nullptr;
  // The memo of a shapefile prefix ("FLX" ...); null for any other text.
  TMemo* TemplateMemo(const String& APrefix) const;

  // The stale marks of the Vertices and Shape tabs, and how often each tab was rebuilt.
  bool ShapeDirty() const { return FShapeDirty; }
  bool VerticesDirty() const { return FVerticesDirty; }
  int VerticesRefreshCount() const { return FVerticesRefreshCount; }
  int ShapeRefreshCount() const { return FShapeRefreshCount; }
  void RefreshVerticesTab();
  void RefreshShapeTab();

  // Moves the KML document's cursor onto the focused row's element; false without one.
  bool SelectFocusedElement();
  // Moves the cursor onto the focused placemark's geometry (its polygon or line, or the first of
  // its MultiGeometry): AKind 1 polygon, 2 line; ACount the shapes it has. False without one.
  bool SelectFocusedGeometry(int& AKind, int& ACount);

  // ---- Vertex list (the editor's grid is filled and read the same way)
  // The geometry of the focused KML row: 1 polygon, 2 polyline, 0 anything else.
  int GetFocusedKind();
  // Fills a vertex grid from the focused row's polygon (outer ring) or polyline; empties it
  // for anything else. A coordinates text that does not parse empties the grid and raises.
  void LoadVertices(TcxTreeList* AGrid);
  // (PointsToGrid, GridToPoints and the vertex columns are in uVerticesForm.h, shared with the
  // editor.)
  void butEditClick(TObject* Sender);
  // The vertex list by keys and mouse: Enter or F2 and a double click on a row open the vertex
  // editor as Edit does (while Edit is enabled).
  void tlVerticesKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void tlVerticesDblClick(TObject* Sender);
  // Makes the vertex editor for the focused row, filled and ready to show (null with an
  // information box when the row is no polygon or polyline); the caller owns it.
  TVerticesForm* CreateVerticesForm();

  // ---- Shape preview
  void ClearShapeView();
  void AddNodeShapes(TcxTreeListNode* ARow);
  void AddFolderShapes();
  void AddPlacemarkShape();
  // The preview colour of a feature type (fuchsia for the types without a shape and for 0).
  static TColor ShapeColour(int AFeatureType);
  TSVOShapeList* PolygonShapes() const { return FPolygonShapes.get(); }
  TSVOShapeList* LineShapes() const { return FLineShapes.get(); }
  void butShapeDefaultClick(TObject* Sender);
  void butShapePanClick(TObject* Sender);
  void butShapeZoomInClick(TObject* Sender);
  void butShapeZoomOutClick(TObject* Sender);

protected:
  void Dispatch(TMessage& Message) override;

private:
  void BuildMenu();
  void BuildProjectPage();
  void BuildBuildPage();
  void BuildTagsPage();
  void BuildTemplates();
  void BuildVerticesTab();
  void BuildShapeTab();
  // The window-position store, the HTTP client and the handlers of the menu's commands.
  void BuildCommands();
  void ChooseFolder(TcxShellBrowserDialog* ADialog, TcxTextEdit* AField);
  void OpenFolder(TcxTextEdit* AField);

  void tlProjectFocusedNodeChangedEvent(TObject* Sender, TcxTreeListNode* APrevious, TcxTreeListNode* AFocused);

  std::unique_ptr<IXMLNode> FFocusedElement;
  bool FFocusedIsFolder = false;
  // The element whose rows the property grid shows: an edit of a row goes there and nowhere
  // else, whatever was focused since.
  std::unique_ptr<IXMLNode> FPropertiesElement;
  // The commands wired through Command, owned by the window.
  struct TCommand;
  std::vector<std::unique_ptr<TCommand>> FCommands;
  TcxCustomRow* FLastCategoryRow = nullptr;
  bool FShapeDirty = false;
  bool FVerticesDirty = false;
  bool FFitTagColumnsPosted = false;
  int FVerticesRefreshCount = 0;
  int FShapeRefreshCount = 0;
  std::unique_ptr<TTagIndex> FTagIndex;
  std::unique_ptr<TSVOShapeList> FPolygonShapes;
  std::unique_ptr<TSVOShapeList> FLineShapes;
  bool FTagIndexStale = true;
  // The tag drop-downs and the tree's tag drawing are set up once, by the first load of the
  // tags file that succeeds (at start, or by Reload after a failed start).
  bool FTagFeaturesSetUp = false;
  void SetupTagFeatures();
  bool FSettingsLoaded = false;
  // Each folder field's stored bytes and the text the field made of them.
  struct TFolderBytes {
    TcxTextEdit* Field;
    String Stored;
    String Shown;
  };
  std::vector<TFolderBytes> FFolderBytes;
};

#pragma once
// The shell combo box: a popup editor whose edit value is a folder. Its edit shows the folder's
// icon and name (or path), its drop-down is a shell tree, typed text is resolved to a folder, and
// it can be linked with a shell list view and a shell tree view so that all show one folder.
//
// The stored value is the folder's path relative to the root ("a/b"; empty for the root itself)
// with StoreRelativePath, else the full path; a folder without a file-system path is stored as a
// marker and the display names of the items below the root (or the desktop), each after "\".

#include <map>
#include <memory>

#include "ui/editorset/cxDropDownEditPopupEdit.h"
#include "ui/editorset/cxFilterControlUtils.h"
#include "ui/shell/cxShellTreeView.h"

class TcxCustomShellComboBox;
class TcxCustomShellComboBoxProperties;

enum TcxShellComboBoxShowFullPath { sfpNever, sfpAlways, sfpNotFocused };
BX_ENUM_NAMES(TcxShellComboBoxShowFullPath, "sfpNever", "sfpAlways", "sfpNotFocused")

enum TcxPopupShellTreeViewOption {
  tvoContextMenus, tvoHotTrack, tvoShowButtons, tvoShowInfoTips, tvoShowLines, tvoShowRoot, tvoShowToolTip,
  tvoRightClickSelect
};
BX_ENUM_NAMES(TcxPopupShellTreeViewOption, "tvoContextMenus", "tvoHotTrack", "tvoShowButtons", "tvoShowInfoTips",
              "tvoShowLines", "tvoShowRoot", "tvoShowToolTip", "tvoRightClickSelect")
using TcxPopupShellTreeViewOptions = TSet<TcxPopupShellTreeViewOption>;

enum TcxShellComboBoxViewOption { scvoShowFiles, scvoShowHidden };
BX_ENUM_NAMES(TcxShellComboBoxViewOption, "scvoShowFiles", "scvoShowHidden")
using TcxShellComboBoxViewOptions = TSet<TcxShellComboBoxViewOption>;

// The root of the combo box's settings: a change tells the settings (and so every editor using
// them) and fires OnChange.
class TcxShellComboBoxRoot : public TcxCustomShellRoot {
  BX_CLASS(TcxShellComboBoxRoot, TcxCustomShellRoot)
public:
  TcxShellComboBoxRoot(TcxCustomShellComboBoxProperties* AProperties, HWND AParentWindow);
  std::function<void(TObject*)> OnChange;

protected:
  void RootUpdated() override;

private:
  TcxCustomShellComboBoxProperties* FProperties;
};

// What a value shows: text, icon and overlay (-1: none).
struct TcxShellComboBoxDisplay {
  String Text;
  int IconIndex = -1;
  int OverlayIndex = -1;
};

class TcxCustomShellComboBoxProperties : public TcxCustomPopupEditProperties {
  BX_CLASS(TcxCustomShellComboBoxProperties, TcxCustomPopupEditProperties)
public:
  explicit TcxCustomShellComboBoxProperties(TPersistent* AOwner);
  ~TcxCustomShellComboBoxProperties() override;

  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool Value);
  int DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(int Value);
  bool FastSearch() const { return FFastSearch; }
  void SetFastSearch(bool Value);
  TcxShellComboBoxRoot* Root() const { return FRoot.get(); }
  void SetRoot(TcxCustomShellRoot* Value) { FRoot->Assign(Value); }
  TcxShellComboBoxShowFullPath ShowFullPath() const { return FShowFullPath; }
  void SetShowFullPath(TcxShellComboBoxShowFullPath Value);
  bool StoreRelativePath() const { return FStoreRelativePath; }
  void SetStoreRelativePath(bool Value);
  TcxPopupShellTreeViewOptions TreeViewOptions() const { return FTreeViewOptions; }
  void SetTreeViewOptions(TcxPopupShellTreeViewOptions Value);
  TcxShellComboBoxViewOptions ViewOptions() const { return FViewOptions; }
  void SetViewOptions(TcxShellComboBoxViewOptions Value);
  TcxShellAddFolderEvent OnAddFolder;

  // Enumeration flags of a lookup: folders always, files and hidden items by ViewOptions.
  int LookupFlags() const;
  // The absolute list of a value (the caller frees it); null for null, empty or unresolved.
  LPITEMIDLIST EditValueToPidl(const Variant& Value);
  // What the value shows, focused or not. Resolving goes through a cache kept per value, root
  // and flags, so painting never enumerates a folder twice for one value.
  TcxShellComboBoxDisplay GetDisplayText(const Variant& Value, bool Focused);
  // Forgets the cached resolutions (the file system changed under them).
  void ClearResolutionCache();

  void Assign(TPersistent* Source) override;
  bool PopupTakesFocus() override { return true; }
  TClass GetContainerClass() override;
  TClass GetViewInfoClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;

private:
  friend class TcxShellComboBoxRoot;
  struct TResolution {
    TPidlPtr Pidl;
    String ShortText, FullText;
    int IconIndex = -1, OverlayIndex = -1;
  };
  const TResolution& Resolve(const String& Value);
  void RootChanged();

  bool FFastSearch = false;
  std::unique_ptr<TcxShellComboBoxRoot> FRoot;
  TcxShellComboBoxShowFullPath FShowFullPath = sfpNever;
  bool FStoreRelativePath = true;
  TcxPopupShellTreeViewOptions FTreeViewOptions;
  TcxShellComboBoxViewOptions FViewOptions;
  // Resolutions by value, valid for the root and flags they were made under.
  std::map<String, TResolution> FResolutions;
  String FResolvedRoot;
  int FResolvedFlags = -1;
};

class TcxShellComboBoxProperties : public TcxCustomShellComboBoxProperties {
  BX_CLASS(TcxShellComboBoxProperties, TcxCustomShellComboBoxProperties)
public:
  static void PublishProperties(TPublisher<TcxShellComboBoxProperties>& P);
  using TcxCustomShellComboBoxProperties::TcxCustomShellComboBoxProperties;
};

// ---- Painting ---------------------------------------------------------------------------------------

// Keeps the icon's room left of the text: the small image list's width plus 4 (not with
// FastSearch, which shows no icon), and at least the image's height.
class TcxShellComboBoxViewData : public TcxCustomDropDownEditViewData {
  BX_CLASS(TcxShellComboBoxViewData, TcxCustomDropDownEditViewData)
public:
  TcxShellComboBoxViewData(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle, bool AIsInplace);
  void GetContentOffsets(TRect& R) override;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;

private:
  bool ReservesIcon();
};

class TcxShellComboBoxViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxShellComboBoxViewInfo, TcxCustomTextEditViewInfo)
public:
  explicit TcxShellComboBoxViewInfo(TObject* AOwner = nullptr) : TcxCustomTextEditViewInfo(AOwner) {}
  int IconIndex = -1;
  int OverlayIndex = -1;
  TRect IconRect{};
  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void Offset(int DX, int DY) override;
};

// The shared small system image list the combo boxes draw from.
HIMAGELIST cxShellComboBoxImages();

// ---- The drop-down tree -----------------------------------------------------------------------------

// The shell tree of the drop-down. It numbers its visible nodes once per expand, collapse,
// insertion or deletion, so that a node's position among them costs no walk per selection move.
class TcxPopupShellTreeView : public TcxShellTreeView {
  BX_CLASS(TcxPopupShellTreeView, TcxShellTreeView)
public:
  TcxPopupShellTreeView(TComponent* AOwner, TcxCustomShellComboBox* AComboBox);
  ~TcxPopupShellTreeView() override;
  // The node's position among the visible nodes (-1 when hidden or null).
  int VisibleIndexOf(TTreeNode* Node);
  // How often the numbering was made (tests).
  int NumberingCount() const { return FNumberingCount; }

private:
  void InnerWindowProc(TMessage& Message);
  void HandleKey(TMessage& Message);
  TcxCustomShellComboBox* FComboBox;
  TWndMethod FOldWindowProc;
  std::unordered_map<TTreeNode*, int> FNumbers;
  bool FNumbersStale = true;
  int FNumberingCount = 0;
};

// ---- The editor -------------------------------------------------------------------------------------

class TcxCustomShellComboBox : public TcxCustomPopupEdit {
  BX_CLASS(TcxCustomShellComboBox, TcxCustomPopupEdit)
public:
  explicit TcxCustomShellComboBox(TComponent* AOwner);
  TcxCustomShellComboBox(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomShellComboBox() override;

  TcxCustomShellComboBoxProperties* Properties() const {
    return static_cast<TcxCustomShellComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomShellComboBoxProperties* ActiveProperties() {
    return static_cast<TcxCustomShellComboBoxProperties*>(GetEffectiveProperties());
  }
  TClass GetPropertiesClass() override { return TcxShellComboBoxProperties::StaticClass(); }

  // The folder shown (null for none; not owned by the caller).
  LPCITEMIDLIST AbsolutePidl() const { return FCurrentFolder.get(); }
  // The folder's path ("" for none or a virtual folder).
  String Path() const { return FCurrentFolder ? PidlToPath(FCurrentFolder.get()) : String(); }
  int IconIndex() const { return FIconIndex; }
  int OverlayIndex() const { return FOverlayIndex; }
  // The drop-down tree (null until the first drop-down).
  TcxPopupShellTreeView* PopupTreeView() const { return FPopupTree; }
  // The drop-down selection's place among the tree's visible nodes (-1 for none).
  int LookupIndex() const { return FLookupIndex; }

  TcxCustomShellListView* ShellListView() const { return FShellListView; }
  void SetShellListView(TcxCustomShellListView* Value);
  TcxCustomShellTreeView* ShellTreeView() const { return FShellTreeView; }
  void SetShellTreeView(TcxCustomShellTreeView* Value);

  // Makes List the folder: the stored value and the display text follow from it; no list keeps
  // the typed text as the value, without an icon.
  void SetEditValueFromPidl(LPCITEMIDLIST List, const String& TypedText);
  // The folder of typed text, or null (the caller frees it).
  LPITEMIDLIST ResolveTypedText(const String& Text);
  // The drop-down tree's selection changed.
  void TreeNodeChanged(TTreeNode* Node);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

  // The popup protocol.
  bool CanOpenPopup() override { return true; }
  void SetupPopupWindow() override;
  TSize GetPopupContentSize() override;
  void PositionPopupContent(const TRect& AClientRect) override;
  TWinControl* GetPopupFocusControl() override;
  void HandlePopupShown(TObject* Sender) override;
  void HandlePopupClosed(TObject* Sender) override;

  void SynchronizeDisplayValue() override;
  void DisplayValueToEditValue(const Variant& ADisplayValue) override;
  void HandlePropertiesChanged(TObject* Sender) override;

private:
  friend class TcxPopupShellTreeView;
  void Construct();
  void SetCurrentFolder(LPCITEMIDLIST List);
  void SynchronizeLinked();
  void LinkedSelectFolder(LPCITEMIDLIST List);
  void ShowDisplay(const String& Text);
  void ApplyTreeOptions();
  void RootChanged();
  void PopupTreeChange(TObject* Sender, TTreeNode* Node);

  TPidlPtr FCurrentFolder;
  bool FSynchronizing = false;
  bool FNavigating = false;
  bool FClosing = false;
  TcxPopupShellTreeView* FPopupTree = nullptr;  // guarded by free notification
  bool FPopupOpen = false;
  bool FTreeChangedWhileOpen = false;
  TcxCustomShellListView* FShellListView = nullptr;  // guarded by free notification
  TcxCustomShellTreeView* FShellTreeView = nullptr;  // guarded by free notification
  int FIconIndex = -1;
  int FOverlayIndex = -1;
  int FLookupIndex = -1;
  String FRootKey;
};

class TcxShellComboBox : public TcxCustomShellComboBox {
  BX_CLASS(TcxShellComboBox, TcxCustomShellComboBox)
public:
  static void PublishProperties(TPublisher<TcxShellComboBox>& P);
  using TcxCustomShellComboBox::TcxCustomShellComboBox;
  TcxShellComboBoxProperties* Properties() const {
    return static_cast<TcxShellComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxShellComboBoxProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
};

// The filter value editor of a shell combo box column: prepared as a mask editor's.
class TcxFilterShellComboBoxHelper : public TcxFilterMaskEditHelper {
  BX_CLASS(TcxFilterShellComboBoxHelper, TcxFilterMaskEditHelper)
public:
  using TcxFilterMaskEditHelper::TcxFilterMaskEditHelper;
  TClass GetValueEditorClass() override { return TcxShellComboBox::StaticClass(); }
};

// The registration of the combo box's settings among the editor kinds and the filter value
// editors (done at start-up).
void cxShellComboBoxRegister();
void cxShellComboBoxUnregister();
// Hands the two in as the shell combo box's place of the editor units' start-up list (a program
// does so before it starts the list).
void cxProvideShellComboBoxUnit();

#pragma once
// The ground floor of the shell controls: item ID list routines, display names and paths, the
// shell folder of one item, the root of a view, path resolution with the special-folder table,
// the item producers with their item information, the item-information thread, registration
// for change notices and the drag-and-drop settings.
//
// Threads: producers and their items are shared between the window thread and the view's
// item-information thread. Every change of a producer's Items holds its write lock; lookups and
// the thread's requests hold its read lock. Everything else runs on the window thread.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/controls/ShlObj.h"
#include "platform/rtl/Threads.h"
#include "platform/vcl/Graphics.h"

class TWinControl;
class TStringList;

// ---- Private messages of the shell controls --------------------------------------------------------
// Their numbers are shared by producers, the item-information thread, the views and linked controls.
constexpr UINT SHM_ITEMSPOPULATED = 45371;  // WParam item count, LParam parent node
constexpr UINT SHM_ITEMINFOREADY = 45372;   // WParam item index, LParam parent node
constexpr UINT SHM_ITEMREMOVED = 45374;     // WParam item index, LParam parent node
constexpr UINT SHM_ITEMADDED = 45375;       // WParam item index, LParam parent node
constexpr UINT SHM_OPTIONSCHANGED = 45376;
constexpr UINT SHM_REFRESHAFTERDROP = 45377;  // WParam producer (the list view: shell notices)
constexpr UINT SHM_SELECTFOLDER = 45378;      // WParam absolute list
constexpr UINT SHM_ROOTCHANGED = 45379;       // WParam a root object
constexpr UINT SHM_SHELLNOTIFY = 45380;       // WParam notice handle, LParam event (0: F5)
constexpr UINT SHM_RESTORESELECTION = 45381;  // WParam owned absolute list

// ---- Item ID lists -------------------------------------------------------------------------------
// Every list made here comes from the task allocator; whoever makes or copies one frees it.
LPITEMIDLIST CopyPidl(LPCITEMIDLIST List);
LPITEMIDLIST ConcatPidls(LPCITEMIDLIST First, LPCITEMIDLIST Second);
LPITEMIDLIST ParentPidl(LPCITEMIDLIST List);
LPITEMIDLIST FirstItemPidl(LPCITEMIDLIST List);
LPCITEMIDLIST LastItem(LPCITEMIDLIST List);
LPCITEMIDLIST NextItem(LPCITEMIDLIST Item);
int PidlSize(LPCITEMIDLIST List);
int PidlItemCount(LPCITEMIDLIST List);
bool PidlsEqual(LPCITEMIDLIST A, LPCITEMIDLIST B);
bool PidlStartsWith(LPCITEMIDLIST Prefix, LPCITEMIDLIST List);
LPITEMIDLIST EmptyPidl();
// An array of the lists (task allocator) for calls that take several; null for none.
LPCITEMIDLIST* PidlArrayFromList(const std::vector<LPITEMIDLIST>& Lists);
void FreePidl(LPITEMIDLIST List);
// Frees the list when the scope ends.
struct TPidlFree {
  void operator()(ITEMIDLIST* P) const { FreePidl(P); }
};
using TPidlPtr = std::unique_ptr<ITEMIDLIST, TPidlFree>;

// ---- Names and paths -----------------------------------------------------------------------------
TComPtr<IShellFolder> DesktopFolder();
String StrRetToString(STRRET& StrRet, LPCITEMIDLIST Pidl);
String GetDisplayNameInFolder(IShellFolder* Folder, LPCITEMIDLIST RelativePidl, DWORD Flags = SHGDN_INFOLDER);
String PidlToPath(LPCITEMIDLIST List);

// ---- Browse folders --------------------------------------------------------------------------------
enum TcxBrowseFolder {
  bfCustomPath, bfAltStartup, bfBitBucket, bfCommonDesktopDirectory, bfCommonDocuments, bfCommonFavorites,
  bfCommonPrograms, bfCommonStartMenu, bfCommonStartup, bfCommonTemplates, bfControls, bfDesktop,
  bfDesktopDirectory, bfDrives, bfPrinters, bfFavorites, bfFonts, bfHistory, bfMyMusic, bfMyPictures, bfNetHood,
  bfProfile, bfProgramFiles, bfPrograms, bfRecent, bfStartMenu, bfStartUp, bfTemplates
};
BX_ENUM_NAMES(TcxBrowseFolder, "bfCustomPath", "bfAltStartup", "bfBitBucket", "bfCommonDesktopDirectory",
              "bfCommonDocuments", "bfCommonFavorites", "bfCommonPrograms", "bfCommonStartMenu", "bfCommonStartup",
              "bfCommonTemplates", "bfControls", "bfDesktop", "bfDesktopDirectory", "bfDrives", "bfPrinters",
              "bfFavorites", "bfFonts", "bfHistory", "bfMyMusic", "bfMyPictures", "bfNetHood", "bfProfile",
              "bfProgramFiles", "bfPrograms", "bfRecent", "bfStartMenu", "bfStartUp", "bfTemplates")
// The special-folder number of a browse folder (-1 for bfCustomPath).
int cxBrowseFolderToCsidl(TcxBrowseFolder Value);

// ---- One namespace item ----------------------------------------------------------------------------
class TcxShellFolder : public TObject {
  BX_CLASS(TcxShellFolder, TObject)
public:
  // AbsolutePIDL is borrowed: the creator keeps it alive longer than this object.
  explicit TcxShellFolder(LPCITEMIDLIST AbsolutePIDL);
  ~TcxShellFolder() override;
  LPCITEMIDLIST AbsolutePIDL() const { return FAbsolutePIDL; }
  IShellFolder* ParentShellFolder() const { return FParentShellFolder.Get(); }
  LPCITEMIDLIST RelativePIDL() const { return FRelativePIDL; }
  String PathName() const { return PidlToPath(FAbsolutePIDL); }

private:
  LPCITEMIDLIST FAbsolutePIDL;
  TComPtr<IShellFolder> FParentShellFolder;
  LPITEMIDLIST FRelativePIDL = nullptr;
};

// ---- The root of a view ----------------------------------------------------------------------------
class TcxCustomShellRoot : public TPersistent {
  BX_CLASS(TcxCustomShellRoot, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxCustomShellRoot>& P);
  TcxCustomShellRoot(TPersistent* AOwner, HWND AParentWindow);
  ~TcxCustomShellRoot() override;

  void Assign(TPersistent* Source) override;
  // Takes a linked control's root without a change notice back.
  void AssignFromLinked(TcxCustomShellRoot* Source);
  virtual void CheckRoot();
  void EnsureResolved();
  // A new root list (navigation); null does nothing.
  void SetPidl(LPCITEMIDLIST Value);
  String GetParsingPath();

  TcxBrowseFolder BrowseFolder() const { return FBrowseFolder; }
  void SetBrowseFolder(TcxBrowseFolder Value);
  const String& CustomPath() const { return FCustomPath; }
  void SetCustomPath(const String& Value);
  TPersistent* Owner() const { return FOwner; }
  IShellFolder* ShellFolder() const { return FShellFolder.Get(); }
  LPCITEMIDLIST Pidl() const { return FPidl; }
  TcxShellFolder* Folder() const { return FFolder.get(); }
  bool IsValid() const { return FIsValid; }
  ULONG Attributes() const { return FAttributes; }
  bool Updating() const { return FUpdating; }

  std::function<void(TObject* Sender)> OnRootChanged;

protected:
  virtual void RootUpdated();

private:
  void DoRootChanged();
  struct TChanging;

  TPersistent* FOwner;
  HWND FParentWindow;
  TcxBrowseFolder FBrowseFolder = bfDesktop;
  String FCustomPath;
  TComPtr<IShellFolder> FShellFolder;
  LPITEMIDLIST FPidl = nullptr;
  std::unique_ptr<TcxShellFolder> FFolder;
  bool FIsValid = false;
  ULONG FAttributes = 0;
  bool FChecking = false;
  int FChangingCount = 0;
  bool FUpdating = false;
};

// ---- Path resolution -------------------------------------------------------------------------------
enum TcxPathKind { pkAbsolute, pkRelative, pkNetwork, pkShellPath, pkNamesFromDesktop, pkNamesFromRoot, pkInvalid };
// The markers of the two kinds of display-name paths (shared with the shell combo box).
extern const char* const cxNamesFromDesktopMarker;
extern const char* const cxNamesFromRootMarker;
// Enumeration flags of a lookup: bit 0 non-folders, bit 1 folders, bit 2 hidden.
constexpr int cxEnumNonFolders = 1, cxEnumFolders = 2, cxEnumHidden = 4;
DWORD cxEnumFlagsToShcontf(int Flags);

// May rewrite Path (a trailing separator goes).
TcxPathKind ClassifyPath(String& Path, const String& CurrentFolderPath, bool AllowRelative);
bool IsVisibleUnderFlags(int Flags, ULONG Attributes);
// The relative list of Name inside Folder, or null.
LPITEMIDLIST FindChildByName(IShellFolder* Folder, const String& Name, int Flags);
// The absolute list of Path seen from Root, or null; the caller frees it.
LPITEMIDLIST ResolvePath(const String& Path, TcxCustomShellRoot* Root, int Flags, bool MustBeUnderRoot);
LPITEMIDLIST ResolveNamesPath(const String& Path, TcxCustomShellRoot* Root, int Flags);
String PidlDisplayText(LPCITEMIDLIST List, bool FullPath);
bool PidlHasIcon(LPCITEMIDLIST List);

struct TcxShellSpecialFolderInfoTableItem {
  ULONG Attributes = 0;
  LPITEMIDLIST Pidl = nullptr;
  String DisplayName;
  String UpperPath;
  String UpperDisplayName;
};
// The rows for special folders 0 to 34, filled once.
const std::vector<TcxShellSpecialFolderInfoTableItem>& cxShellSpecialFolderTable();
// Fills the table again (tests that change the environment).
void cxShellRefillSpecialFolderTable();

// ---- Unit start ----------------------------------------------------------------------------------
// Binds the shell's entries, takes the placeholder icons and fills the table (once).
void cxShellCommonInitialize();
int cxShellClosedFolderIconIndex();
int cxShellOpenFolderIconIndex();
int cxShellFileIconIndex();

// ---- Items and producers -------------------------------------------------------------------------
class TcxCustomItemProducer;
class TcxShellItemsInfoGatherer;

class TcxShellItemInfo : public TObject {
  BX_CLASS(TcxShellItemInfo, TObject)
public:
  TcxShellItemInfo(IShellFolder* ParentFolder, LPCITEMIDLIST RelativePidl, LPCITEMIDLIST FolderPidl);
  ~TcxShellItemInfo() override;
  // Safe on both threads; runs once until ReplacePidl.
  void FetchInfo(IShellFolder* ParentFolder, LPCITEMIDLIST FolderPidl);
  // After a rename: the new relative list, with the name and absolute list that follow from it.
  void ReplacePidl(IShellFolder* ParentFolder, LPCITEMIDLIST FolderPidl, LPCITEMIDLIST NewRelativePidl);
  // The overlay: 1 link, 0 share, -1 none.
  int OverlayIndex() const { return IsLink ? 1 : IsShare ? 0 : -1; }
  bool Updated() const { return FState.load() == kUpdated; }
  bool Processing() const { return FState.load() == kProcessing; }
  void SetUpdated() { FState = kUpdated; }

  bool CanRename = false;
  std::unique_ptr<TStringList> Details;
  std::unique_ptr<TcxShellFolder> Folder;
  LPITEMIDLIST FullPidl = nullptr;
  bool HasSubfolder = false;
  int IconIndex = 0;
  bool Initialized = false;
  bool IsDropTarget = false;
  bool IsFilesystem = false;
  bool IsFolder = false;
  bool IsHidden = false;
  bool IsLink = false;
  bool IsRemovable = false;
  bool IsShare = false;
  String Name;
  int OpenIconIndex = 0;
  LPITEMIDLIST Pidl = nullptr;

private:
  void TakeBasicInfo(IShellFolder* ParentFolder, LPCITEMIDLIST RelativePidl);
  // Idle, fetching, fetched: a fetch starts only from idle, in one atomic step.
  static constexpr int kIdle = 0, kProcessing = 1, kUpdated = 2;
  std::atomic<int> FState{kIdle};
};

enum TcxDetailAlignment { daLeft, daRight, daCenter };
struct TcxDetailItem {
  String Text;
  int Width = 0;
  TcxDetailAlignment Alignment = daLeft;
  int ID = 0;
};

class TcxShellDetails : public TObject {
  BX_CLASS(TcxShellDetails, TObject)
public:
  void Fill(int WidthUnit, IShellFolder* Folder, bool IsFilesystemFolder);
  int Count() const { return int(FItems.size()); }
  const TcxDetailItem& Item(int Index) const { return FItems[size_t(Index)]; }
  void Clear() { FItems.clear(); }

private:
  std::vector<TcxDetailItem> FItems;
};

// The folder whose IDs the item sort compares, and the order (folders first, then CompareIDs).
int cxCompareShellItems(IShellFolder* Folder, TcxShellItemInfo* A, TcxShellItemInfo* B);
void cxSortShellItems(IShellFolder* Folder, std::vector<std::unique_ptr<TcxShellItemInfo>>& Items);

class TcxCustomItemProducer : public TObject {
  BX_CLASS(TcxCustomItemProducer, TObject)
public:
  explicit TcxCustomItemProducer(TWinControl* AOwner);
  ~TcxCustomItemProducer() override;

  virtual bool CanQueueAll() = 0;
  virtual bool AcceptItem(TcxShellFolder* Folder) { return true; }
  virtual DWORD GetEnumFlags() = 0;
  virtual TcxShellItemsInfoGatherer* GetGatherer() = 0;
  virtual bool GetShowInfoTips() = 0;
  virtual void ItemAdded(TcxShellItemInfo* Item) {}
  virtual void ItemInfoFetched(TcxShellItemInfo* Item) {}
  virtual void ProcessItems(IShellFolder* AFolder, LPCITEMIDLIST AFolderPidl, int PrefetchCount);
  virtual void FetchDetails(IShellFolder* AFolder, int WidthUnit);
  virtual void NotifyItemsPopulated(int Count);
  virtual void NotifyItemInfoReady(int ItemIndex, bool Priority) = 0;
  virtual void NotifyItemRemoved(int Index);
  virtual void NotifyItemAdded(int Index);

  void ClearItems();
  void QueueUnfetched();
  int IndexOfPidl(LPCITEMIDLIST RelativePidl);
  void RequestItemInfo(int Index, bool Priority);
  void CancelRequests();
  // The shell's tip of item Index into Buffer (at most MaxLength - 1 bytes and the terminator,
  // never a split character); the buffer stays as it was on any failure.
  void GetInfoTip(HWND Window, int Index, int MaxLength, char* Buffer);

  void BeginRead() { FItemsLock.BeginRead(); }
  bool TryBeginRead() { return FItemsLock.TryBeginRead(); }
  void EndRead() { FItemsLock.EndRead(); }
  void BeginWrite() { FItemsLock.BeginWrite(); }
  void EndWrite() { FItemsLock.EndWrite(); }

  TcxShellDetails* Details() const { return FDetails.get(); }
  LPCITEMIDLIST FolderPidl() const { return FFolderPidl; }
  void SetFolderPidl(LPITEMIDLIST Owned);
  std::vector<std::unique_ptr<TcxShellItemInfo>>& Items() { return FItems; }
  int ItemCount() const { return int(FItems.size()); }
  TcxShellItemInfo* Item(int Index) const { return FItems[size_t(Index)].get(); }
  TWinControl* Owner() const { return FOwner; }
  IShellFolder* ShellFolder() const { return FShellFolder.Get(); }
  void SetShellFolder(IShellFolder* Value) { FShellFolder = TComPtr<IShellFolder>(Value); }
  // The owner's window, or null while it has none.
  HWND OwnerWindow() const;
  // How the last listing of the folder went: S_OK, or the shell's failure when the folder could
  // not be listed (its items are then none).
  HRESULT EnumerationResult() const { return FEnumerationResult; }

protected:
  void EnumerateItems(int PrefetchCount);

private:
  std::unique_ptr<TcxShellDetails> FDetails;
  LPITEMIDLIST FFolderPidl = nullptr;
  std::vector<std::unique_ptr<TcxShellItemInfo>> FItems;
  TMultiReadExclusiveWriteSynchronizer FItemsLock;
  TWinControl* FOwner;
  TComPtr<IShellFolder> FShellFolder;
  HRESULT FEnumerationResult = S_OK;
};

// ---- The item-information thread ---------------------------------------------------------------------
class TcxShellItemsInfoGatherer : public TObject {
  BX_CLASS(TcxShellItemsInfoGatherer, TObject)
public:
  TcxShellItemsInfoGatherer();
  ~TcxShellItemsInfoGatherer() override;
  void RequestItemInfo(TcxCustomItemProducer* Producer, int ItemIndex, bool Priority);
  void CancelRequests(TcxCustomItemProducer* Producer);
  void Pause();
  void Resume();
  void StopThread();
  // Requests waiting (tests).
  int QueuedCount();
  int PauseCount() const { return FPauseCount; }

private:
  struct TRequest {
    int ItemIndex;
    TcxCustomItemProducer* Producer;
    std::atomic<bool> InProgress{false};
    bool Priority;
    bool Dropped = false;  // cancelled or moved to the front: skipped and freed by the worker
  };
  struct TRequestKey {
    TcxCustomItemProducer* Producer;
    int ItemIndex;
    bool operator==(const TRequestKey& O) const { return Producer == O.Producer && ItemIndex == O.ItemIndex; }
  };
  struct TRequestKeyHash {
    size_t operator()(const TRequestKey& K) const {
      return std::hash<const void*>()(K.Producer) ^ (std::hash<int>()(K.ItemIndex) * 0x9E3779B97F4A7C15ull);
    }
  };
  void ThreadProc();
  void ProcessBatch();
  // True when the record is done (processed or dropped); false: kept for the next batch.
  bool ProcessRequest(TRequest* Request);
  // Under FLock: the request leaves the index (it stays queued, marked, until the worker frees it).
  void Unindex(TRequest* Request);

  // The queue (front first) and, for the requests still wanted, where to find them by item and
  // by producer, so that asking, moving and cancelling cost no walk over the queue.
  std::recursive_mutex FLock;
  std::deque<TRequest*> FQueue;
  std::unordered_map<TRequestKey, TRequest*, TRequestKeyHash> FIndex;
  std::unordered_map<TcxCustomItemProducer*, std::unordered_set<TRequest*>> FByProducer;
  TEvent FPauseAck;
  std::unique_ptr<TThread> FThread;
  bool FCancelling = false;
  int FPauseCount = 0;
  TEvent FPauseEvent;
  TEvent FStopEvent;
  TEvent FWakeEvent{false, false};  // auto-reset: wakes the worker from its wait
};

// ---- Change notices -------------------------------------------------------------------------------
struct TcxShellChangeRegistration {
  ULONG NotifyId = 0;
  LPITEMIDLIST WatchedPidl = nullptr;
};
constexpr LONG cxShellNotifyEvents = 0x2B81F;
void RegisterShellChangeNotify(LPCITEMIDLIST List, HWND Window, UINT Message, TcxShellChangeRegistration& Record,
                               bool Recursive);
void UnregisterShellChangeNotify(TcxShellChangeRegistration& Record);

// ---- Context menus --------------------------------------------------------------------------------
// Shows the shell's context menu of Items (relative lists inside ParentFolder; the caller frees
// them) at the screen point and runs the chosen command; nothing happens when the folder offers
// no menu. Modal: the menu runs its own message loop.
void ShowShellContextMenu(HWND Window, IShellFolder* ParentFolder, const std::vector<LPCITEMIDLIST>& Items,
                          const TPoint& ScreenPoint);
// Called with the hidden window that owns a menu offering IContextMenu2, while it exists (tests).
void SetShellContextMenuWindowHook(std::function<void(HWND)> Hook);

// ---- Dragging items out ----------------------------------------------------------------------------
// The source of a drag out of a view: Esc cancels, the drag goes on while the left or right
// button is down and drops when both are up.
class TcxDropSource final : public TInterfacedObject<IDropSource> {
public:
  explicit TcxDropSource(TWinControl* AOwner) : FOwner(AOwner) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override;
  HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override;
  HRESULT GiveFeedback(DWORD Effect) override;
  TWinControl* Owner() const { return FOwner; }

private:
  TWinControl* FOwner;
};

// Drags Items (relative lists inside Folder; the caller frees them) with the allowed effects
// (DROPEFFECT_ bits) to the end of the drag: DoDragDrop's result, or the folder's failure when
// it gives no data object. Effect gets the effect of the drop (none when cancelled).
HRESULT cxShellDragItems(TWinControl* Owner, HWND Window, IShellFolder* Folder, const std::vector<LPCITEMIDLIST>& Items,
                         DWORD AllowedEffects, DWORD* Effect);

// ---- Drag and drop settings ------------------------------------------------------------------------
enum TcxDropEffect { deCopy, deMove, deLink };
BX_ENUM_NAMES(TcxDropEffect, "deCopy", "deMove", "deLink")
using TcxDropEffectSet = TSet<TcxDropEffect>;

class TcxDragDropSettings : public TPersistent {
  BX_CLASS(TcxDragDropSettings, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxDragDropSettings>& P);
  TcxDragDropSettings() = default;
  void Assign(TPersistent* Source) override;
  bool AllowDragObjects() const { return FAllowDragObjects; }
  void SetAllowDragObjects(bool Value);
  TcxDropEffect DefaultDropEffect() const { return FDefaultDropEffect; }
  void SetDefaultDropEffect(TcxDropEffect Value) { FDefaultDropEffect = Value; }
  TcxDropEffectSet DropEffect() const { return FDropEffect; }
  void SetDropEffect(TcxDropEffectSet Value) { FDropEffect = Value; }
  bool Scroll() const { return FScroll; }
  void SetScroll(bool Value) { FScroll = Value; }
  // DROPEFFECT_COPY 1, MOVE 2, LINK 4.
  DWORD DefaultDropEffectValue() const { return DWORD(1) << int(FDefaultDropEffect); }
  DWORD DropEffectValue() const;
  std::function<void(TObject*)> OnChange;

private:
  bool FAllowDragObjects = true;
  TcxDropEffect FDefaultDropEffect = deMove;
  TcxDropEffectSet FDropEffect{deCopy, deMove, deLink};
  bool FScroll = false;
};

// ---- Options of a view ---------------------------------------------------------------------------
class TcxShellOptions : public TPersistent {
  BX_CLASS(TcxShellOptions, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxShellOptions>& P);
  explicit TcxShellOptions(TWinControl* AOwner = nullptr) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  bool ContextMenus() const { return FContextMenus; }
  void SetContextMenus(bool Value) { FContextMenus = Value; }
  bool ShowFolders() const { return FShowFolders; }
  void SetShowFolders(bool Value);
  bool ShowNonFolders() const { return FShowNonFolders; }
  void SetShowNonFolders(bool Value);
  bool ShowHidden() const { return FShowHidden; }
  void SetShowHidden(bool Value);
  bool ShowToolTip() const { return FShowToolTip; }
  void SetShowToolTip(bool Value);
  bool TrackShellChanges() const { return FTrackShellChanges; }
  void SetTrackShellChanges(bool Value) { FTrackShellChanges = Value; }
  // SHCONTF flags of the three Show options.
  DWORD GetEnumFlags() const;
  TWinControl* Owner() const { return FOwner; }
  std::function<void(TObject*)> OnShowToolTipChanged;

private:
  void NotifyOwner();
  bool FContextMenus = true;
  TWinControl* FOwner;
  bool FShowFolders = true;
  bool FShowToolTip = true;
  bool FShowNonFolders = true;
  bool FShowHidden = false;
  bool FTrackShellChanges = true;
};

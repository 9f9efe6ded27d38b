#include "app/ovcstate.h"

#include <algorithm>
#include <cstdio>

#include "app/ovcstore.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

// ---- TOvcAbstractState ------------------------------------------------------------------------

TOvcAbstractState::TOvcAbstractState(TComponent* AOwner) : TOvcComponent(AOwner) {
  // The platform has no frames: forms are the only owners.
  if (!dynamic_cast<TCustomForm*>(AOwner)) throw EOvcException(GetOrphStr(SCOwnerMustBeForm));
}

TOvcAbstractState::~TOvcAbstractState() {
  *FAlive = false;
  if (TCustomForm* form = OwnerForm(); form && FHooked) {
    // The form outlives its components only while it is being destroyed; give it back its
    // own handlers all the same.
    form->OnCreate = FSaveOnCreate;
    form->OnCloseQuery = FSaveOnCloseQuery;
    form->OnDestroy = FSaveOnDestroy;
  }
  SetStorage(nullptr);
}

void TOvcAbstractState::PublishProperties(TPublisher<TOvcAbstractState>& P) {
  P.Property("Active", &TOvcAbstractState::Active, &TOvcAbstractState::SetActive).Default(true);
  P.Property("Section", &TOvcAbstractState::FSection, &TOvcAbstractState::SetSection);
  P.Property("Storage", &TOvcAbstractState::Storage, &TOvcAbstractState::SetStorage);
  P.Property("OnRestoreState", &TOvcAbstractState::OnRestoreState, &TOvcAbstractState::OnRestoreState);
  P.Property("OnSaveState", &TOvcAbstractState::OnSaveState, &TOvcAbstractState::OnSaveState);
}

TCustomForm* TOvcAbstractState::OwnerForm() const { return dynamic_cast<TCustomForm*>(Owner()); }

void TOvcAbstractState::SetStorage(TOvcAbstractStore* Value) {
  if (Value == FStorage) return;
  if (FStorage) FStorage->RemoveFreeNotification(this);
  FStorage = Value;
  if (FStorage) FStorage->FreeNotification(this);
}

void TOvcAbstractState::Notification(TComponent* AComponent, TOperation Operation) {
  TOvcComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FStorage) {
    FStorage = nullptr;
    FActive = false;
  }
}

String TOvcAbstractState::Section() const {
  if (!FSection.empty()) return FSection;
  return Owner() ? String(Owner()->ClassName()) : String();
}

void TOvcAbstractState::Loaded() {
  TOvcComponent::Loaded();
  if (!ComponentState().Contains(csDesigning)) HookForm();
}

void TOvcAbstractState::HookForm() {
  TCustomForm* form = OwnerForm();
  if (!form || FHooked) return;
  FSaveOnCreate = form->OnCreate;
  FSaveOnCloseQuery = form->OnCloseQuery;
  FSaveOnDestroy = form->OnDestroy;
  form->OnCreate = TNotifyEvent(this, &TOvcAbstractState::NewOnCreate);
  form->OnCloseQuery = TCloseQueryEvent(this, &TOvcAbstractState::NewOnCloseQuery);
  form->OnDestroy = TNotifyEvent(this, &TOvcAbstractState::NewOnDestroy);
  FHooked = true;
}

void TOvcAbstractState::NewOnCreate(TObject* Sender) {
  std::weak_ptr<bool> alive = FAlive;
  FSaveOnCreate(Sender);
  if (alive.expired()) return;
  if (!FActive) return;
  FSaved = false;
  try {
    RestoreState();
  } catch (...) {
    // The form is still made; the user sees why its place was not restored.
    Application().HandleException(this);
    if (alive.expired()) return;
  }
  FRestored = true;
  DoRestoreState();
}

void TOvcAbstractState::SaveNow() {
  std::weak_ptr<bool> alive = FAlive;
  try {
    SaveState();
  } catch (...) {
    // The form still closes.
    Application().HandleException(this);
    if (alive.expired()) return;
  }
  DoSaveState();
  if (alive.expired()) return;
  FSaved = true;
}

void TOvcAbstractState::NewOnCloseQuery(TObject* Sender, bool& CanClose) {
  std::weak_ptr<bool> alive = FAlive;
  FSaveOnCloseQuery(Sender, CanClose);
  if (alive.expired() || !CanClose || !FActive) return;
  TCustomForm* form = OwnerForm();
  if (form && form->HandleAllocated() && FRestored) SaveNow();
}

void TOvcAbstractState::NewOnDestroy(TObject* Sender) {
  std::weak_ptr<bool> alive = FAlive;
  TCustomForm* form = OwnerForm();
  if (FActive && !FSaved && FRestored && form && form->HandleAllocated()) SaveNow();
  if (alive.expired()) return;
  FSaveOnDestroy(Sender);
}

void OvcRegisterClasses() {
  static const bool Registered = [] {
    RegisterClass(TOvcFormState::StaticClass());
    RegisterClass(TOvcIniFileStore::StaticClass());
    return true;
  }();
  (void)Registered;
}

// ---- TOvcFormState ----------------------------------------------------------------------------

TOvcFormState::TOvcFormState(TComponent* AOwner) : TOvcAbstractState(AOwner) {}

void TOvcFormState::PublishProperties(TPublisher<TOvcFormState>& P) {
  P.Property("Options", &TOvcFormState::Options, &TOvcFormState::SetOptions)
      .Default(TOvcFormStateOptions{fsState, fsPosition}.Bits());
}

namespace {

// The number in the word, or the default when the word is no number.
int OvcWordToInt(const String& Word, int Default) {
  if (Word.empty()) return Default;
  try {
    size_t used = 0;
    int value = std::stoi(Word, &used);
    return used == Word.size() ? value : Default;
  } catch (const std::exception&) {
    return Default;
  }
}

// Colours are stored as the original platform stored them: a system colour as $80000000 plus
// its index, so that files of either platform read the same.
int OvcColorToStored(TColor Color) {
  const auto bits = uint32_t(Color);
  if ((bits & 0xFF000000u) == uint32_t(clSystemColor)) return int(0x80000000u | (bits & 0xFFu));
  return int(Color);
}

TColor OvcStoredToColor(int Value) {
  const auto bits = uint32_t(Value);
  if ((bits & 0xFF000000u) == 0x80000000u) return TColor(uint32_t(clSystemColor) | (bits & 0xFFu));
  return TColor(Value);
}

// The stored rectangle as it fits the screen of today: no larger than the work area of the
// monitor nearest to it (a size stored on a larger desktop, or a damaged one, would make a
// window no bitmap can hold), no smaller than the form's smallest size, and lying on that work
// area. The size must be positive.
RECT OvcFitOnWorkArea(TCustomForm* Form, Int64 Left, Int64 Top, Int64 Width, Int64 Height) {
  // Far beyond any monitor, a coordinate tells nothing more (and must not overflow below).
  constexpr Int64 kFar = Int64(1) << 24;
  Left = std::clamp(Left, -kFar, kFar);
  Top = std::clamp(Top, -kFar, kFar);
  Width = std::min(Width, kFar);
  Height = std::min(Height, kFar);
  const RECT probe{int(Left), int(Top), int(Left + Width), int(Top + Height)};
  MONITORINFO info;
  if (!GetMonitorInfo(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &info)) return probe;
  const RECT& work = info.rcWork;
  Width = std::min<Int64>(Width, work.right - work.left);
  Height = std::min<Int64>(Height, work.bottom - work.top);
  if (const int maxWidth = Form->Constraints()->MaxWidth(); maxWidth > 0) Width = std::min<Int64>(Width, maxWidth);
  if (const int maxHeight = Form->Constraints()->MaxHeight(); maxHeight > 0) Height = std::min<Int64>(Height, maxHeight);
  Width = std::max<Int64>({Width, GetSystemMetrics(SM_CXMINTRACK), Form->Constraints()->MinWidth()});
  Height = std::max<Int64>({Height, GetSystemMetrics(SM_CYMINTRACK), Form->Constraints()->MinHeight()});
  Left = std::max<Int64>(work.left, std::min<Int64>(Left, work.right - Width));
  Top = std::max<Int64>(work.top, std::min<Int64>(Top, work.bottom - Height));
  return RECT{int(Left), int(Top), int(Left + Width), int(Top + Height)};
}

}  // namespace

void TOvcFormState::RestoreState() {
  TOvcAbstractStore* store = Storage();
  TCustomForm* form = OwnerForm();
  if (!store || !form) return;
  store->Open();
  try {
    RestoreForm(form);
    if (FOptions.Contains(fsActiveControl)) {
      String name = store->ReadString(Section(), "ActiveControl", "");
      if (auto* control = dynamic_cast<TWinControl*>(form->FindComponent(name)); control && control->CanFocus())
        form->SetActiveControl(control);
    }
  } catch (...) {
    store->Close();
    throw;
  }
  store->Close();
}

void TOvcFormState::RestoreForm(TCustomForm* Form) {
  TOvcAbstractStore* store = Storage();
  const String section = Section();
  if (FOptions.Contains(fsState) || FOptions.Contains(fsPosition)) {
    // A placement saved at another resolution does not fit this one.
    if (store->ReadInteger(section, "PixelsPerInch", Form->PixelsPerInch()) != Form->PixelsPerInch()) return;
    WINDOWPLACEMENT placement;
    GetWindowPlacement(Form->Handle(), &placement);
    placement.showCmd = 0;
    if (FOptions.Contains(fsPosition)) {
      placement.flags = UINT(store->ReadInteger(section, "Flags", int(placement.flags)));
      String pos = store->ReadString(section, "NormalPos", "");
      if (pos.empty()) return;
      const String delims = " ,";
      if (FOptions.Contains(fsNoSize)) {
        Form->SetPosition(poDesigned);
        // Only the place, kept on the work area.
        const RECT fitted = OvcFitOnWorkArea(Form, OvcWordToInt(ExtractWord(1, pos, delims), Form->Left()),
                                             OvcWordToInt(ExtractWord(2, pos, delims), Form->Top()), Form->Width(),
                                             Form->Height());
        Form->SetLeft(fitted.left);
        Form->SetTop(fitted.top);
      } else {
        int left = OvcWordToInt(ExtractWord(1, pos, delims), Form->Left());
        int top = OvcWordToInt(ExtractWord(2, pos, delims), Form->Top());
        int right = OvcWordToInt(ExtractWord(3, pos, delims), Form->Left() + Form->Width());
        int bottom = OvcWordToInt(ExtractWord(4, pos, delims), Form->Top() + Form->Height());
        if (Form->BorderStyle() != bsSizeable && Form->BorderStyle() != bsSizeToolWin) {
          // Only the place of a fixed-size form is restored.
          right = left + Form->Width();
          bottom = top + Form->Height();
        }
        // A rectangle without a positive size restores no position: the form keeps its own
        // placement (centred, designed), and the state is still restored.
        const Int64 width = Int64(right) - left, height = Int64(bottom) - top;
        if (width > 0 && height > 0) {
          Form->SetPosition(poDesigned);
          placement.rcNormalPosition = OvcFitOnWorkArea(Form, left, top, width, height);
          SetWindowPlacement(Form->Handle(), &placement);
        }
      }
    }
    if (FOptions.Contains(fsState)) {
      switch (store->ReadInteger(section, "ShowCmd", 0)) {
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
          if (Form == Application().MainForm()) {
            PostMessage(Application().Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return;
          }
          Form->SetWindowState(wsMinimized);
          break;
        case SW_SHOWMAXIMIZED: Form->SetWindowState(wsMaximized); break;
        default: Form->SetWindowState(wsNormal); break;
      }
    }
  }
  if (FOptions.Contains(fsDefaultMonitor)) {
    String text = store->ReadString(section, "DefaultMonitor", "");
    int value = OvcWordToInt(text, -1);
    if (value >= int(dmDesktop) && value <= int(dmActiveForm)) Form->SetDefaultMonitor(TDefaultMonitor(value));
  }
  if (FOptions.Contains(fsColor))
    Form->SetColor(OvcStoredToColor(store->ReadInteger(section, "Color", OvcColorToStored(Form->Color()))));
  Form->Invalidate();
}

void TOvcFormState::SaveState() {
  TOvcAbstractStore* store = Storage();
  TCustomForm* form = OwnerForm();
  if (!store || !form) return;
  store->Open();
  try {
    const String section = Section();
    WINDOWPLACEMENT placement;
    GetWindowPlacement(form->Handle(), &placement);
    UINT flags = placement.flags;
    if (form->FormStyle() == fsMDIChild && form->WindowState() == wsMinimized) flags |= WPF_SETMINPOSITION;
    UINT showCmd = placement.showCmd;
    if (form == Application().MainForm() && Application().Minimized()) showCmd = SW_SHOWMINIMIZED;
    const RECT& r = placement.rcNormalPosition;
    char pos[64];
    std::snprintf(pos, sizeof pos, "%d,%d,%d,%d", int(r.left), int(r.top), int(r.right), int(r.bottom));
    store->WriteInteger(section, "Flags", int(flags));
    store->WriteInteger(section, "ShowCmd", int(showCmd));
    store->WriteString(section, "NormalPos", pos);
    store->WriteInteger(section, "PixelsPerInch", form->PixelsPerInch());
    if (FOptions.Contains(fsDefaultMonitor)) store->WriteInteger(section, "DefaultMonitor", int(form->DefaultMonitor()));
    store->WriteInteger(section, "Color", OvcColorToStored(form->Color()));
    if (FOptions.Contains(fsActiveControl)) {
      TWinControl* active = form->ActiveControl();
      store->WriteString(section, "ActiveControl", active ? active->Name() : String());
    }
  } catch (...) {
    store->Close();
    throw;
  }
  store->Close();
}

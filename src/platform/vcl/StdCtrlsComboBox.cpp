// The combo box of the class library over the native "ComboBox" class.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/StdCtrls.h"

namespace {
// A window ID for combo boxes, so that a parent finds the sender of WM_DRAWITEM / WM_MEASUREITEM.
int NextComboId() {
  static int id = 0x2000;
  if (++id > 0x3FFF) id = 0x2001;
  return id;
}
}  // namespace

// The items of a combo box: the native list while the window exists, a kept list before.
class TComboBoxStrings : public TStrings {
public:
  explicit TComboBoxStrings(TCustomComboBox* Combo) : FCombo(Combo) {}
  HWND Wnd() const { return FCombo->FHandle; }
  TStringList& Saved() const { return static_cast<TStringList&>(*FCombo->FSaveItems); }
  Integer Count() const override { return Wnd() ? Integer(SendMessage(Wnd(), CB_GETCOUNT, 0, 0)) : Saved().Count(); }
  void Check(Integer Index, bool Insert = false) const {
    if (Index < 0 || Index > Count() - (Insert ? 0 : 1)) Error("List index out of bounds (%d)", Index);
  }
  String Get(Integer Index) const override {
    Check(Index);
    if (!Wnd()) return Saved().Get(Index);
    const LRESULT n = SendMessage(Wnd(), CB_GETLBTEXTLEN, WPARAM(Index), 0);
    if (n <= 0) return String();
    String s(size_t(n) + 4, '\0');
    const LRESULT got = SendMessage(Wnd(), CB_GETLBTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(size_t(std::clamp<LRESULT>(got, 0, n)));
    return s;
  }
  TObject* GetObject(Integer Index) const override {
    Check(Index);
    if (!Wnd()) return Saved().GetObject(Index);
    return reinterpret_cast<TObject*>(SendMessage(Wnd(), CB_GETITEMDATA, WPARAM(Index), 0));
  }
  void PutObject(Integer Index, TObject* AObject) override {
    Check(Index);
    if (!Wnd()) Saved().PutObject(Index, AObject);
    else SendMessage(Wnd(), CB_SETITEMDATA, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
  }
  void Put(Integer Index, const String& S) override {
    Check(Index);
    TObject* obj = GetObject(Index);
    const bool chosen = FCombo->ItemIndex() == Index;
    Delete(Index);
    InsertObject(Index, S, obj);
    if (chosen && !FCombo->Sorted()) FCombo->SetItemIndex(Index);
  }
  Integer AddObject(const String& S, TObject* AObject) override {
    if (!Wnd()) return Saved().AddObject(S, AObject);
    const LRESULT i = SendMessage(Wnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (i < 0) throw EOutOfMemory("Not enough storage for the combo box");
    SendMessage(Wnd(), CB_SETITEMDATA, WPARAM(i), reinterpret_cast<LPARAM>(AObject));
    return Integer(i);
  }
  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  void InsertObject(Integer Index, const String& S, TObject* AObject) override {
    Check(Index, true);
    if (FCombo->Sorted()) {
      AddObject(S, AObject);
      return;
    }
    if (!Wnd()) {
      Saved().InsertObject(Index, S, AObject);
      return;
    }
    const LRESULT i = SendMessage(Wnd(), CB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str()));
    if (i < 0) throw EOutOfMemory("Not enough storage for the combo box");
    SendMessage(Wnd(), CB_SETITEMDATA, WPARAM(i), reinterpret_cast<LPARAM>(AObject));
  }
  void Insert(Integer Index, const String& S) override { InsertObject(Index, S, nullptr); }
  void Delete(Integer Index) override {
    Check(Index);
    if (!Wnd()) Saved().Delete(Index);
    else SendMessage(Wnd(), CB_DELETESTRING, WPARAM(Index), 0);
  }
  void Clear() override {
    if (!Wnd()) {
      Saved().Clear();
      FCombo->FSaveItemIndex = -1;
    } else {
      SendMessage(Wnd(), CB_RESETCONTENT, 0, 0);
    }
  }
  Integer IndexOf(const String& S) const override {
    if (!Wnd()) return Saved().IndexOf(S);
    const LRESULT i = SendMessage(Wnd(), CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str()));
    return i < 0 ? -1 : Integer(i);
  }

protected:
  void SetUpdateState(bool Updating) override {
    if (!Wnd()) return;
    SendMessage(Wnd(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    if (!Updating) InvalidateRect(Wnd(), nullptr, TRUE);
  }

private:
  TCustomComboBox* FCombo;
};

void TCustomComboBox::PublishProperties(TPublisher<TCustomComboBox>& P) {
  P.Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown);
  P.Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Default(16);
  P.Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
  P.Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
  P.Property("Items", [](const TCustomComboBox& c) { return c.Items(); },
             [](TCustomComboBox& c, TStrings* v) { c.SetItems(v); });
  P.Property("ItemIndex", [](const TCustomComboBox& c) { return const_cast<TCustomComboBox&>(c).ItemIndex(); },
             [](TCustomComboBox& c, int v) { c.SetItemIndex(v); })
      .Default(-1);
  P.Property("OnChange", [](const TCustomComboBox& c) { return c.OnChange; },
             [](TCustomComboBox& c, TNotifyEvent v) { c.OnChange = v; });
  P.Property("OnSelect", [](const TCustomComboBox& c) { return c.OnSelect; },
             [](TCustomComboBox& c, TNotifyEvent v) { c.OnSelect = v; });
  P.Property("OnDropDown", [](const TCustomComboBox& c) { return c.OnDropDown; },
             [](TCustomComboBox& c, TNotifyEvent v) { c.OnDropDown = v; });
  P.Property("OnCloseUp", [](const TCustomComboBox& c) { return c.OnCloseUp; },
             [](TCustomComboBox& c, TNotifyEvent v) { c.OnCloseUp = v; });
  P.Property("OnDrawItem", [](const TCustomComboBox& c) { return c.OnDrawItem; },
             [](TCustomComboBox& c, TDrawItemEvent v) { c.OnDrawItem = v; });
  P.Property("OnMeasureItem", [](const TCustomComboBox& c) { return c.OnMeasureItem; },
             [](TCustomComboBox& c, TMeasureItemEvent v) { c.OnMeasureItem = v; });
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)),
      FSaveItems(std::make_unique<TStringList>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  FWidth = 145;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
}

TCustomComboBox::~TCustomComboBox() { FCanvas->FreeHandle(); }

void TCustomComboBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  CreateSubClass(P, WC_COMBOBOX);
  P.Style |= CBS_AUTOHSCROLL;
  switch (FStyle) {
    case csDropDown: P.Style |= CBS_DROPDOWN; break;
    case csSimple: P.Style |= CBS_SIMPLE; break;
    case csDropDownList: P.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: P.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS; break;
    case csOwnerDrawVariable: P.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS; break;
  }
  if (FSorted) P.Style |= CBS_SORT;
}

void TCustomComboBox::CreateWnd() {
  // The text typed before the window existed goes into its edit.
  const String text = FText;
  TWinControl::CreateWnd();
  SetWindowLongPtr(FHandle, GWLP_ID, NextComboId());
  SendMessage(FHandle, CB_SETMINVISIBLE, WPARAM(FDropDownCount), 0);
  if (IsOwnerDraw()) {
    SendMessage(FHandle, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(FItemHeight));
    if (FStyle == csOwnerDrawFixed) SendMessage(FHandle, CB_SETITEMHEIGHT, 0, LPARAM(FItemHeight));
  }
  std::unique_ptr<TStrings> kept = std::move(FSaveItems);
  FSaveItems = std::make_unique<TStringList>();
  // The chosen item stays chosen wherever a sorted list puts it.
  LRESULT chosen = -1;
  for (Integer i = 0; i < kept->Count(); ++i) {
    const LRESULT at = SendMessage(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kept->Get(i).c_str()));
    if (at < 0) continue;
    SendMessage(FHandle, CB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(kept->GetObject(i)));
    if (chosen >= at) ++chosen;
    if (i == FSaveItemIndex) chosen = at;
  }
  if (chosen >= 0) SendMessage(FHandle, CB_SETCURSEL, WPARAM(chosen), 0);
  else if (FStyle == csDropDown || FStyle == csSimple) SetWindowText(FHandle, text.c_str());
}

void TCustomComboBox::DestroyWnd() {
  if (FHandle) {
    auto kept = std::make_unique<TStringList>();
    const int n = int(SendMessage(FHandle, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) kept->AddObject(FItems->Get(i), FItems->GetObject(i));
    FSaveItemIndex = int(SendMessage(FHandle, CB_GETCURSEL, 0, 0));
    FText = GetWindowTextString(FHandle);
    FSaveItems = std::move(kept);
  }
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomComboBox::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(*Value);
  else FItems->Clear();
}

void TCustomComboBox::Clear() {
  FItems->Clear();
  SetText(String());
}

int TCustomComboBox::ItemIndex() {
  if (FHandle) return int(SendMessage(FHandle, CB_GETCURSEL, 0, 0));
  return FSaveItemIndex;
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  if (!FHandle) {
    FSaveItemIndex = Value;
    if (Value >= 0) FText = FItems->Get(Value);
    return;
  }
  SendMessage(FHandle, CB_SETCURSEL, WPARAM(Value), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  RecreateWnd();
}

void TCustomComboBox::SetItemHeight(int Value) {
  if (Value <= 0) return;
  FItemHeight = Value;
  if (FHandle && IsOwnerDraw()) {
    SendMessage(FHandle, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(Value));
    if (FStyle == csOwnerDrawFixed) SendMessage(FHandle, CB_SETITEMHEIGHT, 0, LPARAM(Value));
  }
}

void TCustomComboBox::SetDropDownCount(int Value) {
  FDropDownCount = std::max(1, Value);
  if (FHandle) SendMessage(FHandle, CB_SETMINVISIBLE, WPARAM(FDropDownCount), 0);
}

void TCustomComboBox::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  RecreateWnd();
}

bool TCustomComboBox::DroppedDown() { return FHandle && SendMessage(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomComboBox::SetDroppedDown(bool Value) {
  HandleNeeded();
  SendMessage(FHandle, CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

String TCustomComboBox::GetText() const { return FHandle ? GetWindowTextString(FHandle) : FText; }

void TCustomComboBox::SetText(const String& Value) {
  if (FStyle == csDropDown || FStyle == csSimple) {
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value.c_str());
  } else {
    // A list style shows only its items: the text chooses one, or none.
    SetItemIndex(FItems->IndexOf(Value));
    FText = ItemIndex() >= 0 ? Value : String();
  }
  Perform(CM_TEXTCHANGED);
}

void TCustomComboBox::Change() { OnChange(this); }

void TCustomComboBox::Select() {
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  if (Index >= 0 && Index < FItems->Count()) FCanvas->TextOut(Rect.left + 2, Rect.top, FItems->Get(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::Dispatch(TMessage& M) {
  if (bx_vcl::RouteToNative(*this, WC_COMBOBOX, M)) return;
  switch (M.Msg) {
    case CN_COMMAND: {
      TComponentWatch self(this);
      switch (HIWORD(M.WParam)) {
        case CBN_SELCHANGE:
          FText = GetWindowTextString(FHandle);
          Click();
          if (self) Select();
          break;
        case CBN_EDITCHANGE:
          FText = GetWindowTextString(FHandle);
          Change();
          break;
        case CBN_DROPDOWN: OnDropDown(this); break;
        case CBN_CLOSEUP: OnCloseUp(this); break;
        default: break;
      }
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
      if (!dis) return;
      const TOwnerDrawState state = OwnerDrawStateOf(dis->itemState);
      {
        bx_vcl::TOwnerDrawCanvas canvas(*FCanvas, *this, dis->hDC, state.Contains(odSelected));
        // The field without a choice is only filled.
        if (int(dis->itemID) >= 0) DrawItem(int(dis->itemID), dis->rcItem, state);
        else FCanvas->FillRect(dis->rcItem);
      }
      M.Result = 1;
      return;
    }
    case CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
      if (!mis) return;
      int h = FItemHeight;
      if (FStyle == csOwnerDrawVariable && int(mis->itemID) >= 0) MeasureItem(int(mis->itemID), h);
      mis->itemHeight = UINT(std::max(1, h));
      M.Result = 1;
      return;
    }
    default: break;
  }
  TWinControl::Dispatch(M);
}

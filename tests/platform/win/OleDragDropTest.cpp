// Drag and drop inside the process: registration, the calls a target gets while the cursor
// enters, moves, leaves and drops, the effects the source allows, Esc and a drop nobody takes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WinTestUtil.h"
#include "platform/win/Ole2.h"
#include "platform/win/Screen.h"

namespace {

class TTextData final : public TInterfacedObject<IDataObject> {
public:
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDataObject) return E_NOINTERFACE;
    *Object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetData(const std::string& Format, std::string& Bytes) override {
    if (Format != "text") return DV_E_FORMATETC;
    Bytes = "dragged";
    return S_OK;
  }
  HRESULT QueryGetData(const std::string& Format) override { return Format == "text" ? S_OK : DV_E_FORMATETC; }
};

// Drops when no mouse button is down any more, cancels on Esc.
class TSource final : public TInterfacedObject<IDropSource> {
public:
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDropSource) return E_NOINTERFACE;
    *Object = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT QueryContinueDrag(BOOL Escape, DWORD Keys) override {
    if (Escape) return DRAGDROP_S_CANCEL;
    return (Keys & (MK_LBUTTON | MK_RBUTTON)) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Records its calls and answers Answer (copy by default, move with Ctrl).
class TTarget final : public TInterfacedObject<IDropTarget> {
public:
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDropTarget) return E_NOINTERFACE;
    *Object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT DragEnter(IDataObject* Data, DWORD Keys, POINTL, DWORD* Effect) override {
    Calls.push_back("enter");
    std::string Bytes;
    if (Data) Data->GetData("text", Bytes);
    Text = Bytes;
    *Effect = Answer(Keys, *Effect);
    return S_OK;
  }
  HRESULT DragOver(DWORD Keys, POINTL, DWORD* Effect) override {
    if (Calls.empty() || Calls.back() != "over") Calls.push_back("over");
    *Effect = Answer(Keys, *Effect);
    return S_OK;
  }
  HRESULT DragLeave() override {
    Calls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD Keys, POINTL, DWORD* Effect) override {
    Calls.push_back("drop");
    *Effect = Answer(Keys, *Effect);
    return S_OK;
  }
  DWORD Answer(DWORD Keys, DWORD Allowed) const {
    if (Refuse) return DROPEFFECT_NONE;
    return ((Keys & MK_CONTROL) ? DROPEFFECT_MOVE : DROPEFFECT_COPY) & Allowed;
  }
  std::vector<std::string> Calls;
  std::string Text;
  bool Refuse = false;
};

class OleDragDropTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    FTop = MakeTop(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    FLeft = MakeChild(FTop, 0, 0, 200, 300);
    FRight = MakeChild(FTop, 200, 0, 200, 300);
    FInner = MakeChild(FRight, 20, 20, 100, 100);  // not registered itself
    FData = TComPtr<TTextData>(new TTextData);
    FSource = TComPtr<TSource>(new TSource);
    FTarget = TComPtr<TTarget>(new TTarget);
  }
  void TearDown() override {
    RevokeDragDrop(FRight);
    WinTest::TearDown();
  }
  // Presses the left button at the start, then the queued moves and the release run the drag.
  HRESULT Drag(const std::vector<POINT>& AMoves, bool ARelease, DWORD AAllowed, DWORD& AEffect) {
    InjectMouseMove(50, 50);
    InjectMouseButton(0, true);
    Pump();
    for (const POINT& p : AMoves) InjectMouseMove(p.x, p.y);
    if (ARelease) InjectMouseButton(0, false);
    return DoDragDrop(FData.Get(), FSource.Get(), AAllowed, &AEffect);
  }
  HWND FTop = nullptr, FLeft = nullptr, FRight = nullptr, FInner = nullptr;
  TComPtr<TTextData> FData;
  TComPtr<TSource> FSource;
  TComPtr<TTarget> FTarget;
};

TEST_F(OleDragDropTest, RegistrationHoldsOneTargetPerWindow) {
  EXPECT_EQ(RegisterDragDrop(FRight, FTarget.Get()), S_OK);
  EXPECT_EQ(RegisterDragDrop(FRight, FTarget.Get()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RegisterDragDrop(nullptr, FTarget.Get()), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(FLeft, nullptr), E_INVALIDARG);
  EXPECT_EQ(RevokeDragDrop(FRight), S_OK);
  EXPECT_EQ(RevokeDragDrop(FRight), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(OleDragDropTest, TheTargetIsEnteredMovedOverAndDroppedOn) {
  ASSERT_EQ(RegisterDragDrop(FRight, FTarget.Get()), S_OK);
  DWORD effect = 99;
  // Over the inner child the registered parent is the target.
  EXPECT_EQ(Drag({{100, 100}, {250, 60}, {260, 70}, {300, 200}}, true, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(FTarget->Calls, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_EQ(FTarget->Text, "dragged");
  EXPECT_FALSE(IsDragDropRunning());
  EXPECT_EQ(GetCapture(), nullptr);
  // In and out again: the target is left. Queued moves would be merged into the last one, so
  // each comes when the drag waits for input.
  FTarget->Calls.clear();
  InjectMouseMove(50, 50);
  InjectMouseButton(0, true);
  Pump();
  std::vector<std::function<void()>> steps = {[] { InjectMouseMove(250, 60); }, [] { InjectMouseMove(100, 60); },
                                              [] { InjectMouseButton(0, false); }};
  size_t next = 0;
  SetIdleHandler([&] {
    if (next < steps.size()) steps[next++]();
  });
  EXPECT_EQ(DoDragDrop(FData.Get(), FSource.Get(), DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
  SetIdleHandler(nullptr);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(FTarget->Calls, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(OleDragDropTest, EffectsKeysEscapeAndRefusals) {
  ASSERT_EQ(RegisterDragDrop(FRight, FTarget.Get()), S_OK);
  DWORD effect = 0;
  // Ctrl asks the target for a move; the source must allow it.
  InjectKey(VK_CONTROL, true);
  EXPECT_EQ(Drag({{250, 60}}, true, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  FTarget->Calls.clear();
  EXPECT_EQ(Drag({{250, 60}}, true, DROPEFFECT_COPY, effect), DRAGDROP_S_CANCEL);  // move not allowed
  EXPECT_EQ(FTarget->Calls, (std::vector<std::string>{"enter", "over", "leave"}));
  InjectKey(VK_CONTROL, false);
  Pump();
  // Esc cancels: the target is left, nothing dropped.
  FTarget->Calls.clear();
  InjectMouseMove(50, 50);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(250, 60);
  InjectKeyPress(VK_ESCAPE);
  EXPECT_EQ(DoDragDrop(FData.Get(), FSource.Get(), DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(FTarget->Calls, (std::vector<std::string>{"enter", "over", "leave"}));
  InjectMouseButton(0, false);
  Pump();
  // A target that takes nothing gets no drop.
  FTarget->Calls.clear();
  FTarget->Refuse = true;
  EXPECT_EQ(Drag({{250, 60}, {260, 60}}, true, DROPEFFECT_COPY, effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(FTarget->Calls, (std::vector<std::string>{"enter", "over", "leave"}));
  // Bad arguments.
  EXPECT_EQ(DoDragDrop(nullptr, FSource.Get(), DROPEFFECT_COPY, &effect), E_INVALIDARG);
}

}  // namespace

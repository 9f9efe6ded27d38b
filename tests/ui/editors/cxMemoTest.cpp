// The memo: lines added through the inner memo and its edit value, replacements with their line
// breaks, cells showing the first line, MaxLength on insertion, sizing by VisibleLineCount, the
// scroll bars recreating the windows, and Enter, Ctrl+Enter and Ctrl+A.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxMemo.h"

using namespace texttest;

namespace {

class MemoTest : public TextEditTest {
protected:
  TcxMemo* MakeMemo(int AX = 20, int AY = 20) {
    auto* M = MakeTextEdit<TcxMemo>(AX, AY);
    M->SetBounds(AX, AY, 185, 89);
    Pump();
    return M;
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Pump();
  }
};

TEST_F(MemoTest, DefaultsAndSettings) {
  TcxMemo* M = MakeMemo();
  TcxMemoProperties* P = M->Properties();
  EXPECT_FALSE(P->AutoSelect());
  EXPECT_TRUE(P->WantReturns());
  EXPECT_TRUE(P->WordWrap());
  EXPECT_FALSE(P->WantTabs());
  EXPECT_EQ(P->ScrollBars(), ssNone);
  EXPECT_EQ(P->GetAlignment()->Vert(), taTopJustify);
  P->SetVisibleLineCount(-3);
  EXPECT_EQ(P->VisibleLineCount(), 0);
  P->SetWantTabs(true);
  EXPECT_TRUE(P->IsTabKeyHandled());
  TcxMemo Fresh(nullptr);
  EXPECT_EQ(Fresh.Width(), 185);
  EXPECT_EQ(Fresh.Height(), 89);
}

// Lines added one by one: each is a change, and the value is the whole text when read.
TEST_F(MemoTest, LinesAddedAreTheValue) {
  TcxMemo* M = MakeMemo();
  Events.clear();
  for (const char* Line : {"first", "second", "third"}) M->Lines()->Add(Line);
  EXPECT_EQ(M->Lines()->Count(), 3);
  EXPECT_EQ(M->Lines()->Get(1), "second");
  EXPECT_EQ(VarToStr(M->EditValue()), "first\r\nsecond\r\nthird");
  EXPECT_GE(std::count(Events.begin(), Events.end(), "change"), 3);
  M->SetEditValue(Variant("one\r\ntwo"));
  EXPECT_EQ(M->Lines()->Count(), 2);
  EXPECT_EQ(M->Text(), "one\r\ntwo");
}

TEST_F(MemoTest, ReplacementNormalisesLineBreaks) {
  TcxMemo* M = MakeMemo();
  TcxCustomInnerMemo* Inner = M->InnerMemo();
  SendMessage(Inner->Handle(), EM_REPLACESEL, 0, LPARAM("A\n\rB"));
  EXPECT_EQ(M->Text(), "A\r\n\r\nB");
  EXPECT_EQ(VarToStr(M->EditValue()), "A\r\n\r\nB");
  // A pair at the very end of a long text too.
  M->SetEditValue(Variant(""));
  const String Long = String(300, 'x') + "\n\r";
  SendMessage(Inner->Handle(), EM_REPLACESEL, 0, LPARAM(Long.c_str()));
  EXPECT_EQ(M->Text(), String(300, 'x') + "\r\n\r\n");
}

TEST_F(MemoTest, CellsShowTheFirstLine) {
  TcxMemoProperties P(nullptr);
  String Text;
  P.GetValueDisplayText(Variant("line one\r\nline two"), Text);
  EXPECT_EQ(Text, "line one");
  P.GetValueDisplayText(Variant(String(300, 'y')), Text);
  EXPECT_EQ(Text, String(250, 'y'));
  // Characters, not bytes.
  String Wide;
  for (int I = 0; I < 300; ++I) Wide += "\xC3\xA9";
  P.GetValueDisplayText(Variant(Wide), Text);
  EXPECT_EQ(Utf8Length(Text), 250u);
}

TEST_F(MemoTest, MaxLengthCutsUserInsertion) {
  TcxMemo* M = MakeMemo();
  M->Properties()->SetMaxLength(5);
  M->SetEditValue(Variant("abc"));
  Focus(M);
  M->SetSelection(3, 0);
  M->SetUserAction(true);
  M->ReplaceSelection("defg");
  M->SetUserAction(false);
  EXPECT_EQ(M->Text(), "abcde");
  // No room left: nothing goes in.
  M->SetUserAction(true);
  M->ReplaceSelection("Z");
  M->SetUserAction(false);
  EXPECT_EQ(M->Text(), "abcde");
}

TEST_F(MemoTest, VisibleLineCountSizesTheMemo) {
  TcxMemo* M = MakeMemo();
  M->SetAutoSize(true);
  Pump();
  EXPECT_EQ(M->Height(), 89);  // no line count: the height stays
  M->Properties()->SetVisibleLineCount(3);
  Pump();
  const int Three = M->Height();
  EXPECT_LT(Three, 89);
  M->Properties()->SetVisibleLineCount(6);
  Pump();
  const int Six = M->Height();
  EXPECT_GT(Six, Three);
  M->Properties()->SetScrollBars(ssHorizontal);
  Pump();
  EXPECT_EQ(M->Height(), Six + GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(MemoTest, ScrollBarsRecreateTheWindowsAndKeepTheText) {
  TcxMemo* M = MakeMemo();
  M->SetEditValue(Variant("kept\r\ntext"));
  const HWND Before = M->InnerMemo()->Handle();
  M->Properties()->SetScrollBars(ssBoth);
  Pump();
  EXPECT_NE(M->InnerMemo()->Handle(), Before);
  EXPECT_EQ(M->InnerMemo()->ScrollBars(), ssBoth);
  EXPECT_EQ(M->Text(), "kept\r\ntext");
  EXPECT_EQ(VarToStr(M->EditValue()), "kept\r\ntext");
}

// The editor's own bars stand exactly where the inner memo's are, follow its scrolling and
// scroll it in turn; the view keeps no room for them.
TEST_F(MemoTest, TheEditorsBarsMirrorTheInnerMemosAndScrollIt) {
  TcxMemo* M = MakeMemo();
  M->Properties()->SetScrollBars(ssBoth);
  M->Properties()->SetWordWrap(false);
  for (int I = 0; I < 40; ++I) M->Lines()->Add("Tile " + std::to_string(I) + " written with a long line of vertices");
  Pump();
  const HWND Inner = M->InnerMemo()->Handle();
  const TRect Client = M->ViewInfo()->ClientRect;
  struct Bar {
    TcxControlScrollBar* Control;
    LONG Object;
    int Which;
  } bars[] = {{M->HScrollBar(), OBJID_HSCROLL, SB_HORZ}, {M->VScrollBar(), OBJID_VSCROLL, SB_VERT}};
  for (const Bar& b : bars) {
    ASSERT_NE(b.Control, nullptr);
    EXPECT_TRUE(b.Control->Visible()) << b.Which;
    SCROLLBARINFO Info;
    ASSERT_TRUE(QueryScrollBarInfo(Inner, b.Object, Info));
    const TPoint TL = M->ScreenToClient(TPoint{Info.rcScrollBar.left, Info.rcScrollBar.top});
    EXPECT_EQ(b.Control->BoundsRect(), (TRect{TL.x, TL.y, TL.x + RectWidth(Info.rcScrollBar),
                                              TL.y + RectHeight(Info.rcScrollBar)}))
        << b.Which;
    EXPECT_EQ(b.Control->Position(), GetScrollPos(Inner, b.Which)) << b.Which;
  }
  EXPECT_EQ(M->ViewInfo()->ClientRect, Client);
  // Line steps scroll by a line; a page, the thumb and the ends go to the native memo.
  struct Step {
    TScrollBarKind Kind;
    TScrollCode Code;
    int Position, ExpectedFirstLine;
  } steps[] = {{sbVertical, scTop, 0, 0},      {sbVertical, scLineDown, 0, 1}, {sbVertical, scLineDown, 0, 2},
               {sbVertical, scLineUp, 0, 1},
               {sbVertical, scTrack, 20, 20},  {sbVertical, scBottom, 0, -1},   {sbVertical, scTop, 0, 0}};
  for (const Step& st : steps) {
    int Position = st.Position;
    M->HandleScroll(st.Kind, st.Code, Position);
    const int First = int(SendMessage(Inner, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (st.ExpectedFirstLine >= 0) EXPECT_EQ(First, st.ExpectedFirstLine) << int(st.Code);
    else EXPECT_GT(First, 20);
    EXPECT_EQ(Position, GetScrollPos(Inner, SB_VERT)) << int(st.Code);
    EXPECT_EQ(M->VScrollBar()->Position(), Position) << int(st.Code);
  }
  int Position = 0;
  M->HandleScroll(sbHorizontal, scTop, Position);
  EXPECT_EQ(Position, 0);
  M->HandleScroll(sbHorizontal, scLineDown, Position);
  EXPECT_GT(Position, 0);
  EXPECT_EQ(M->HScrollBar()->Position(), Position);
  // The inner memo scrolled by keys: the bar follows.
  M->SetFocus();
  Pump();
  CtrlKey(VK_END);
  EXPECT_EQ(M->VScrollBar()->Position(), GetScrollPos(Inner, SB_VERT));
  EXPECT_GT(M->VScrollBar()->Position(), 20);
  // One bar only: the other is hidden.
  M->Properties()->SetScrollBars(ssVertical);
  Pump();
  EXPECT_TRUE(M->VScrollBar()->Visible());
  EXPECT_FALSE(M->HScrollBar()->Visible());
}

TEST_F(MemoTest, EnterCtrlEnterAndCtrlA) {
  TcxMemo* M = MakeMemo();
  Focus(M);
  Type("ab");
  Key(VK_RETURN);
  Type("c");
  EXPECT_EQ(M->Text(), "ab\r\nc");
  // Without WantReturns Enter validates and Ctrl+Enter still breaks the line.
  M->Properties()->SetWantReturns(false);
  M->Properties()->SetValidateOnEnter(true);
  Key(VK_RETURN);
  EXPECT_EQ(M->Text(), "ab\r\nc");
  CtrlKey(VK_RETURN);
  Type("d");
  EXPECT_EQ(M->Text(), "ab\r\nc\r\nd");
  AfterKeys.clear();
  CtrlKey('A');
  EXPECT_EQ(M->GetSelectionStart(), 0);
  EXPECT_EQ(M->GetSelectionLength(), int(Utf8Length(M->Text())));
  EXPECT_EQ(AfterKeys, std::vector<uint16_t>{'A'});
}

}  // namespace

// The tree list's look on the headless screen, compared with reference images: one tree with
// bands, sorted headers, a footer, the indicator, grid lines, dotted and solid tree lines and a
// categorized group row, in the standard, flat, ultra-flat, Office 2003 and native looks.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/ScreenReference.h"

namespace tltest {
namespace {

class TreeListLooksTest : public TreeListTest {
protected:
  TcxTreeList* MakeSample(int X, int Y, TcxLookAndFeelKind AKind, bool ANative, bool ASolid, bool ACategorized) {
    auto* T = new TcxTreeList(Form);
    T->SetParent(Form);
    T->SetBounds(X, Y, 300, 180);
    T->LookAndFeel()->SetKind(AKind);
    T->LookAndFeel()->SetNativeStyle(ANative);
    T->OptionsView()->SetBands(true);
    T->OptionsView()->SetFooter(true);
    T->OptionsView()->SetIndicator(true);
    T->OptionsView()->SetGridLines(tlglBoth);
    T->OptionsView()->SetTreeLineStyle(ASolid ? tllsSolid : tllsDot);
    if (ACategorized) T->OptionsView()->SetPaintStyle(tlpsCategorized);
    T->Bands()->Add()->Caption()->SetText("Feature");
    T->Bands()->Add()->Caption()->SetText("Data");
    const char* Names[] = {"name", "kind", "lanes"};
    for (int I = 0; I < 3; ++I) {
      TcxTreeListColumn* C = T->CreateColumn(T->Bands()->Items(I == 0 ? 0 : 1));
      C->Caption()->SetText(Names[I]);
      C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
      C->SetWidth(I == 0 ? 110 : 70);
      C->Options()->SetFooter(true);
    }
    T->GetColumn(2)->SummaryFooter()->SetKind(skCount);
    // A note under each placemark that has one.
    TcxTreeListColumn* Note = T->CreateColumn(T->Bands()->Items(1));
    Note->SetPropertiesClass(TcxTextEditProperties::StaticClass());
    T->Preview()->SetColumn(Note);
    T->Preview()->SetVisible(true);
    // Images: a green square for folders, a blue one for placemarks.
    auto* Images = new TImageList(T);
    Images->SetSize(10, 10);
    for (TColor C : {TColor(0x00A000), TColor(0xC00000)}) {
      TBitmap B;
      B.SetSize(10, 10);
      B.Canvas()->Brush()->SetColor(C);
      B.Canvas()->FillRect(TRect{0, 0, 10, 10});
      Images->Add(&B, nullptr);
    }
    T->SetImages(Images);
    T->BeginUpdate();
    TcxTreeListNode* Roads = Add(T, "Roads");
    T->SetNodeImageIndex(Roads, tlitImageIndex, 0);
    for (const char* R : {"Seestrasse", "Dorfgasse", "A3"}) {
      TcxTreeListNode* N = Add(T, R, Roads);
      N->SetValue(1, Variant(String("road")));
      N->SetValue(2, Variant(String("2")));
      T->SetNodeImageIndex(N, tlitImageIndex, 1);
    }
    Roads->GetFirstChild()->SetValue(3, Variant(String("along the shore")));
    TcxTreeListNode* Water = Add(T, "Water");
    T->SetNodeImageIndex(Water, tlitImageIndex, 0);
    Add(T, "Lake", Water)->SetValue(1, Variant(String("polygon")));
    T->EndUpdate();
    T->FullExpand();
    T->GetColumn(1)->SetSortOrder(soAscending);
    T->GetItem(0)->GetItem(1)->SetFocused(true);
    return T;
  }
};

TEST_F(TreeListLooksTest, TreesInFiveLooksMatchTheReference) {
  Form = MakeForm(0, 0, 800, 600);
  Form->SetColor(clBtnFace);
  Form->Show();
  struct Look {
    TcxLookAndFeelKind Kind;
    bool Native;
  } Looks[] = {{lfStandard, false}, {lfFlat, false}, {lfUltraFlat, false}, {lfOffice11, false}, {lfStandard, true}};
  TcxTreeList* Last = nullptr;
  for (int L = 0; L < 5; ++L) Last = MakeSample(10 + (L % 2) * 310, 10 + (L / 2) * 186, Looks[L].Kind, Looks[L].Native, L % 2 == 1, L == 4);
  Pump();
  Last->SetFocus();
  Pump();
  ExpectScreenMatchesReference("tests/ui/grids", "ui_grids", "cxTreeListLooks");
}

}  // namespace
}  // namespace tltest

// Renders every painter element in all five looks onto one sheet and compares it with the
// reference image kept beside this test (cxLookAndFeelSheet.png); a second sheet draws the
// themed look through the platform's own visual-style provider and the Office 2003 look in the
// blue, olive and silver schemes (cxLookAndFeelSheetPlatform.png). On a difference the rendered
// sheet is written to the test output folder for inspection; with BX_UPDATE_REFERENCES=1 in the
// environment the reference itself is rewritten.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LookAndFeelTestUtil.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

using namespace lftest;

namespace {

constexpr int CellW = 30, CellH = 26, Variants = 4, LookGap = 8;
constexpr int LookW = CellW * Variants + LookGap;
constexpr int kSheetLooks = 5;

const TcxButtonState States[Variants] = {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled};

// One row of the sheet: draws variant V of the element with painter P into R.
using TElement = std::function<void(const TcxCustomLookAndFeelPainter* P, TcxCanvas& C, const TRect& R, int V)>;

std::vector<TElement> Elements() {
  const TcxViewParams Params{nullptr, clBtnFace, nullptr, clBtnText};
  return {
      [](auto P, TcxCanvas& C, const TRect& R, int V) { P->DrawButton(C, R, clDefault, clDefault, true, States[V]); },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawButton(C, R, clDefault, clDefault, true, V == 0 ? cxbsDefault : States[V]);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) { P->DrawArrowButton(C, R, true, TcxArrowDirection(V), cxbsNormal); },
      [](auto P, TcxCanvas& C, const TRect& R, int V) { P->DrawArrowButton(C, R, true, adDown, States[V]); },
      [](auto P, TcxCanvas& C, const TRect& R, int V) { P->DrawScrollArrow(C, R, adRight, States[V]); },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        const TcxScrollBarElement Parts[] = {sbeLineUp, sbeThumb, sbePageUp, sbeLineDown};
        P->DrawScrollBarElement(C, true, R, Parts[V], cxbsNormal);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawScrollBarElement(C, false, R, V % 2 ? sbeThumb : sbeLineDown, V < 2 ? cxbsHot : cxbsPressed);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawCheckBox(C, CenterRectIn(R, 13, 13), V % 2 == 0, States[V]);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawRadioButton(C, R.left + 8, R.top + 6, States[V], V != 1, false, false);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawRadioButton(C, R.left + 8, R.top + 6, cxbsNormal, V % 2 == 0, V >= 2, V == 1, clWindow);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        const int W = P->ExpandButtonWidth() > 0 ? P->ExpandButtonWidth() : 11;
        if (V < 2)
          P->DrawNodeExpandButton(C, CenterRectIn(R, W, W), clDefault, V == 0);
        else
          P->DrawSmallExpandButton(C, CenterRectIn(R, 9, 9), clWindow, clBtnShadow, V == 2);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawGroupExpandButton(C, CenterRectIn(R, 15, 15), States[V], V % 2 == 0);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawHeader(C, R, R, V == 3 ? TcxBorders{bLeft} : TcxBorders{}, cxBordersAll, States[V], taLeftJustify,
                      vaCenter, false, false, "", nullptr, clBtnText, clBtnFace, nullptr, V == 2);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        if (V < 2) {
          P->DrawHeaderCell(C, R, R, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false, false, "", nullptr,
                            clBtnText, clBtnFace, nullptr);
          P->DrawSortMark(C, R, V == 0);
        } else {
          P->DrawSection(C, R, "", V == 2 ? cxbsNormal : cxbsPressed, cxBordersAll, clBtnText, clBtnFace, nullptr,
                         taLeftJustify, vaCenter);
        }
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        if (V < 2) {
          P->DrawFooterCell(C, R, taLeftJustify, vaCenter, false, "", nullptr, clBtnText, clBtnFace, nullptr);
        } else if (V == 2) {
          C.FillRect(R, clBtnFace);
          P->DrawFooterBorder(C, R);
        } else {
          P->DrawFooterLine(C, InflateRectBy(R, 0, -10));
        }
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        if (V < 2)
          P->DrawFilterCloseButton(C, CenterRectIn(R, 18, 16), V == 0 ? cxbsNormal : cxbsPressed);
        else
          P->DrawFilterDropDownButton(C, CenterRectIn(R, 15, 16), V == 2 ? cxbsNormal : cxbsHot, V == 3);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawFilterCheckBox(C, CenterRectIn(R, 13, 13), V < 2, States[V]);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        const TcxBorders Sides = V == 0 ? cxBordersAll : TcxBorders{bLeft, bTop, bRight};
        C.FillRect(R, clBtnFace);
        if (V < 2) {
          P->DrawTab(C, InflateRectBy(R, -2, -2), "", V == 0 ? cxbsNormal : cxbsPressed, false, Sides, nullptr,
                     clBtnText, clBtnFace);
        } else if (V == 2) {
          for (TcxBorder Side : {bLeft, bTop, bRight}) {
            TRect E = InflateRectBy(R, -3, -3);
            if (Side == bLeft) E.right = E.left + 1;
            if (Side == bTop) E.bottom = E.top + 1;
            if (Side == bRight) E.left = E.right - 1;
            P->DrawTabEdge(C, E, false, Sides, Side);
          }
        } else {
          P->DrawTabArea(C, InflateRectBy(R, -3, -3), false, cxBordersAll);
        }
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        if (V < 2)
          P->DrawIndicator(C, R, clBtnFace, clBtnText, V == 0 ? ikArrow : ikEdit);
        else
          P->DrawIndicatorCell(C, R, clBtnFace, clBtnText, V == 2 ? ikInsert : ikMultiDot);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        C.FillRect(R, clWindow);
        if (V < 2)
          P->DrawEditBorder(C, InflateRectBy(R, -V * 3, -V * 3));
        else if (V == 2)
          P->DrawContainerBorder(C, R);
        else
          P->DrawButtonGroupFrame(C, InflateRectBy(R, -2, -2), true, false);
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) { P->DrawFlatButton(C, R, States[V]); },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        P->DrawGroupButton(C, R, clBtnShadow, V, Variants, V == 1 ? cxbsHot : V == 2 ? cxbsPressed : cxbsNormal);
      },
      [Params](auto P, TcxCanvas& C, const TRect& R, int V) {
        if (V < 2)
          P->DrawSplitter(C, V == 0 ? InflateRectBy(R, 0, -8) : InflateRectBy(R, -10, 0), V == 0, Params);
        else
          P->DrawArrowHeader(C, R, nullptr, V == 2 ? cxArrowLeft : cxArrowBoth, 4, Params, {}, "");
      },
      [](auto P, TcxCanvas& C, const TRect& R, int V) {
        if (V < 2)
          P->DrawDropDownTriangle(C, R, V == 0 ? clBtnText : clBlue);
        else
          P->DrawFilledArrow(C, R, clBtnText, V == 2 ? adLeft : adUp);
      },
  };
}

void RenderSheet(TcxCanvas& C, int AHeight) {
  C.FillRect(MakeRect(0, 0, kSheetLooks * LookW, AHeight), clBtnFace);
  const auto Rows = Elements();
  const TcxCustomLookAndFeelPainter* Painters[kSheetLooks] = {
      TcxFlatLookAndFeelPainter::Instance(), TcxStandardLookAndFeelPainter::Instance(),
      TcxUltraFlatLookAndFeelPainter::Instance(), TcxOffice11LookAndFeelPainter::Instance(),
      TcxWinXPLookAndFeelPainter::Instance()};
  for (int L = 0; L < kSheetLooks; ++L) {
    // The themed look draws through a stand-in visual style with every class available.
    std::unique_ptr<ThemeFakeScope> Themes;
    if (L == 4) Themes = std::make_unique<ThemeFakeScope>(true);
    for (size_t Row = 0; Row < Rows.size(); ++Row)
      for (int V = 0; V < Variants; ++V) {
        const TRect Cell = MakeBoundsRect(L * LookW + V * CellW + 2, int(Row) * CellH + 2, CellW - 4, CellH - 4);
        Rows[Row](Painters[L], C, Cell, V);
      }
  }
}

// Compares the sheet with the reference image of that name beside this test.
void ExpectMatchesReference(TBitmap& Bitmap, const std::string& Name) {
  const std::string Reference = std::string(BX_SOURCE_DIR) + "/tests/ui/foundation/" + Name;
  const std::filesystem::path OutDir = std::filesystem::path(BX_TEST_OUTPUT_DIR) / "ui_foundation";
  std::filesystem::create_directories(OutDir);
  const std::string Actual = (OutDir / Name).string();
  ASSERT_TRUE(SaveBitmapPng(Bitmap.Handle(), Actual));
  const char* Update = std::getenv("BX_UPDATE_REFERENCES");
  if (Update && std::string(Update) == "1") {
    ASSERT_TRUE(SaveBitmapPng(Bitmap.Handle(), Reference));
  }

  HBITMAP Ref = LoadPngBitmap(Reference);
  ASSERT_NE(Ref, nullptr) << "no reference image " << Reference << "; the rendered sheet is " << Actual;
  Surface* Want = GetBitmapSurface(Ref);
  Surface* Got = GetBitmapSurface(Bitmap.Handle());
  ASSERT_EQ(Want->Width(), Got->Width());
  ASSERT_EQ(Want->Height(), Got->Height());
  int Differences = 0, FirstX = -1, FirstY = -1;
  for (int Y = 0; Y < Got->Height(); ++Y)
    for (int X = 0; X < Got->Width(); ++X)
      if ((Want->GetPixel32(X, Y) & 0xFFFFFF) != (Got->GetPixel32(X, Y) & 0xFFFFFF)) {
        if (Differences++ == 0) {
          FirstX = X;
          FirstY = Y;
        }
      }
  DeleteObject(Ref);
  EXPECT_EQ(Differences, 0) << "first at (" << FirstX << ", " << FirstY << ") row " << FirstY / CellH << ", look "
                            << FirstX / LookW << "; the rendered sheet is " << Actual;
}

// Whatever colours earlier tests left in the shared images, the sheets use the current ones.
void RefreshSharedImages() {
  SharedRadioButtonImages().Rebuild();
  FillScrollBarPageBitmaps();
}

TEST(LookAndFeelSheet, EveryElementInAllFiveLooksMatchesTheReference) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  AddOffice11ColorsRef();
  RefreshSharedImages();
  const int Height = int(Elements().size()) * CellH;
  TBitmap Bitmap(kSheetLooks * LookW, Height);
  {
    TcxCanvas Canvas(Bitmap.Canvas());
    RenderSheet(Canvas, Height);
  }
  RemoveOffice11ColorsRef();
  ExpectMatchesReference(Bitmap, "cxLookAndFeelSheet.png");
}

// The platform's visual-style provider, with the style and colour variant named in the settings:
// the themed look as it stands (its own style), then the Office 2003 look in the three schemes of
// the stock style.
TEST(LookAndFeelSheet, ThePlatformsVisualStylesAndTheThreeOffice2003SchemesMatchTheReference) {
  ClassicColors Classic;
  PlatformThemeScope Themes("sheet-config");
  AddOffice11ColorsRef();

  struct TColumn {
    const TcxCustomLookAndFeelPainter* Painter;
    const char* Style;
    const char* Variant;
  };
  const TColumn Columns[] = {{TcxWinXPLookAndFeelPainter::Instance(), "Brelvox", "Normal"},
                             {TcxOffice11LookAndFeelPainter::Instance(), "Luna.msstyles", "NormalColor"},
                             {TcxOffice11LookAndFeelPainter::Instance(), "Luna.msstyles", "HomeStead"},
                             {TcxOffice11LookAndFeelPainter::Instance(), "Luna.msstyles", "Metallic"}};
  const int Count = int(std::size(Columns));
  const auto Rows = Elements();
  const int Height = int(Rows.size()) * CellH;
  TBitmap Bitmap(Count * LookW, Height);
  {
    TcxCanvas C(Bitmap.Canvas());
    C.FillRect(MakeRect(0, 0, Count * LookW, Height), clBtnFace);
    for (int L = 0; L < Count; ++L) {
      UxTheme::SetVisualStyleName(Columns[L].Style, Columns[L].Variant);
      RecalcOffice11Colors();
      RefreshSharedImages();
      ASSERT_EQ(CurrentOffice11Scheme(), L);  // none, then blue, olive and silver
      for (size_t Row = 0; Row < Rows.size(); ++Row)
        for (int V = 0; V < Variants; ++V)
          Rows[Row](Columns[L].Painter, C,
                    MakeBoundsRect(L * LookW + V * CellW + 2, int(Row) * CellH + 2, CellW - 4, CellH - 4), V);
    }
  }
  UxTheme::SetVisualStyleName("Brelvox", "Normal");
  RemoveOffice11ColorsRef();
  RecalcOffice11Colors();
  RefreshSharedImages();
  ExpectMatchesReference(Bitmap, "cxLookAndFeelSheetPlatform.png");
}

}  // namespace

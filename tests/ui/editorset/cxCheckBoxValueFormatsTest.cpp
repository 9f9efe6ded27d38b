// The encodings of a list of check states as one edit value, both ways.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "ui/editorset/cxCheckBox.h"

namespace {

struct TCheckItems : IcxCheckItemCaptions {
  std::vector<String> Captions;
  TCheckItems(std::initializer_list<const char*> L) {
    for (const char* C : L) Captions.push_back(C);
  }
  String GetCaption(int Index) override { return Captions[size_t(Index)]; }
  int GetCount() override { return int(Captions.size()); }
};

constexpr TcxCheckBoxState U = cbsUnchecked, C = cbsChecked, G = cbsGrayed;

TEST(CheckStatesValueFormats, EncodingsOfOneList) {
  TCheckItems Items{"Apple", "Pear", "Fig", "Plum", "Kiwi", "Lime"};
  const TcxCheckStates States{G, C, C, G, U, U};
  EXPECT_EQ(VarToStr(EncodeCheckStates(States, &Items, cvfCaptions)), "5:Apple4:Plum;4:Pear3:Fig");
  EXPECT_EQ(VarToStr(EncodeCheckStates(States, &Items, cvfIndices)), "0,3;1,2");
  const Variant I = EncodeCheckStates(States, &Items, cvfInteger);
  EXPECT_EQ(VarType(I), varInt64);
  EXPECT_EQ(I.AsInt64(), 6);
  EXPECT_EQ(VarToStr(EncodeCheckStates(States, &Items, cvfStatesString)), "211200");
  // Only checked items: the value starts with the separator; none at all: empty.
  EXPECT_EQ(VarToStr(EncodeCheckStates({U, U, C, U, U, U}, &Items, cvfIndices)), ";2");
  EXPECT_EQ(VarToStr(EncodeCheckStates({G, U, U, U, U, U}, &Items, cvfCaptions)), "5:Apple");
  EXPECT_EQ(VarToStr(EncodeCheckStates(TcxCheckStates(6, U), &Items, cvfCaptions)), "");
  // Captions count characters, not bytes.
  TCheckItems Wide{"Größe", "a:b;1"};
  EXPECT_EQ(VarToStr(EncodeCheckStates({C, G}, &Wide, cvfCaptions)), "5:a:b;1;5:Größe");
}

TEST(CheckStatesValueFormats, DecodingGoodAndBadValues) {
  TCheckItems Five{"Apple", "Pear", "Fig", "Plum", "Kiwi"};
  struct TCase {
    TcxCheckStatesValueFormat Format;
    Variant Value;
    bool Valid;
    TcxCheckStates States;
  };
  const TCase Cases[] = {
      {cvfCaptions, Variant("5:Apple;4:Pear3:Fig"), true, {G, C, C, U, U}},
      {cvfCaptions, Variant("3:fig"), true, {U, U, G, U, U}},  // without regard to case
      {cvfCaptions, Variant(""), true, {U, U, U, U, U}},
      {cvfCaptions, Null(), true, {U, U, U, U, U}},
      {cvfCaptions, Variant("5:Apple;"), false, {U, U, U, U, U}},
      {cvfCaptions, Variant(";"), false, {U, U, U, U, U}},
      {cvfCaptions, Variant("9:Apple"), false, {U, U, U, U, U}},
      {cvfCaptions, Variant("5Apple"), false, {U, U, U, U, U}},
      {cvfCaptions, Variant("6:Banana"), false, {U, U, U, U, U}},  // no such item
      {cvfCaptions, Variant(";;4:Pear"), false, {U, U, U, U, U}},
      {cvfCaptions, Variant("2147483648:x"), false, {U, U, U, U, U}},
      {cvfCaptions, Variant("005:Apple"), true, {G, U, U, U, U}},
      {cvfCaptions, Variant(12), false, {U, U, U, U, U}},
      {cvfIndices, Variant("1,"), true, {U, G, U, U, U}},
      {cvfIndices, Variant("1;"), false, {U, U, U, U, U}},
      {cvfIndices, Variant("1,,2"), false, {U, U, U, U, U}},
      {cvfIndices, Variant("7"), false, {U, U, U, U, U}},
      {cvfIndices, Variant("0;0"), true, {C, U, U, U, U}},
      {cvfIndices, Variant("007;"), false, {U, U, U, U, U}},
      {cvfIndices, Variant("0,3;4"), true, {G, U, U, G, C}},
      {cvfIndices, Variant("12345678901"), false, {U, U, U, U, U}},
      {cvfInteger, Variant(5), true, {C, U, C, U, U}},
      {cvfInteger, Variant("5"), true, {C, U, C, U, U}},
      {cvfInteger, Variant("5x"), false, {U, U, U, U, U}},
      {cvfInteger, Null(), true, {U, U, U, U, U}},
      {cvfInteger, Variant(3.0), true, {C, C, U, U, U}},
      {cvfInteger, Variant(1e30), false, {U, U, U, U, U}},  // does not fit 64 bits
      {cvfInteger, Variant(std::nan("")), false, {U, U, U, U, U}},
      {cvfInteger, Variant(Int64(-1)), true, {C, C, C, C, C}},
      {cvfStatesString, Variant("1203"), false, {U, U, U, U, U}},
      {cvfStatesString, Variant("12"), true, {C, G, U, U, U}},
      {cvfStatesString, Variant("1200009"), true, {C, G, U, U, U}},  // beyond the items: not read
      {cvfStatesString, Null(), true, {U, U, U, U, U}},
      {cvfStatesString, Variant(1), false, {U, U, U, U, U}},
  };
  for (const TCase& T : Cases) {
    TcxCheckStates States{C};  // resized and overwritten
    EXPECT_EQ(DecodeCheckStates(T.Value, &Five, T.Format, States), T.Valid) << VarToStr(T.Value) << " " << T.Format;
    EXPECT_EQ(States, T.States) << VarToStr(T.Value) << " " << T.Format;
  }
}

TEST(CheckStatesValueFormats, CaptionTwinsEachTakeOneEntry) {
  // Two items of one caption (and a case twin): each finds one remaining entry.
  TCheckItems Items{"Pear", "pear", "Pear", "Fig"};
  const TcxCheckStates States{C, G, G, U};
  const Variant V = EncodeCheckStates(States, &Items, cvfCaptions);
  TcxCheckStates Back;
  ASSERT_TRUE(DecodeCheckStates(V, &Items, cvfCaptions, Back));
  int Checked = 0, Grayed = 0;
  for (TcxCheckBoxState S : Back) {
    Checked += S == C;
    Grayed += S == G;
  }
  EXPECT_EQ(Checked, 1);
  EXPECT_EQ(Grayed, 2);
  EXPECT_EQ(Back[3], U);
  // One entry more than items of that caption: the value is bad.
  EXPECT_FALSE(DecodeCheckStates(Variant("4:Pear4:Pear4:Pear4:Pear"), &Items, cvfCaptions, Back));
}

TEST(CheckStatesValueFormats, EveryFormatRoundTrips) {
  // Random lists of captions with ":", ";", digits, non-ASCII letters and case twins.
  const char* Pieces[] = {"a", "B", ":", ";", "7", "é", "Ж", "b", "A", "12"};
  std::mt19937 Random(7);
  for (int Round = 0; Round < 300; ++Round) {
    TCheckItems Items{};
    const int N = int(Random() % 70);
    for (int I = 0; I < N; ++I) {
      String Caption;
      const int Len = int(Random() % 4);
      for (int K = 0; K < Len; ++K) Caption += Pieces[Random() % 10];
      Items.Captions.push_back(Caption);
    }
    TcxCheckStates States(static_cast<size_t>(N), U);
    for (TcxCheckBoxState& S : States) S = TcxCheckBoxState(Random() % 3);
    for (TcxCheckStatesValueFormat F : {cvfCaptions, cvfIndices, cvfInteger, cvfStatesString}) {
      TcxCheckStates Back;
      ASSERT_TRUE(DecodeCheckStates(EncodeCheckStates(States, &Items, F), &Items, F, Back)) << F;
      TcxCheckStates Want = States;
      if (F == cvfInteger)
        for (size_t I = 0; I < Want.size(); ++I)
          if (Want[I] == G || I >= 64) Want[I] = U;
      if (F == cvfCaptions) {
        // Items of equal captions (without regard to case) may swap their states: compare
        // the states per caption.
        for (size_t I = 0; I < Want.size(); ++I) {
          int WantC = 0, WantG = 0, BackC = 0, BackG = 0;
          for (size_t J = 0; J < Want.size(); ++J) {
            if (AnsiCompareText(Items.Captions[I], Items.Captions[J]) != 0) continue;
            WantC += Want[J] == C;
            WantG += Want[J] == G;
            BackC += Back[J] == C;
            BackG += Back[J] == G;
          }
          ASSERT_EQ(WantC, BackC) << Items.Captions[I];
          ASSERT_EQ(WantG, BackG) << Items.Captions[I];
        }
      } else {
        ASSERT_EQ(Back, Want) << F;
      }
    }
  }
}

}  // namespace

// Reading order of controls (own and inherited from the parent), the DrawText flags it gives,
// the action link class a control chooses, and the images of an action list.

#include <vector>

#include "VclTestUtil.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"

namespace {

using BiDiModeTest = VclTest;

TEST_F(BiDiModeTest, ChildrenFollowTheParentUntilTheyChooseTheirOwn) {
  TForm* f = MakeForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* probe = new TProbe(f);
  probe->Watch = {CM_BIDIMODECHANGED};
  probe->SetParent(panel);
  EXPECT_TRUE(probe->ParentBiDiMode());
  EXPECT_FALSE(probe->UseRightToLeftReading());

  f->SetBiDiMode(bdRightToLeft);
  EXPECT_FALSE(f->ParentBiDiMode());
  EXPECT_EQ(panel->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(probe->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(probe->Log.size(), 1u);
  EXPECT_TRUE(probe->UseRightToLeftReading());
  EXPECT_TRUE(probe->UseRightToLeftAlignment());

  // A control put into a right-to-left parent takes its mode.
  auto* late = new TProbe(f);
  late->SetParent(panel);
  EXPECT_EQ(late->BiDiMode(), bdRightToLeft);

  // Its own mode detaches it; asking for the parent's again brings it back.
  probe->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_FALSE(probe->ParentBiDiMode());
  EXPECT_FALSE(probe->UseRightToLeftAlignment());
  EXPECT_TRUE(probe->UseRightToLeftReading());
  f->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(probe->BiDiMode(), bdRightToLeftReadingOnly);
  EXPECT_EQ(late->BiDiMode(), bdLeftToRight);
  probe->SetParentBiDiMode(true);
  EXPECT_EQ(probe->BiDiMode(), bdLeftToRight);
  EXPECT_EQ(probe->Log.size(), 3u);
}

TEST_F(BiDiModeTest, DrawTextFlagsFollowTheMode) {
  TForm* f = MakeForm();
  const struct {
    TBiDiMode Mode;
    int Flags, Expected;
  } cases[] = {
      {bdLeftToRight, 0, 0},
      {bdLeftToRight, int(DT_RIGHT), int(DT_RIGHT)},
      {bdRightToLeft, 0, int(DT_RIGHT | DT_RTLREADING)},
      {bdRightToLeft, int(DT_RIGHT), int(DT_RTLREADING)},
      {bdRightToLeft, int(DT_CENTER), int(DT_CENTER | DT_RTLREADING)},
      {bdRightToLeftNoAlign, 0, int(DT_RTLREADING)},
      {bdRightToLeftReadingOnly, int(DT_RIGHT), int(DT_RIGHT | DT_RTLREADING)},
  };
  for (const auto& c : cases) {
    f->SetBiDiMode(c.Mode);
    EXPECT_EQ(f->DrawTextBiDiModeFlags(c.Flags), c.Expected) << int(c.Mode) << " " << c.Flags;
  }
}

// A link that also shows the action's checked state.
class TCheckedLink : public TControlActionLink {
  BX_CLASS(TCheckedLink, TControlActionLink)
public:
  explicit TCheckedLink(TControl* AClient) : TControlActionLink(AClient) {}
  void SetChecked(bool Value) override {
    if (IsCheckedLinked()) Checked.push_back(Value);
  }
  std::vector<bool> Checked;
};

class TCheckedLinkProbe : public TProbe {
  BX_CLASS(TCheckedLinkProbe, TProbe)
public:
  explicit TCheckedLinkProbe(TComponent* AOwner) : TProbe(AOwner) {}
  TClass GetActionLinkClass() const override { return TCheckedLink::StaticClass(); }
};

TEST_F(BiDiModeTest, ActionLinksAreMadeFromTheControlsLinkClass) {
  TForm* f = MakeForm();
  auto* plain = new TProbe(f);
  plain->SetParent(f);
  auto* probe = new TCheckedLinkProbe(f);
  probe->SetParent(f);
  auto* action = new TAction(f);
  action->SetCaption("Run");
  plain->SetAction(action);
  probe->SetAction(action);
  EXPECT_EQ(plain->ActionLink()->ClassType(), TControlActionLink::StaticClass());
  ASSERT_EQ(probe->ActionLink()->ClassType(), TCheckedLink::StaticClass());
  EXPECT_EQ(probe->ActionLink()->Client(), probe);
  EXPECT_EQ(probe->Caption(), "Run");
  action->SetChecked(true);
  action->SetChecked(false);
  EXPECT_EQ(static_cast<TCheckedLink*>(probe->ActionLink())->Checked, (std::vector<bool>{true, false}));
  // The link goes with the action.
  delete action;
  EXPECT_EQ(probe->Action(), nullptr);
}

TEST(ActionListImages, ClearedWhenTheImagesAreFreed) {
  TComponent owner(nullptr);
  auto* list = new TActionList(&owner);
  auto* images = new TImageList(&owner);
  int changes = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } count{&changes};
  list->OnChange = TNotifyEvent(&count, &TCount::Hit);
  list->SetImages(images);
  EXPECT_EQ(list->Images(), images);
  EXPECT_EQ(changes, 1);
  delete images;
  EXPECT_EQ(list->Images(), nullptr);
}

}  // namespace

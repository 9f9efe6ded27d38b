// The editors' start-up list: every editor kind of this build registered once, the registry in
// its sorted order, repository items that form files name, the default items of data value
// types and of data-set field types; a second start that changes nothing and a stop that leaves
// no item, listener or registry behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/classes/Classes.h"
#include "platform/vcl/ImgList.h"
#include "platform/db/DB.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxDBEditRepository.h"
#include "ui/editors/cxDateUtils.h"
#include "ui/editors/cxEditStartUp.h"
#include "ui/editors/cxFormats.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxEditorSetRepositoryItems.h"
#include "ui/editorset/cxEditorSetStartUp.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxProgressBar.h"
#include "ui/foundation/cxClasses.h"

using namespace estest;

namespace {

class EditorStartUpTest : public EditorSetTest {
protected:
  void TearDown() override {
    while (cxEditUnitsStarted()) cxStopEditorUnits();
    EditorSetTest::TearDown();
  }
};

// The editor kinds whose units this executable links, by caption.
const char* const BuildRows[] = {
    "TextEdit|Represents a single line text editor",
    "MaskEdit|Represents a generic masked edit control.",
    "ButtonEdit|Represents an edit control with embedded buttons",
    "ComboBox|Represents the combo box editor",
    "PopupEdit|Represents an edit control with a dropdown list",
    "Image|Represents an image editor",
    "SpinEdit|Represents a spin editor",
    "TimeEdit|Represents an editor displaying time values",
    "DateEdit|Represents an edit control with a dropdown calendar",
    "CurrencyEdit|Represents an editor enabling editing currency data",
    "Memo|Represents an edit control that allows editing memo data",
    "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window",
    "BlobEdit|Represents the BLOB editor",
    "CalcEdit|Represents an edit control with a dropdown calculator window",
    "CheckBox|Represents a check box control that allows selecting an option",
    "LookupComboBox|Represents a lookup combo box control",
    "HyperLink|Represents a text editor with hyperlink functionality",
    "MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window",
    "RadioGroup|Represents a group of radio buttons",
    "Label|Represents a Label",
    "ProgressBar|Represents a ProgressBar",
};

std::string Description(const std::string& ACaption) { return ACaption.substr(0, ACaption.find('|')); }

TEST_F(EditorStartUpTest, EveryEditorKindOnceInTheRegistrysOrder) {
  cxStartEditorUnits();
  TcxRegisteredClasses* registry = GetEditPropertiesRegistry();
  std::vector<std::string> expected(std::begin(BuildRows), std::end(BuildRows));
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(Description(a).c_str(), Description(b).c_str()) < 0;
  });
  std::vector<std::string> got;
  for (Integer i = 0; i < registry->Count(); ++i) got.push_back(registry->CaptionOf(i));
  EXPECT_EQ(got, expected);
  // Each settings class resolves by its name, as form files store it.
  for (Integer i = 0; i < registry->Count(); ++i)
    EXPECT_EQ(registry->FindByClassName(registry->Items(i)->ClassName()), registry->Items(i));
  // The units start in the list's order: the framework's first, the defaults last.
  EXPECT_STREQ(cxEditUnitName(TcxEditUnit::EditBase), "cxEdit");
  EXPECT_EQ(cxEditUnitCounter(TcxEditUnit::DataDefaults), -1);
  EXPECT_EQ(cxEditUnitName(TcxEditUnit::ShellComboBox), nullptr) << "the shell layer hands in its own";
}

// The formats unit's stop frees the format controller; settings freed after the stop do not
// make it again, and a new start serves new editors with a controller made anew.
TEST_F(EditorStartUpTest, StoppingFreesTheFormatControllerAndAStartMakesItAnew) {
  cxStartEditorUnits();
  EXPECT_STREQ(cxEditUnitName(TcxEditUnit::Formats), "cxFormats");
  EXPECT_STREQ(cxEditUnitName(TcxEditUnit::DateUtils), "cxDateUtils");
  auto before = std::make_unique<TcxTextEditProperties>(nullptr);
  ASSERT_NE(FindFormatController(), nullptr);
  EXPECT_TRUE(FindFormatController()->HasListener(before.get()));
  cxStopEditorUnits();
  EXPECT_EQ(FindFormatController(), nullptr);
  before.reset();
  EXPECT_EQ(FindFormatController(), nullptr) << "not made again to forget a listener";
  cxStartEditorUnits();
  auto after = std::make_unique<TcxTextEditProperties>(nullptr);
  TcxFormatController* controller = FindFormatController();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->HasListener(after.get()));
  EXPECT_FALSE(controller->DateEditFormat().empty());
  TDateTime date = 0;
  EXPECT_TRUE(ParseDateText("today", date));
  IcxFormatChangeListener* const listener = after.get();
  after.reset();
  EXPECT_FALSE(controller->HasListener(listener));
  cxStopEditorUnits();
  EXPECT_EQ(FindFormatController(), nullptr);
  EXPECT_EQ(cxEditUnitCounter(TcxEditUnit::Formats), 0);
}

// A later layer (the shell combo box's) hands in its steps for its own place: they run between
// the label's and the progress bar's registrations, and stop in reverse order, once.
namespace shellplace {
std::vector<std::string> Seen;
bool Registered(TClass AClass) { return GetEditPropertiesRegistry()->GetIndexByClass(AClass) >= 0; }
void Start() {
  Seen.push_back(std::string("start") + (Registered(TcxLabelProperties::StaticClass()) ? " after label" : "") +
                 (Registered(TcxProgressBarProperties::StaticClass()) ? " after progress bar" : ""));
}
void Stop() { Seen.push_back("stop"); }
}  // namespace shellplace

TEST_F(EditorStartUpTest, ALaterLayerTakesItsPlaceInTheList) {
  shellplace::Seen.clear();
  cxSetEditUnitSteps(TcxEditUnit::ShellComboBox, "shell", &shellplace::Start, &shellplace::Stop);
  cxStartEditorUnits();
  cxStartEditorUnits();
  EXPECT_STREQ(cxEditUnitName(TcxEditUnit::ShellComboBox), "shell") << "providing the editor set's units keeps it";
  EXPECT_EQ(cxEditUnitCounter(TcxEditUnit::ShellComboBox), -2);
  cxStopEditorUnits();
  cxStopEditorUnits();
  EXPECT_EQ(shellplace::Seen, (std::vector<std::string>{"start after label", "stop"}));
  cxSetEditUnitSteps(TcxEditUnit::ShellComboBox, nullptr, nullptr, nullptr);
}

TEST_F(EditorStartUpTest, ASecondStartChangesNothingAndStoppingLeavesNothing) {
  cxStartEditorUnits();
  TcxEditRepository* repository = GetDefaultEditRepository();
  const int items = repository->Count();
  const Integer kinds = GetEditPropertiesRegistry()->Count();
  TcxEditRepositoryItem* check = EditDataRepositoryItemsRegistry()->GetItemForValueType(TcxBooleanValueType::Class());
  ASSERT_TRUE(IsA<TcxEditRepositoryCheckBoxItem>(check));
  EXPECT_EQ(check->ListenerCount(), 1);
  cxStartEditorUnits();
  EXPECT_EQ(repository->Count(), items) << "no unit started twice";
  EXPECT_EQ(GetEditPropertiesRegistry()->Count(), kinds);
  EXPECT_EQ(check->ListenerCount(), 1);
  EXPECT_EQ(cxEditUnitCounter(TcxEditUnit::CheckBox), -2);

  TComponentWatch repositoryWatch(repository);
  TComponentWatch itemWatch(check);
  cxStopEditorUnits();
  EXPECT_TRUE(repositoryWatch) << "the first stop only counts back";
  EXPECT_TRUE(cxEditDataRepositoryItemsRegistryExists());
  cxStopEditorUnits();
  EXPECT_FALSE(itemWatch);
  EXPECT_FALSE(repositoryWatch);
  EXPECT_FALSE(cxEditDataRepositoryItemsRegistryExists());
  EXPECT_FALSE(cxDBEditRepositoryExists());
  EXPECT_FALSE(cxEditUnitsStarted());
  for (int u = 0; u < int(TcxEditUnit::Count); ++u) EXPECT_EQ(cxEditUnitCounter(TcxEditUnit(u)), 0) << u;
  // A stop more than the starts does nothing; a new start makes everything anew.
  cxStopEditorUnits();
  EXPECT_EQ(cxEditUnitCounter(TcxEditUnit::EditBase), 0);
  cxStartEditorUnits();
  EXPECT_TRUE(IsA<TcxEditRepositoryCheckBoxItem>(
      EditDataRepositoryItemsRegistry()->GetItemForValueType(TcxBooleanValueType::Class())));
  EXPECT_EQ(GetEditPropertiesRegistry()->Count(), kinds);
}

TEST_F(EditorStartUpTest, DefaultItemsOfValueTypes) {
  cxStartEditorUnits();
  TcxEditDataRegisteredRepositoryItems* r = EditDataRepositoryItemsRegistry();
  TcxEditRepositoryItem* text = r->GetFallbackItem();
  ASSERT_TRUE(IsA<TcxEditRepositoryTextItem>(text));
  const struct {
    TcxValueTypeClass Type;
    TClass Item;
  } cases[] = {
      {TcxStringValueType::Class(), TcxEditRepositoryTextItem::StaticClass()},
      {TcxIntegerValueType::Class(), TcxEditRepositoryTextItem::StaticClass()},
      {nullptr, TcxEditRepositoryTextItem::StaticClass()},
      {TcxBooleanValueType::Class(), TcxEditRepositoryCheckBoxItem::StaticClass()},
      {TcxCurrencyValueType::Class(), TcxEditRepositoryCurrencyItem::StaticClass()},
      {TcxDateTimeValueType::Class(), TcxEditRepositoryDateItem::StaticClass()},
      {TcxFMTBcdValueType::Class(), TcxEditRepositoryCurrencyItem::StaticClass()},
      {TcxSQLTimeStampValueType::Class(), TcxEditRepositoryDateItem::StaticClass()},
  };
  for (const auto& c : cases) EXPECT_EQ(r->GetItemForValueType(c.Type)->ClassType(), c.Item);
  EXPECT_NE(r->GetItemForValueType(TcxCurrencyValueType::Class()), r->GetItemForValueType(TcxFMTBcdValueType::Class()))
      << "each type its own item";
  // A second item for Boolean values with the same version: the first stays.
  auto* other = GetDefaultEditRepository()->CreateItem(TcxEditRepositoryCheckBoxItem::StaticClass());
  TcxEditRepositoryItem* check = r->GetItemForValueType(TcxBooleanValueType::Class());
  r->SetItemForValueType(TcxBooleanValueType::Class(), -1, other);
  EXPECT_EQ(r->GetItemForValueType(TcxBooleanValueType::Class()), check);
  EXPECT_EQ(other->ListenerCount(), 0);
  // The check box item freed: Boolean values fall back to the text item.
  delete check;
  EXPECT_EQ(r->GetItemForValueType(TcxBooleanValueType::Class()), text);
}

TEST_F(EditorStartUpTest, DefaultItemsOfFieldTypes) {
  cxStartEditorUnits();
  TcxEditDBRegisteredRepositoryItems* r = GetDefaultEditDBRepositoryItems();
  const struct {
    TFieldType Type;
    TClass Item;
  } cases[] = {
      {ftString, TcxEditRepositoryMaskItem::StaticClass()},   {ftInteger, TcxEditRepositoryMaskItem::StaticClass()},
      {ftBoolean, TcxEditRepositoryCheckBoxItem::StaticClass()}, {ftDate, TcxEditRepositoryDateItem::StaticClass()},
      {ftDateTime, TcxEditRepositoryDateItem::StaticClass()}, {ftTimeStamp, TcxEditRepositoryDateItem::StaticClass()},
      {ftTime, TcxEditRepositoryTimeItem::StaticClass()},     {ftMemo, TcxEditRepositoryMemoItem::StaticClass()},
      {ftGraphic, TcxEditRepositoryImageItem::StaticClass()}, {ftFmtMemo, TcxEditRepositoryBlobItem::StaticClass()},  {ftBlob, TcxEditRepositoryBlobItem::StaticClass()},
      {ftBytes, TcxEditRepositoryBlobItem::StaticClass()},    {ftTypedBinary, TcxEditRepositoryBlobItem::StaticClass()},
  };
  for (const auto& c : cases) EXPECT_EQ(r->EntryItemOfType(c.Type)->ClassType(), c.Item) << int(c.Type);
  EXPECT_NE(r->EntryItemOfType(ftDate), r->EntryItemOfType(ftDateTime)) << "each type its own item";
  EXPECT_TRUE(IsA<TcxEditRepositoryCurrencyItem>(r->GetCurrencyEntryItem()));
}

TEST_F(EditorStartUpTest, RepositoryItemsReadBackFromAForm) {
  cxStartEditorUnits();
  const char* text =
      "object Repository: TcxEditRepository\n"
      "  object CheckItem: TcxEditRepositoryCheckBoxItem\n"
      "    Properties.DisplayChecked = 'Yes'\n"
      "  end\n"
      "  object DateItem: TcxEditRepositoryDateItem\n"
      "  end\n"
      "  object ComboItem: TcxEditRepositoryComboBoxItem\n"
      "    Properties.DropDownRows = 12\n"
      "  end\n"
      "  object ButtonItem: TcxEditRepositoryButtonItem\n"
      "  end\n"
      "  object MRUItem: TcxEditRepositoryMRUItem\n"
      "  end\n"
      "  object ImageItem: TcxEditRepositoryImageItem\n"
      "    Properties.Stretch = True\n"
      "  end\n"
      "end\n";
  TMemoryStream source, binary;
  source.Write(text, Integer(strlen(text)));
  source.SetPosition(0);
  ObjectTextToBinary(source, binary);
  binary.SetPosition(0);
  TcxEditRepository repository(nullptr);
  ReadComponent(binary, &repository);
  ASSERT_EQ(repository.Count(), 6);
  auto* check = dynamic_cast<TcxEditRepositoryCheckBoxItem*>(repository.Items(0));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->Name(), "CheckItem");
  EXPECT_EQ(String(check->Properties()->DisplayChecked()), "Yes");
  EXPECT_TRUE(IsA<TcxEditRepositoryDateItem>(repository.Items(1)));
  auto* combo = dynamic_cast<TcxEditRepositoryComboBoxItem*>(repository.Items(2));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Properties()->DropDownRows(), 12);
  EXPECT_TRUE(IsA<TcxEditRepositoryButtonItem>(repository.Items(3)));
  EXPECT_TRUE(IsA<TcxEditRepositoryMRUItem>(repository.Items(4)));
  auto* image = dynamic_cast<TcxEditRepositoryImageItem*>(repository.Items(5));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->Properties()->Stretch());
}

TEST_F(EditorStartUpTest, AnImageComboItemLeavesAFreedImageList) {
  TcxEditRepository repository(nullptr);
  auto* item = static_cast<TcxEditRepositoryImageComboBoxItem*>(
      repository.CreateItem(TcxEditRepositoryImageComboBoxItem::StaticClass()));
  auto images = std::make_unique<TImageList>(nullptr);
  auto large = std::make_unique<TImageList>(nullptr);
  item->Properties()->SetImages(images.get());
  item->Properties()->SetLargeImages(large.get());
  images.reset();
  EXPECT_EQ(item->Properties()->Images(), nullptr);
  EXPECT_EQ(item->Properties()->LargeImages(), large.get());
  item->Notification(large.get(), opRemove);
  EXPECT_EQ(item->Properties()->LargeImages(), nullptr);
}

}  // namespace

// The tags file outside its view: where the "Tag" elements are, the renaming of the old
// feature name, the drop-down's texts and the tag index against the full lookup.

#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestUtil.h"
#include "app/uMainFormTags.h"
#include "qor/uQor_XML.h"

namespace {

using apptest::TAppFolders;

const char* const kWrappedTags =
    "<Settings><Tags>"
    "<Tag><tag>Lake</tag><Feature>Waterpoly</Feature><guid>{1}</guid></Tag>"
    "<Tag><tag>Meadow</tag><Feature>Park</Feature><guid>5</guid></Tag>"
    "</Tags></Settings>";

std::unique_ptr<TQor_XML> OpenTags(const std::string& File, const std::string& Text) {
  WriteFileText(File, Text);
  auto XML = std::make_unique<TQor_XML>(nullptr);
  XML->SetFilename(File);
  XML->SetActive(true);
  return XML;
}

TEST(MainFormTagsTest, TagsAreFoundUnderARootNamedTagsOrInsideAnyRoot) {
  TAppFolders Folders;
  struct {
    const char* Text;
    std::vector<std::string> Items;
  } Cases[] = {
      {"<Settings><Tags><Tag><tag>Lake</tag></Tag><Tag><tag>Meadow</tag></Tag></Tags></Settings>",
       {"", "Lake", "Meadow"}},
      {"<Tags><Tag><tag>Road</tag></Tag><Tag><tag>Lake</tag></Tag></Tags>", {"", "Road", "Lake"}},
      {"<Settings><Other/></Settings>", {""}},  // no "Tags": no tags, no error
      {"<Tags/>", {""}},
  };
  for (const auto& Case : Cases) {
    auto XML = OpenTags(Folders.Path("brelvox_tags.xml"), Case.Text);
    EXPECT_EQ(TagComboItems(*XML), Case.Items) << Case.Text;
    EXPECT_FALSE(MigrateTags(*XML)) << Case.Text;
    EXPECT_EQ(XML->StackDepth(), 0);
  }
}

TEST(MainFormTagsTest, SampleTagsFileGivesItsTagsInFileOrder) {
  TAppFolders Folders;
  std::filesystem::copy_file(apptest::SamplePath("brelvox_tags.xml"), Folders.Path("brelvox_tags.xml"));
  TQor_XML XML(nullptr);
  XML.SetFilename("brelvox_tags.xml");
  XML.SetActive(true);
  std::vector<std::string> Items = TagComboItems(XML);
  ASSERT_GT(Items.size(), 5u);
  EXPECT_EQ(Items[0], "");
  EXPECT_EQ(Items[1], "Road_2Lane");
  EXPECT_EQ(Items[2], "Freeway");
}

TEST(MainFormTagsTest, ParkIsRenamedAndSavedWithABackupOnceOnly) {
  TAppFolders Folders;
  auto XML = OpenTags(Folders.Path("brelvox_tags.xml"), kWrappedTags);
  EXPECT_TRUE(MigrateTags(*XML));
  EXPECT_FALSE(XML->IsModified());
  const std::string Saved = ReadFileText(Folders.Path("brelvox_tags.xml"));
  EXPECT_NE(Saved.find("<Feature>LandClassPoly</Feature>"), std::string::npos);
  EXPECT_EQ(Saved.find(">Park<"), std::string::npos);
  ASSERT_TRUE(std::filesystem::is_directory(Folders.Path("Backup")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folders.Path("Backup")),
                          std::filesystem::directory_iterator()),
            1);
  // A second start changes nothing.
  XML->Reload();
  EXPECT_FALSE(MigrateTags(*XML));
  EXPECT_EQ(ReadFileText(Folders.Path("brelvox_tags.xml")), Saved);
}

TEST(MainFormTagsTest, IndexResolvesAsTheFullLookup) {
  TTagTable Table = {
      {Variant("lake"), Variant("first"), Variant("Waterpoly"), Variant(" 12 ")},
      {Variant("LAKE"), Variant("second"), Variant("Road"), Variant("{2}")},
      {Variant("Odd"), Variant(""), Variant("NoSuchFeature"), Variant("{3}")},
      {Variant("Meadow"), Variant(""), Variant("Park"), Variant("5")},
      {Variant(" Spaced"), Variant(""), Variant("Road"), Variant("{4}")},
  };
  TTagIndex Index;
  Index.Build(Table);
  const char* Descriptions[] = {"Lake",         "  lAkE  \r\nScale=2", "odd",      "MEADOW\nx=1", "Spaced",
                                " Spaced",      "polygonhole",         "PolygonHole\r\n", "",    "Unknown",
                                "\nLake",       "Lake\rMore"};
  for (const char* D : Descriptions) {
    TTagLookup Want = LookupTag(Table, D), Got = Index.Lookup(D);
    EXPECT_EQ(Got.Found, Want.Found) << D;
    EXPECT_EQ(Got.Type, Want.Type) << D;
    EXPECT_EQ(Got.FeatureName, Want.FeatureName) << D;
    EXPECT_EQ(Got.Guid, Want.Guid) << D;
    EXPECT_EQ(Index.Resolves(D), Want.Found) << D;
  }
  // The first row in record order wins.
  EXPECT_EQ(Index.Lookup("lake").FeatureName, "Waterpoly");
  Table.erase(Table.begin());
  Index.Build(Table);
  EXPECT_EQ(Index.Lookup("lake").FeatureName, "Road");
}

}  // namespace

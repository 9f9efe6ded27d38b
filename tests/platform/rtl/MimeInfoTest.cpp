// The shared MIME-info database over a fixture of two data folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MimeInfo.h"
#include "platform/rtl/SettingsStore.h"

namespace {

class MimeInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = std::string(BX_TEST_OUTPUT_DIR) + "/rtl/mimeinfo";
    std::filesystem::remove_all(FDir);
    Write("user/mime/globs2",
          "# user's own\n"
          "60:application/x-brelvox-project:*.brelvox\n"
          "50:text/x-user-kml:*.kml\n");
    Write("system/mime/globs2",
          "# weight:type:pattern\n"
          "50:application/vnd.google-earth.kml+xml:*.kml\n"
          "50:application/x-compressed-tar:*.tar.gz\n"
          "50:application/gzip:*.gz\n"
          "10:text/x-readme:readme*\n"
          "80:text/x-makefile:makefile:cs\n"
          "50:text/plain:*.txt\n"
          "malformed line\n");
    Write("system/mime/application/vnd.google-earth.kml+xml.xml",
          "<?xml version=\"1.0\"?>\n<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" "
          "type=\"application/vnd.google-earth.kml+xml\">\n"
          "  <comment xml:lang=\"de\">KML-Datei</comment>\n"
          "  <comment>KML geographic data &amp; more</comment>\n"
          "</mime-type>\n");
    // A type named only by the "types" list, with a description.
    Write("system/mime/types", "image/x-typed\ntext/plain\n");
    Write("system/mime/image/x-typed.xml", "<mime-type type=\"image/x-typed\"><comment>Typed image</comment></mime-type>\n");
    Write("system/mime/generic-icons", "application/gzip:package-x-generic\ntext/plain:text-x-generic\n");
    Write("user/mime/generic-icons", "text/plain:user-text-icon\n");
    MimeInfoUseDataFolders({FDir + "/user", FDir + "/system"});
  }
  void TearDown() override {
    MimeInfoUseDataFolders({});
    std::error_code Ec;
    std::filesystem::remove_all(FDir, Ec);
  }
  void Write(const std::string& Rel, const std::string& Text) {
    std::filesystem::path P = FDir + "/" + Rel;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P) << Text;
  }
  std::string FDir;
};

TEST_F(MimeInfoTest, TypesByNameCommentsAndIcons) {
  struct TCase {
    const char* Name;
    const char* Type;
  } Cases[] = {
      {"a.kml", "text/x-user-kml"},                    // equal weight: the earlier folder's
      {"/some/folder/B.KML", "text/x-user-kml"},        // case does not count, the folder neither
      {"x.tar.gz", "application/x-compressed-tar"},     // the longer pattern of equal weight
      {"x.gz", "application/gzip"},
      {"README.md", "text/x-readme"},
      {"Makefile", "text/x-makefile"},
      {"plan.brelvox", "application/x-brelvox-project"},
      {"noext", ""},
      {"", ""},
      {"a.unknown", ""},
  };
  for (const TCase& C : Cases) EXPECT_EQ(MimeTypeOfFileName(C.Name), C.Type) << C.Name;
  EXPECT_EQ(MimeTypeComment("application/vnd.google-earth.kml+xml"), "KML geographic data & more");
  EXPECT_EQ(MimeTypeComment("application/gzip"), "");  // no type file
  EXPECT_EQ(MimeTypeComment("../../etc/passwd"), "");
  EXPECT_EQ(MimeTypeGenericIcon("application/gzip"), "package-x-generic");
  EXPECT_EQ(MimeTypeGenericIcon("text/plain"), "user-text-icon");
  EXPECT_EQ(MimeTypeGenericIcon("text/x-none"), "");
}

TEST_F(MimeInfoTest, LoadedOnceAndSafeFromManyThreads) {
  std::vector<std::thread> Threads;
  std::vector<int> Good(8, 0);
  for (int T = 0; T < 8; ++T)
    Threads.emplace_back([&, T] {
      for (int I = 0; I < 200; ++I)
        if (MimeTypeOfFileName("f.kml") == "text/x-user-kml" &&
            MimeTypeComment("application/vnd.google-earth.kml+xml") == "KML geographic data & more")
          ++Good[size_t(T)];
    });
  for (auto& T : Threads) T.join();
  for (int G : Good) EXPECT_EQ(G, 200);
  // Read once: a change of the files shows only after the database is read again.
  Write("user/mime/globs2", "90:text/x-later:*.kml\n");
  EXPECT_EQ(MimeTypeOfFileName("f.kml"), "text/x-user-kml");
  MimeInfoUseDataFolders({FDir + "/user", FDir + "/system"});
  EXPECT_EQ(MimeTypeOfFileName("f.kml"), "text/x-later");
}

// The settings store's classes root answers from the file types, read-only, with no file.
TEST_F(MimeInfoTest, TheClassesRootOfTheSettingsAnswersFromTheFileTypes) {
  TSettingsStore S("HKEY_CLASSES_ROOT");
  struct TCase {
    const char* Key;
    const char* Default;  // null: no such key
  } Cases[] = {
      {".kml", "text/x-user-kml"},
      {".KML", "text/x-user-kml"},
      {".brelvox", "application/x-brelvox-project"},
      {"application/vnd.google-earth.kml+xml", "KML geographic data & more"},
      {".unknown", nullptr},
      {"application/gzip", nullptr},  // a type without a description
      {"kml", nullptr},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(S.KeyExists(std::string("\\") + C.Key), C.Default != nullptr) << C.Key;
    ASSERT_EQ(S.OpenKeyReadOnly(std::string("\\") + C.Key), C.Default != nullptr) << C.Key;
    if (!C.Default) continue;
    EXPECT_EQ(S.GetDataType(""), rdString);
    EXPECT_EQ(S.ReadString(""), C.Default) << C.Key;
    S.CloseKey();
  }
  // Nothing is written, and a refused change leaves what the types say.
  ASSERT_TRUE(S.OpenKeyReadOnly(".kml"));
  EXPECT_THROW(S.WriteString("", "changed"), ERegistryException);
  EXPECT_EQ(S.ReadString(""), "text/x-user-kml");
  EXPECT_THROW(S.WriteInteger("n", 1), ERegistryException);
  EXPECT_FALSE(S.ValueExists("n"));
  S.CloseKey();
  EXPECT_THROW(S.OpenKey(".new", true), ERegistryException);
  EXPECT_FALSE(S.KeyExists(".new"));
  EXPECT_THROW(S.DeleteKey(".kml"), ERegistryException);
  EXPECT_TRUE(S.KeyExists(".kml"));
  EXPECT_FALSE(std::filesystem::exists(S.FileName()));
  // Listing the root gives every extension with a type and every type with a description,
  // whatever was asked before; the listing is made once (a later change of the files shows in
  // a new store).
  EXPECT_EQ(S.KeyNames(), (std::vector<String>{".brelvox", ".gz", ".kml", ".tar.gz", ".txt",
                                              "application/vnd.google-earth.kml+xml", "image/x-typed"}));
  EXPECT_TRUE(S.HasSubKeys());
  ASSERT_TRUE(S.OpenKeyReadOnly("\\.tar.gz"));
  EXPECT_EQ(S.ReadString(""), "application/x-compressed-tar");
  EXPECT_TRUE(S.KeyNames().empty());
  S.CloseKey();
  // Another root of the same store is a file again.
  S.SetRootName("HKEY_CURRENT_USER");
  EXPECT_FALSE(S.KeyExists(".kml"));
}

}  // namespace

// The content seam: finding the content folder at run time, and reading files through SDL's streams.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using platform_test::TempFolder;

// Creates the parent folders and replaces an existing file. Binary mode keeps line endings as
// given, which the byte-for-byte comparison below relies on.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ContentFiles, TheContentFolderIsFoundBesideTheProgramOrInItsInstalledDataFolder) {
  TempFolder tree;
  const fs::path bin = tree.path() / "bin";
  const fs::path beside = bin / "assets";
  const fs::path installed = tree.path() / "share" / "tiptoe" / "assets";
  fs::create_directories(bin);
  fs::create_directories(beside);  // a folder without project.json is not content
  const fs::path built_in = TIPTOE_ASSETS_DIR;

  struct Case {
    const char* what;
    const char* env;
    bool beside, installed;
    fs::path expected;
  };
  // The order of preference is the environment value, the folder beside the program, the installed
  // folder, then the built-in path. The environment value wins even though /somewhere/else has no
  // project.json put there by the test.
  const Case cases[] = {
      {"nothing found: the tree it was built from", nullptr, false, false, built_in},
      {"an empty $TIPTOE_ASSETS counts as unset", "", false, false, built_in},
      {"installed", nullptr, false, true, installed},
      {"beside the program, before the installed folder", nullptr, true, true, beside},
      {"$TIPTOE_ASSETS before everything", "/somewhere/else", true, true, "/somewhere/else"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one tree, so the markers of the previous case go first. Removing a file that
    // is not there is no error.
    fs::remove(beside / "project.json");
    fs::remove(installed / "project.json");
    if (c.beside) Write(beside / "project.json", "{}");
    if (c.installed) Write(installed / "project.json", "{}");
    EXPECT_EQ(Assets::FindRoot(c.env, bin), c.expected);
  }
  // With no program folder known, there is nothing to search beside, and the built-in path is the
  // answer.
  EXPECT_EQ(Assets::FindRoot(nullptr, ""), built_in);
}

TEST(ContentFiles, ReadsEveryByteAndNamesTheFileItCannotRead) {
  TempFolder folder;
  // The length is passed explicitly because the zero byte after PNG would otherwise end the string
  // there.
  const std::string bytes("PNG\0\r\n\x1a\n\xff tail", 13);
  Write(folder.path() / "pictures" / "a.png", bytes);
  EXPECT_EQ(Assets::ReadText(folder.path() / "pictures" / "a.png", "pictures/a.png"), bytes);
  EXPECT_EQ(Assets::ReadBytes(folder.path() / "pictures" / "a.png", "pictures/a.png"),
            std::vector<uint8_t>(bytes.begin(), bytes.end()));
  Write(folder.path() / "empty.txt", "");
  // An empty file is valid content and must not be confused with one that cannot be read.
  EXPECT_EQ(Assets::ReadText(folder.path() / "empty.txt", "empty.txt"), "");

  EXPECT_TRUE(Assets::Exists(folder.path() / "pictures" / "a.png"));
  EXPECT_FALSE(Assets::Exists(folder.path() / "pictures"));  // a folder is not a file
  EXPECT_FALSE(Assets::Exists(folder.path() / "missing.json"));
  try {
    Assets::ReadText(folder.path() / "missing.json", "data/missing.json");
    ADD_FAILURE() << "read a missing file";
  } catch (const ContentError& e) {
    // The message uses the second argument, the name inside the content, and not the temporary
    // path on disk.
    EXPECT_STREQ(e.what(), "data/missing.json: cannot be read");
  }
}

}  // namespace
}  // namespace engine

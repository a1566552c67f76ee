/*
 * Checks how the user data folder is chosen: an accepted override is created and made absolute,
 * and a refused one logs an error and changes nothing. The choice is global, so each step builds
 * on the one before.
 */
#include "engine/platform/UserData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using platform_test::LogRecorder;
using platform_test::TempFolder;
using platform_test::WriteBytes;

TEST(UserDataTest, OverrideIsCreatedAbsoluteAndABadOneKeepsThePreviousChoice) {
  Log::SetEcho(false);
  TempFolder temp;
  const std::filesystem::path nested = temp.path() / "a" / "b";
  ASSERT_TRUE(UserData::SetOverride(nested.string() + "/"));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // The trailing slash given above must be gone, as the paths are compared as written.
  EXPECT_EQ(UserData::Folder(), nested);
  EXPECT_EQ(UserData::KnownFolder(), nested);

  // A relative folder is taken relative to the working directory of the moment, and stays put after.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  ASSERT_TRUE(UserData::SetOverride("rel"));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(UserData::Folder(), temp.path() / "rel");

  WriteBytes(temp.path() / "file", "x");
  LogRecorder recorder;
  // Three refusals, one error each: an existing file, a path beneath a file, and an empty path.
  EXPECT_FALSE(UserData::SetOverride(temp.path() / "file"));
  EXPECT_FALSE(UserData::SetOverride(temp.path() / "file" / "under"));
  EXPECT_FALSE(UserData::SetOverride(""));
  EXPECT_EQ(recorder.Errors().size(), 3u);
  EXPECT_EQ(UserData::Folder(), temp.path() / "rel");
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine

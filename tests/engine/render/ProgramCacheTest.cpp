/*
 * Takes compiled shader programs through the cache's text form and its files. A program is stored
 * under a key made from the driver's strings and both shader sources, and is given back only when
 * the key, length and checksum all agree. The tests damage one good file in several ways and
 * expect the matching reason for each, then check writing, replacing and missing folders.
 */
#include "engine/render/ProgramCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

TEST(ProgramCache, KeepsAProgramAndRefusesEveryFileThatIsNotOne) {
  const uint64_t key = ProgramKey("Mesa", "llvmpipe", "OpenGL ES 3.2", "vertex", "fragment");
  const ProgramBinary program{0x875f, {1, 2, 3, 4, 5, 6, 7, 8}};
  const std::string good = FormatCachedProgram(key, program);
  std::string why;
  const auto read = ParseCachedProgram(good, key, &why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->format, program.format);
  EXPECT_EQ(read->bytes, program.bytes);

  std::string flipped = good;
  // One bit of the last byte changes, so the length still fits and only the checksum can tell.
  flipped.back() ^= 0x40;
  const struct {
    const char* what;
    std::string file;
    uint64_t key;
    const char* why;
  } refused[] = {
      {"empty", "", key, "shorter than its header"},
      {"cut in its header", good.substr(0, 20), key, "shorter than its header"},
      {"another file", "PNG" + good.substr(3), key, "not a program file"},
      {"another driver", good, key + 1, "made for another driver or other shaders"},
      {"cut in its body", good.substr(0, good.size() - 1), key, "its length does not match its header"},
      {"longer", good + "x", key, "its length does not match its header"},
      {"damaged", flipped, key, "damaged (its checksum does not match)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseCachedProgram(c.file, c.key, &why));
    EXPECT_EQ(why, c.why);
  }
}

TEST(ProgramCache, EveryPartOfTheKeyCounts) {
  const uint64_t key = ProgramKey("Mesa", "llvmpipe", "3.2", "vs", "fs");
  for (const uint64_t other :
       {ProgramKey("Mesa2", "llvmpipe", "3.2", "vs", "fs"),
        ProgramKey("Mesa", "llvmpipe ", "3.2", "vs", "fs"), ProgramKey("Mesa", "llvmpipe", "3.3", "vs", "fs"),
        ProgramKey("Mesa", "llvmpipe", "3.2", "vs2", "fs"),
        ProgramKey("Mesa", "llvmpipe", "3.2", "vs", "fs2"),
        ProgramKey("Mesa", "llvmpipe", "3.2", "v", "sfs")})
    EXPECT_NE(key, other);
}

TEST(ProgramCache, FilesAreWrittenWholeAndOnlyInAFolderThatExists) {
  platform_test::TempFolder data;
  // The programs folder does not exist yet, but its parent does, and the first write has to create
  // it.
  const std::filesystem::path file = data.path() / "programs" / "sprite.bin";
  const ProgramBinary program{7, {9, 8, 7}};
  std::string why;
  EXPECT_FALSE(ReadCachedProgram(file, 1, &why));
  EXPECT_EQ(why, "");  // no file is no fault
  ASSERT_TRUE(WriteCachedProgram(file, 1, program, &why)) << why;
  // The second program is shorter than the first, so any bytes left over from the old file would
  // show in the read below.
  ASSERT_TRUE(WriteCachedProgram(file, 1, {7, {6, 5}}, &why)) << why;
  const auto read = ReadCachedProgram(file, 1, &why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->bytes, (std::vector<uint8_t>{6, 5}));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));

  // Here the parent is missing as well: the write must fail and leave no folder behind.
  const std::filesystem::path gone = data.path() / "gone" / "programs" / "sprite.bin";
  EXPECT_FALSE(WriteCachedProgram(gone, 1, program, &why));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "gone"));
}

}  // namespace
}  // namespace engine

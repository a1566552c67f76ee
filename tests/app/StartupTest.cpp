/*
 * Runs the built program as a child process and judges it by exit code and printed text: 0 for a
 * sound run, 1 for refused content, 2 for a refused command line. Tests of broken content copy the
 * assets to a temporary folder, damage one file there and point TIPTOE_ASSETS at the copy, so the
 * real assets stay untouched.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
  // -1 when the pipe could not be opened or the process did not exit normally.
  int exit_code;
  std::string output;
};

// Runs the real program with `args`, standard error folded into the output.
ProcessRun RunTiptoe(const std::string& env, const std::string& args) {
  // `env` stands before the binary, so the shell sets those variables for this one run. Nothing is
  // quoted here: both strings must already be valid shell text.
  const std::string command = env + " " TIPTOE_BINARY " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  // Reads until fread returns 0, since closing the pipe early could end a program that is still
  // printing.
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Startup, HeadlessRunOfTheRealContentEndsCleanly) {
  engine::platform_test::TempFolder data;
  const ProcessRun run = RunTiptoe("", "--headless --frames 120 --data-dir " + data.path().string());
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

// The game never starts on half-loaded content: the whole build list is checked before the first frame.
TEST(Startup, MalformedContentStopsBeforeTheFirstFrameNamingFileAndPointer) {
  engine::platform_test::TempFolder data;
  engine::platform_test::TempFolder content;
  fs::copy(TIPTOE_ASSETS_DIR, content.path(), fs::copy_options::recursive);
  // Opening truncates the copied file, and the temporary stream closes at the semicolon, so the
  // new text is on disk before the program starts. The JSON itself is valid; only the type of
  // Index is wrong.
  std::ofstream(content.path() / "data/levels/Level02.json")
      << R"({"type": "LevelData", "name": "Level02", "Index": "two"})";
  const ProcessRun run = RunTiptoe("TIPTOE_ASSETS=" + content.path().string(),
                                   "--headless --frames 5 --data-dir " + data.path().string());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("data/levels/Level02.json: /Index: expected an integer, got a string"),
            std::string::npos)
      << run.output;
}

// A level that parses but lacks a part its play components need is refused the same way, by object path.
TEST(Startup, LevelMissingAPlayPartStopsBeforeTheFirstFrame) {
  engine::platform_test::TempFolder data;
  engine::platform_test::TempFolder content;
  fs::copy(TIPTOE_ASSETS_DIR, content.path(), fs::copy_options::recursive);
  const fs::path sleeper = content.path() / "prefabs/play/sleeper.json";
  std::string text = (std::ostringstream() << std::ifstream(sleeper).rdbuf()).str();
  const std::string tag = R"("tag": "End")";
  // Without the tag there would be nothing to damage, and replace would throw on npos.
  ASSERT_NE(text.find(tag), std::string::npos);
  text.replace(text.find(tag), tag.size(), R"("tag": "Untagged")");
  std::ofstream(sleeper) << text;
  const ProcessRun run = RunTiptoe("TIPTOE_ASSETS=" + content.path().string(),
                                   "--headless --frames 5 --data-dir " + data.path().string());
  EXPECT_EQ(run.exit_code, 1);
  // The one damaged prefab must be reported for both levels, so the check may not stop at the
  // first failure.
  for (const char* level : {"levels/level01.json: Level01", "levels/level03.json: Level03"}) {
    EXPECT_NE(run.output.find(std::string(level) + R"(: an exit but no body part tagged "End")"),
              std::string::npos)
        << run.output;
  }
}

// With a window (off-screen here) the content check runs while the window and GL start: a broken file
// still stops the start-up by name, and a sound start shows the title's portrait as the window's icon.
TEST(Startup, WindowedStartChecksTheContentAndSetsTheIcon) {
  const std::string window = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  engine::platform_test::TempFolder data;
  const ProcessRun sound = RunTiptoe(window, "--frames 1 --data-dir " + data.path().string());
  // A run that fell back to headless says nothing about the window or icon, so the test skips
  // before trying broken content.
  if (sound.output.find("running headless") != std::string::npos)
    GTEST_SKIP() << "no GL ES window on this machine: " << sound.output;
  EXPECT_EQ(sound.exit_code, 0) << sound.output;
  // The icon is judged only by the absence of this message.
  EXPECT_EQ(sound.output.find("keeps no icon"), std::string::npos) << sound.output;

  engine::platform_test::TempFolder content;
  fs::copy(TIPTOE_ASSETS_DIR, content.path(), fs::copy_options::recursive);
  std::ofstream(content.path() / "data/levels/Level02.json")
      << R"({"type": "LevelData", "name": "Level02", "Index": "two"})";
  const ProcessRun broken = RunTiptoe(window + " TIPTOE_ASSETS=" + content.path().string(),
                                      "--frames 1 --data-dir " + data.path().string());
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_NE(broken.output.find("data/levels/Level02.json: /Index: expected an integer, got a string"),
            std::string::npos)
      << broken.output;
}

TEST(Startup, BadCommandLineIsRefusedWithUsage) {
  // In order: a missing value, a negative count, a zero step, an unknown flag, and a port above
  // 65535, the highest there is.
  for (const char* args : {"--frames", "--frames -3", "--fixed-dt 0", "--bogus", "--automation-port 70000"}) {
    SCOPED_TRACE(args);
    const ProcessRun run = RunTiptoe("", args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.output.find("usage: tiptoe"), std::string::npos) << run.output;
  }
  // The flag and its form are good here, so only the check of the store's name can refuse it.
  const ProcessRun store = RunTiptoe("", "--headless --frames 1 --store nokia");
  EXPECT_EQ(store.exit_code, 2);
  EXPECT_NE(store.output.find("unknown store \"nokia\""), std::string::npos) << store.output;
}

}  // namespace

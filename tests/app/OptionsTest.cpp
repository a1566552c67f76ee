/*
 * Tests the command line both ways: the help text is taken apart line by line and fed back to
 * ParseOptions, and single options are tried with good and bad values. ParseOptions answers
 * std::nullopt on success and an error text otherwise, so comparing with nullopt is how a test
 * tells acceptance from refusal.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

using tiptoe::Options;
using tiptoe::ParseOptions;

// A good value for each kind of value the help names.
const std::map<std::string, std::string> kExamples = {
    {"N", "5"}, {"S", "0.02"}, {"DIR", "/tmp"}, {"NAME", "oppo"}, {"WxH", "540x1170"}};

// The help is read as a person reads it: every flag it lists, with its value, must parse; and the
// parser takes no flag the help leaves out.
TEST(Options, HelpListsEveryFlagTheParserAccepts) {
  const std::string help = tiptoe::Usage();
  // Group 1 is the long flag, 2 the optional value placeholder, 3 the optional short form. At
  // least two spaces must part them from the description, or the line does not match.
  const std::regex line(R"(^  (--[a-z-]+)(?: ([A-Za-z]+))?(?:, (-[a-z]))?  +\S.*$)");
  std::istringstream in(help);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "usage: tiptoe [OPTIONS]");
  size_t listed = 0;
  for (; std::getline(in, text); ++listed) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << "not one flag a line: " << text;
    std::vector<std::string> args{m[1]};
    if (m[2].matched) {
      ASSERT_TRUE(kExamples.contains(m[2])) << "no example value for " << m[2];
      args.push_back(kExamples.at(m[2]));
    }
    Options options;
    EXPECT_EQ(ParseOptions(args, options), std::nullopt) << text;
    if (m[3].matched) {
      args[0] = m[3];
      EXPECT_EQ(ParseOptions(args, options), std::nullopt) << text;
    }
  }
  // Equal counts alone would let a misnamed line stand in for a missing flag, so each name is
  // searched for as well.
  EXPECT_EQ(listed, tiptoe::Flags().size());
  for (const tiptoe::Flag& flag : tiptoe::Flags())
    EXPECT_NE(help.find(std::string("  ") + flag.name), std::string::npos) << flag.name;
  Options options;
  EXPECT_EQ(ParseOptions({"--fullscreen"}, options), "unknown argument \"--fullscreen\"");
}

TEST(Options, WindowSizeIsTwoSidesInRange) {
  Options options;
  ASSERT_EQ(ParseOptions({"--window", "540x1260"}, options), std::nullopt);
  EXPECT_EQ(options.window->width, 540);
  EXPECT_EQ(options.window->height, 1260);
  // "100x960" and "540x9000" are well formed and fail on range alone.
  for (const char* bad :
       {"540", "540x", "x960", "540x960x2", "-540x960", "100x960", "540x9000", "540 x960"}) {
    Options refused;
    EXPECT_NE(ParseOptions({"--window", bad}, refused), std::nullopt) << bad;
  }
  EXPECT_EQ(ParseOptions({"--window"}, options), "--window needs a value: WxH");
}

TEST(Options, VersionIsTheBuildsVersion) {
  Options options;
  ASSERT_EQ(ParseOptions({"--version"}, options), std::nullopt);
  EXPECT_TRUE(options.version);
  // regex_match must cover the whole text, so a suffix such as "1.2.3-beta" fails.
  EXPECT_TRUE(std::regex_match(tiptoe::VersionText(), std::regex(R"(tiptoe \d+\.\d+\.\d+)")))
      << tiptoe::VersionText();
}

}  // namespace

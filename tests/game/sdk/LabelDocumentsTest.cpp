// Reading the label configuration's remote documents: the value conventions, unknown and missing members,
// hostile nesting; and the server settings that the addresses are built from.
#include "sdk/LabelDocuments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/platform/PlatformTestSupport.h"
#include "sdk/LabelServer.h"

namespace {

using engine::Json;
using engine::ReadError;

// The message of the failure reading `text` as T, or "" when it reads.
template <class T>
std::string FailureOf(const std::string& text) {
  // Parsing and record reading share one try block, so a failure in either step comes back as
  // text. Only ReadError is caught; another exception type would escape and fail the test.
  try {
    ReadLabelRecord<T>(ParseLabelJson(text));
    return "";
  } catch (const ReadError& e) {
    return DescribeLabelError(e);
  }
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(LabelDocuments, IntegersAreNumbersOrNumericTexts) {
  // Rows with an error leave value at 0, and it is not compared. Numbers and numeric texts follow
  // the same rules: 1.9 is cut to 1, and the text "1e3" reads as 1000. Blanks around a number are
  // accepted, but trailing letters as in "5abc" are not. 2147483647 is the largest value that
  // fits, and 2147483648 is refused instead of wrapping round.
  struct Case {
    const char* json;
    int value;
    const char* error;  // part of the failure; null when it reads
  } cases[] = {
      {"1", 1, nullptr},
      {"\"1\"", 1, nullptr},
      {"-3", -3, nullptr},
      {"\" 42 \"", 42, nullptr},
      {"1.9", 1, nullptr},  // cut toward zero
      {"-1.9", -1, nullptr},
      {"\"1e3\"", 1000, nullptr},
      {"2147483647", 2147483647, nullptr},
      {"2147483648", 0, "integer out of range"},
      {"-2147483649", 0, "integer out of range"},
      {"3e10", 0, "integer out of range"},
      {"\"abc\"", 0, "expected an integer, got the text \"abc\""},
      {"\"\"", 0, "expected an integer"},
      {"\"5abc\"", 0, "expected an integer"},
      {"true", 0, "expected an integer, got a boolean"},
      {"null", 0, "expected an integer, got null"},
      {"[1]", 0, "expected an integer, got an array"},
  };
  for (const Case& c : cases) {
    // The value is set into a whole document, so 1.9 becomes {"code": 1.9}, and a failure message
    // names the member by its path, "/code".
    const std::string doc = std::string(R"({"code": )") + c.json + "}";
    const std::string error = FailureOf<LabelStatus>(doc);
    if (c.error) {
      EXPECT_TRUE(Contains(error, std::string("/code: ") + c.error)) << c.json << ": " << error;
    } else {
      // This has to be an assertion that stops the test: the next line reads the same document
      // outside any try block and would throw if the read had failed.
      ASSERT_EQ(error, "") << c.json;
      EXPECT_EQ(ReadLabelRecord<LabelStatus>(ParseLabelJson(doc)).code.value, c.value) << c.json;
    }
  }
}

TEST(LabelDocuments, TextsAreAnyValueInItsTextForm) {
  // A JSON text loses its quotes, while any other value keeps its JSON spelling. The number 110000
  // therefore reads as "110000", null as the four letters "null", and an array or object as its
  // compact form.
  const std::pair<const char*, const char*> cases[] = {
      {R"("北京市")", "北京市"}, {R"("")", ""},    {"110000", "110000"},         {"1.5", "1.5"},
      {"true", "true"},          {"null", "null"}, {R"([1,"a"])", R"([1,"a"])"}, {R"({"b":1})", R"({"b":1})"},
  };
  for (const auto& [json, text] : cases) {
    EXPECT_EQ(
        ReadLabelRecord<LabelCityReply>(ParseLabelJson(std::string(R"({"City": )") + json + "}")).City.value,
        text)
        << json;
  }
}

TEST(LabelDocuments, UnknownMembersAreIgnoredAndMissingOnesNamed) {
  // Unknown members stand at two depths, "version" and "extra" in the document and "note" inside a
  // switch. The list in "blocked" stays one text, and a switchvalue is an integer under "special"
  // but a text under "selfswitch".
  const LabelData data = ReadLabelRecord<LabelData>(ParseLabelJson(R"({
      "blocked": "3,5", "version": 7, "extra": {"deep": [1, 2]},
      "special": [{"switchname": "a", "switchvalue": 1, "note": "x"}],
      "common": [], "selfswitch": [{"switchname": "n", "switchvalue": "12"}]})"));
  EXPECT_EQ(data.blocked.value, "3,5");
  // The size is asserted first because indexing an empty list below would be undefined behaviour.
  ASSERT_EQ(data.special.size(), 1u);
  EXPECT_EQ(data.special[0].switchname.value, "a");
  EXPECT_EQ(data.special[0].switchvalue.value, 1);
  EXPECT_TRUE(data.common.empty());
  ASSERT_EQ(data.selfswitch.size(), 1u);
  EXPECT_EQ(data.selfswitch[0].switchvalue.value, "12");

  // Each document has exactly one thing wrong, so the expected message does not depend on the
  // order in which members are read. The path leads to the exact spot: index 0 of "special" gives
  // "/special/0/switchvalue".
  const std::pair<const char*, const char*> bad[] = {
      {R"({"special": [], "common": [], "selfswitch": []})", "/blocked: the member is missing"},
      {R"({"blocked": "", "special": [{"switchname": "a"}], "common": [], "selfswitch": []})",
       "/special/0/switchvalue: the member is missing"},
      {R"({"blocked": "", "special": {}, "common": [], "selfswitch": []})",
       "/special: expected an array, got an object"},
      {R"({"blocked": "", "special": [], "common": [7], "selfswitch": []})",
       "/common/0: expected an object, got an integer"},
      {R"([])", "expected an object, got an array"},
  };
  for (const auto& [doc, error] : bad)
    EXPECT_TRUE(Contains(FailureOf<LabelData>(doc), error)) << doc << ": " << FailureOf<LabelData>(doc);
}

TEST(LabelDocuments, TextsThatAreNotJsonOrTooDeepAreRefused) {
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // The arrays stop one short of the limit because the enclosing object adds a level: 63 arrays
  // and one object make 64, the deepest document still accepted.
  const std::string shallow = std::string(kLabelMaxDepth - 1, '[') + std::string(kLabelMaxDepth - 1, ']');
  // A number too large for a double is refused while parsing, wherever it stands, so 1e400 is
  // reported as not being JSON and not as an integer out of range.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not JSON"},
      {"<html>502 Bad Gateway</html>", "not JSON"},
      {R"({"code": 1000)", "not JSON"},
      {"{\"City\": \"\xff\xfe\"}", "not JSON"},  // not UTF-8
      {R"({"code": 1e400, "data": {}})", "not JSON: number overflow parsing '1e400'"},
      {R"({"code": 1000, "data": {"special": [{"switchvalue": -1e999}]}})", "not JSON: number overflow"},
      {R"({"a": )" + deep + "}", "nested deeper than 64 levels"},
  };
  for (const auto& [text, error] : cases) {
    try {
      ParseLabelJson(text);
      // This records the failure without leaving the loop, so the remaining rows are still tried.
      ADD_FAILURE() << "accepted: " << text.substr(0, 40);
    } catch (const ReadError& e) {
      EXPECT_TRUE(Contains(e.what(), error)) << text.substr(0, 40) << ": " << e.what();
    }
  }
  EXPECT_NO_THROW(ParseLabelJson(R"({"a": )" + shallow + "}"));
}

// --- where the documents come from ---

class LabelServerTest : public ::testing::Test {
 protected:
  // The asset root is process-wide, and a test here points it at a temporary folder that is
  // removed afterwards. TearDown also runs after a failed assertion, so later tests find the real
  // assets again.
  void TearDown() override { engine::Assets::SetRoot(TIPTOE_ASSETS_DIR); }
};

TEST_F(LabelServerTest, TheShippedSettingsNamePlaceholderHostsOverHttps) {
  const LabelServer server = LabelServer::Load();
  // Names ending in ".example" are reserved and belong to no real server, so the shipped settings
  // cannot reach one.
  EXPECT_TRUE(server.accountHost.ends_with(".example")) << server.accountHost;
  EXPECT_TRUE(server.resourceHost.ends_with(".example")) << server.resourceHost;
  // An address is the scheme, the host as configured and a fixed path simply joined, which is why
  // the next test insists that a host brings no scheme, path, query or user part of its own.
  EXPECT_EQ(server.LocationUrl(), "https://" + server.accountHost + "/commonlogin");
  EXPECT_EQ(server.LabelBaseUrl(), "https://" + server.resourceHost + "/label/");
}

TEST_F(LabelServerTest, AHostThatCouldBendTheAddressIsRefused) {
  engine::platform_test::TempFolder root;
  // An output file stream does not create folders; without this one the writes below would fail
  // silently and Load would find no file.
  std::filesystem::create_directories(root.path() / "config");
  engine::Assets::SetRoot(root.path());
  // A port is accepted from 1 to 65535, so 0 and 65536 are the refused neighbours. A hyphen may
  // stand inside a name part, as in "cdn-1", but not at its start or end. Capitals, empty parts
  // and a colon without a port are refused too.
  struct Case {
    std::string host;
    bool ok;
  } cases[] = {
      {"res.tiptoe-games.example", true},
      {"127.0.0.1:8443", true},
      {"cdn-1.example:65535", true},
      {"", false},
      {"https://res.example", false},
      {"res.example/label", false},
      {"res.example?x=", false},
      {"user@res.example", false},
      {"Res.Example", false},
      {"res..example", false},
      {"-res.example", false},
      {"res-.example", false},
      {"res.example:", false},
      {"res.example:0", false},
      {"res.example:65536", false},
      {"res.example:80:80", false},
      {"res example", false},
  };
  for (const Case& c : cases) {
    // Opening the file truncates what the previous row wrote, and the temporary stream closes at
    // the end of the statement, so the text is complete on disk before Load reads it.
    std::ofstream(root.path() / LabelServer::kSettingsPath)
        << Json{{"accountHost", "account.example"}, {"resourceHost", c.host}}.dump();
    if (c.ok) {
      EXPECT_EQ(LabelServer::Load().resourceHost, c.host);
      continue;
    }
    try {
      LabelServer::Load();
      ADD_FAILURE() << "accepted " << c.host;
    } catch (const engine::ContentError& e) {
      // The account host is valid in every row, so the error has to name the resource host, along
      // with the settings file.
      EXPECT_TRUE(Contains(e.what(), "config/label_server.json: /resourceHost")) << e.what();
    }
  }
  std::ofstream(root.path() / LabelServer::kSettingsPath) << R"({"accountHost": "a.example", "port": 1})";
  EXPECT_THROW(LabelServer::Load(), engine::ContentError) << "unknown members of a settings file are errors";
}

}  // namespace

// The label configuration client with a scripted transport: the requests it makes, the province cut,
// the region decision, switches and settings, the exact log lines, the table listener and the fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/Class.h"
#include "game/sdk/LabelTestSupport.h"
#include "sdk/ViRaziUtilLoader.h"

namespace {

using namespace label_test;

// Drives the loader through a scripted transport that holds each request until the test answers
// it, then reads the outcome from the loader's fields, log lines and switch table. Reset swaps in
// a new loader and transport for loops that need a clean start. Settings apply once the label
// document arrives; switches wait for the region decision, which needs the province, the region
// list and the label document, or the label document alone when its blocked list is empty. The
// Answer helpers serve the oldest waiting request for their address, so the request must come
// first.
TEST_F(LabelLoaderTest, InitLabelAsksForTheThreeDocumentsAtOnce) {
  LogRecorder log;
  loader_->initLabel("tiptoe_default");
  // The fixture's clock steps by one on each read, so 123 here and 124 after reGetLabelConfig also
  // show that nothing else reads it in between.
  EXPECT_EQ(net_->Urls(), (std::vector<std::string>{
                              kLocationUrl,
                              kRegionsUrl,
                              "https://res.test.example/label/tiptoe_default.json?t=1700000000123",
                          }));
  EXPECT_EQ(Lines(log), std::vector<std::string>{"initLabel:tiptoe_default"});
  EXPECT_EQ(loader_->_labelName, "tiptoe_default");

  // A failed code counts; reGetLabelConfig clears the count and asks again, with a fresh time stamp.
  AnswerLabel(R"({"code": 1001})");
  // The reply is an HTTP 200; what fails is the code inside the JSON, where accepted documents
  // carry 1000.
  EXPECT_EQ(loader_->getLabelConfigTimes, 1);
  loader_->reGetLabelConfig();
  EXPECT_EQ(loader_->getLabelConfigTimes, 0);
  EXPECT_EQ(net_->Urls().back(), "https://res.test.example/label/tiptoe_default.json?t=1700000000124");
}

TEST_F(LabelLoaderTest, NamesThatCannotGoIntoAnAddressAreRefusedBeforeAnyRequest) {
  // One loader serves all rounds without Reset. That works because a refused name leaves neither a
  // request nor a stored label name behind.
  for (const std::string name : {"", "Tiptoe", "a/b", "../x", "a.json?x=1", "a b", "a%2f", "标签", "a\nb"}) {
    LogRecorder log;
    loader_->initLabel(name);
    EXPECT_TRUE(net_->requests.empty()) << name;
    ASSERT_EQ(log.Errors().size(), 1u) << name;
    EXPECT_TRUE(Contains(log.Errors()[0], "refused the label name")) << log.Errors()[0];
    // Matters for the name with the line break: copied raw into the message, it would split the
    // entry in two.
    EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos) << "no forged log lines";
    EXPECT_EQ(loader_->_labelName, "");
  }
  LogRecorder log;
  loader_->reGetLabelConfig();  // before any initLabel
  EXPECT_TRUE(net_->requests.empty());
  EXPECT_EQ(log.Errors().size(), 1u);
}

// The province is the first two characters of the place, counted as characters and not bytes:
// 浙江省杭州市 gives 浙江, Tokyo gives To, and the number 110000 is read as text and gives 11. Country
// stands in when the reply has no City, but a key such as CityCode is enough to make the loader
// insist on City. A place that starts with 省 leaves nothing and counts as a failure.
TEST_F(LabelLoaderTest, TheProvinceIsCutFromThePlace) {
  struct Case {
    std::string reply;
    std::string province;  // kept in _province; "" when none is
    const char* logged;    // a line that must appear
    // Needs to be only a part of the line, as Logged searches for a substring in lines of every
    // kind.
    int failures;          // getLocationTimes
  } cases[] = {
      {Place("北京市"), "北京", "getLocation onResponse:JSON:北京", 0},
      {Place("浙江省杭州市"), "浙江", "getLocation onResponse:JSON:浙江", 0},
      {Place("Tokyo"), "To", "getLocation onResponse:JSON:To", 0},
      {Place("香港特别行政区"), "香港", "getLocation onResponse:JSON:香港", 0},
      {R"({"Country": "日本"})", "日本", "getLocation onResponse:JSON:日本", 0},
      {R"({"City": 110000})", "11", "getLocation onResponse:JSON:11", 0},
      {Place("X"), "", "getLocation Exception: the place \"X\" is shorter than two characters", 1},
      {Place(""), "", "resp:", 1},
      {Place("省城"), "", "getLocation onResponse:JSON:", 1},
      {R"({"ip": "203.0.113.7"})", "", "resp:{\"ip\"", 1},
      {R"({"CityCode": 1, "Country": "日本"})", "", "getLocation Exception: /City: the member is missing", 1},
      {"City unknown", "", "getLocation Exception: not JSON", 1},
  };
  for (const Case& c : cases) {
    // The province and the failure count live in the loader, so each row needs a new one.
    Reset();
    LogRecorder log;
    loader_->getLocation();
    AnswerLocation(c.reply);
    EXPECT_EQ(loader_->_province, c.province) << c.reply;
    EXPECT_EQ(loader_->getLocationTimes, c.failures) << c.reply;
    EXPECT_TRUE(Logged(log, c.logged)) << c.reply << " should log " << c.logged;
    // The decision runs after a province only (and cannot be made from a location alone).
    EXPECT_EQ(Logged(log, "isSpecial3:null"), !c.province.empty()) << c.reply;
  }
}

TEST_F(LabelLoaderTest, AFullRunWritesTheComponentsLogLinesWordForWord) {
  LogRecorder log;
  loader_->initLabel("tiptoe_default");
  const std::string place = Place("北京市");
  AnswerLocation(place);
  AnswerRegions(Regions());
  const std::string label = Label("1");
  AnswerLabel(label);
  // Region 1 is on the blocked list "1", so the special set applies: showBox is 1 there and showAd
  // is 0. A name outside the table reads false and is logged like the others.
  EXPECT_TRUE(loader_->gGB("showBox"));
  EXPECT_FALSE(loader_->gGB("showAd"));
  EXPECT_FALSE(loader_->gGB("nothing"));

  // EF BF BD is the replacement character U+FFFD in UTF-8. A hex escape swallows all hex digits
  // that follow it, and the J of JSON ends the last one here.
  const std::string regions_line = "getLocationList \xEF\xBF\xBD\xEF\xBF\xBDJSON:Success";
  // The order is part of the check. The location and the region reply each trigger an attempt to
  // decide, which logs isSpecial3:null while a document is still out; the label reply completes
  // the set and gives isSpecial2:True.
  EXPECT_EQ(Lines(log),
            (std::vector<std::string>{
                "initLabel:tiptoe_default",
                place,
                "resp:" + place,
                "getLocation onResponse:JSON:北京",
                "isSpecial3:null",
                Regions(),
                regions_line + Regions(),
                "isSpecial3:null",
                regions_line,
                label,
                "getLabelConfig:" + label,
                "getLabelConfig:Success",
                "getLabelConfig:\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD " + LabelBody("1").dump(),
                "isSpecial2:True",
                "showBox:::True",
                "showAd:::False",
                "nothing:::False",
            }));
  EXPECT_TRUE(log.Errors().empty());
}

// The place is cut to a province, the province is looked up among the region names, and the id
// found is compared as text with the comma-separated pieces of the blocked list. For "3,5" and
// 浙江省杭州市 the region 浙江省 gives 5, which equals the second piece. Tokyo matches no region and counts
// as 0, so only a list holding "0" blocks it.
TEST_F(LabelLoaderTest, TheRegionDecision) {
  struct Case {
    const char* blocked;
    const char* place;
    bool special;
    const char* line;
  } cases[] = {
      {"1", "北京市", true, "isSpecial2:True"},
      {"3,5", "浙江省杭州市", true, "isSpecial2:True"},
      {"3, 5", "浙江省杭州市", false, "isSpecial2:False"},  // the piece is " 5"
      {"15", "浙江省杭州市", false, "isSpecial2:False"},    // ids are compared whole
      {"0", "Tokyo", true, "isSpecial2:True"},              // no region found: id 0
      {"7", "Tokyo", false, "isSpecial2:False"},
      {"5,", "浙江省", true, "isSpecial2:True"},
      {"", "浙江省杭州市", false, "isSpecial1:False"},
  };
  for (const Case& c : cases) {
    Reset();
    LogRecorder log;
    loader_->initLabel("tiptoe_default");
    AnswerLocation(Place(c.place));
    AnswerRegions(Regions());
    AnswerLabel(Label(c.blocked));
    // True for the unblocked rows as well: it says that a decision was made, and _isSpecial says
    // which one.
    EXPECT_TRUE(loader_->initIsSpecialSuccess) << c.blocked << " " << c.place;
    EXPECT_EQ(loader_->_isSpecial, c.special) << c.blocked << " " << c.place;
    // Each switch is on in one set only, so the two reads together show which set is in force.
    EXPECT_EQ(loader_->gGB("showBox"), c.special) << c.blocked << " " << c.place;
    EXPECT_EQ(loader_->gGB("showAd"), !c.special) << c.blocked << " " << c.place;
    // The two gGB calls above logged a line each, which puts the decision line third from the end.
    // Another read before this check would shift it.
    EXPECT_EQ(Lines(log).end()[-3], c.line) << c.blocked << " " << c.place;
  }
}

TEST_F(LabelLoaderTest, RepliesMayArriveInAnyOrder) {
  // Must start sorted: next_permutation then walks through all six orders and returns false after
  // the last, which ends the loop.
  std::array<int, 3> order = {0, 1, 2};
  do {
    Reset();
    loader_->initLabel("tiptoe_default");
    for (size_t i = 0; i < order.size(); ++i) {
      // Holds only because the blocked list is "1". With an empty list the label reply alone would
      // decide.
      EXPECT_FALSE(loader_->initIsSpecialSuccess) << "decided before every reply was in";
      if (order[i] == 0) AnswerLocation(Place("北京市"));
      if (order[i] == 1) AnswerRegions(Regions());
      if (order[i] == 2) AnswerLabel(Label("1"));
    }
    EXPECT_TRUE(loader_->initIsSpecialSuccess);
    EXPECT_TRUE(loader_->_isSpecial);
    EXPECT_EQ(loader_->table().switches, (std::map<std::string, int>{{"showBox", 1}, {"showAd", 0}}));
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(LabelLoaderTest, AnEmptyBlockedListDecidesWithoutLocationOrRegions) {
  LogRecorder log;
  loader_->initLabel("tiptoe_default");
  // The other two requests stay unanswered. With no region to compare, the decision is false and
  // the common set applies.
  AnswerLabel(Label(""));
  EXPECT_TRUE(loader_->initIsSpecialSuccess);
  EXPECT_FALSE(loader_->_isSpecial);
  EXPECT_TRUE(loader_->gGB("showAd"));
  EXPECT_TRUE(Logged(log, "isSpecial1:False"));
}

TEST_F(LabelLoaderTest, SwitchesReadFalseAndSettingsTheirDefaultUntilTheDocumentsSayOtherwise) {
  LogRecorder log;
  EXPECT_FALSE(loader_->gGB("showAd"));
  EXPECT_EQ(Lines(log), std::vector<std::string>{"showAd:::False"});
  EXPECT_EQ(loader_->gGN("boxTimes", 3), 3);

  // The label document alone: settings apply at once, switches wait for the decision.
  loader_->initLabel("tiptoe_default");
  Json data = LabelBody("5");
  // Replaces the single setting of LabelBody. The JSON library turns a braced list of pairs that
  // start with a string into an object, so this is an array of five objects.
  data["selfswitch"] = {{{"switchname", "boxTimes"}, {"switchvalue", "5"}},
                        {{"switchname", "fromNumber"}, {"switchvalue", 7}},
                        {{"switchname", "negative"}, {"switchvalue", "-2"}},
                        {{"switchname", "word"}, {"switchvalue", "abc"}},
                        {{"switchname", "huge"}, {"switchvalue", "99999999999"}}};
  AnswerLabel(LabelOf(data));
  // The list "5" is not empty and neither the location nor the regions are in, so the decision is
  // still open.
  EXPECT_FALSE(loader_->initIsSpecialSuccess);
  EXPECT_FALSE(loader_->gGB("showAd"));
  EXPECT_EQ(loader_->gGN("boxTimes", 3), 5);
  EXPECT_EQ(loader_->gGN("fromNumber", 3), 7);
  EXPECT_EQ(loader_->gGN("negative", 3), -2);
  EXPECT_EQ(loader_->gGN("absent", 3), 3);
  // The default covers an absent name only. A value that is present but is no number, or does not
  // fit an int, throws on reading, so callers must expect both exceptions.
  EXPECT_THROW(loader_->gGN("word", 3), std::invalid_argument);
  EXPECT_THROW(loader_->gGN("huge", 3), std::out_of_range);

  // The same answers through the table a holder of the switches keeps.
  const LabelSwitchTable table = loader_->table();
  EXPECT_EQ(LabelSettingValue(table, "boxTimes", 3), 5);
  EXPECT_THROW(LabelSettingValue(table, "word", 3), std::invalid_argument);
  // The copy was taken before the decision and stays without switches, so the check at the end
  // asks the loader for its table again.
  EXPECT_FALSE(LabelSwitchOn(table, "showAd"));

  // Tokyo gives region 0, which is not in "5", so the common set applies.
  AnswerLocation(Place("Tokyo"));
  AnswerRegions(Regions());
  EXPECT_TRUE(loader_->initIsSpecialSuccess);
  EXPECT_TRUE(loader_->gGB("showAd")) << "a switch given as the text \"1\" is on";
  EXPECT_TRUE(LabelSwitchOn(loader_->table(), "showAd"));
}

TEST_F(LabelLoaderTest, TheTableListenerHearsEachChangeOnce) {
  std::vector<LabelSwitchTable> heard;
  loader_->SetTableListener([&](const LabelSwitchTable& t) { heard.push_back(t); });
  ASSERT_EQ(heard.size(), 1u) << "a new listener hears the table in force";
  EXPECT_EQ(heard[0], LabelSwitchTable{});

  loader_->initLabel("tiptoe_default");
  AnswerLabel(Label(""));
  // One call on registering, then two from a single reply, since the empty blocked list lets the
  // label document decide at once.
  ASSERT_EQ(heard.size(), 3u) << "the settings, then the decision";
  EXPECT_TRUE(heard[1].switches.empty());
  EXPECT_EQ(heard[1].values.at("boxTimes"), "5");
  EXPECT_EQ(heard[2], loader_->table());
  EXPECT_EQ(heard[2].switches.at("showAd"), 1);

  // The first label request is already answered, so the next AnswerLabel reaches the one made
  // here.
  loader_->reGetLabelConfig();
  AnswerLabel(Label(""));  // the same document again: nothing changed
  EXPECT_EQ(heard.size(), 3u);
}

// A holder of the loader, registered the way ViRaziUtil registers its fields.
struct LabelFieldsProbe {
  TIPTOE_RECORD(LabelFieldsProbe)
  ViRaziUtilLoader* loader = nullptr;
};

TIPTOE_REFLECT(LabelFieldsProbe, void) {
  // Dereferences without a check, so a probe must have its loader set before a field is read
  // through it.
  DescribeLabelFields(t, [](const LabelFieldsProbe& p) -> const ViRaziUtilLoader& { return *p.loader; });
}

TEST_F(LabelLoaderTest, TheStateIsRegisteredUnderTheComponentsFieldNames) {
  Decide("5");
  LabelFieldsProbe probe{loader_.get()};
  const engine::TypeInfo& type = LabelFieldsProbe::StaticType();
  const auto get = [&](const char* name) {
    const engine::FieldInfo* f = type.FindField(name);
    EXPECT_NE(f, nullptr) << name;
    // EXPECT_NE does not stop the test, so a missing field yields a null Json here instead of a
    // null dereference.
    return f ? f->get(&probe) : Json();
  };
  EXPECT_EQ(get("_isSpecial"), true);
  EXPECT_EQ(get("initIsSpecialSuccess"), true);
  EXPECT_EQ(get("_province"), "浙江");
  EXPECT_EQ(get("_labelName"), "tiptoe_default");
  // Region 5 is blocked, so these are the values of the special set.
  EXPECT_EQ(get("_specialMap"), (Json{{"showAd", 0}, {"showBox", 1}}));
  EXPECT_EQ(get("_selfValue"), (Json{{"boxTimes", "5"}}));
  // The label document is registered as text; parsing it first keeps key order and spacing out of
  // the comparison.
  EXPECT_EQ(Json::parse(get("_labelData").get<std::string>()), LabelBody("5"));
  EXPECT_EQ(get("getLocationTimes"), 0);
  EXPECT_EQ(get("ServerBaseUrl"), "https://res.test.example/label/");
  EXPECT_EQ(get("LocationUrlEbc"), kLocationUrl);
  EXPECT_EQ(type.FindField("_isSpecial")->set, nullptr) << "read-only";
}

}  // namespace

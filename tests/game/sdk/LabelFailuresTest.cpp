// The label configuration client with a scripted transport, when things go wrong: bad documents of every
// kind, failed requests, failure codes and a region list that fails the decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/sdk/LabelTestSupport.h"
#include "sdk/ViRaziUtilLoader.h"

namespace {

using namespace label_test;

// The tests here first bring a good decision into force, then start a new load with initLabel and
// answer chosen requests through the scripted transport. They compare the loader's switch table,
// kept documents and counters with what was there before. The fixture adds nothing to its base
// beyond a suite name of its own.
class LabelFailureTest : public LabelLoaderTest {};

TEST_F(LabelFailureTest, BadRepliesLeaveTheSwitchesAsTheyWere) {
  const std::string deep = R"({"code": 1000, "data": )" + std::string(100, '[') + std::string(100, ']') + "}";
  // Each bad document differs from the one in force in every switch and setting, so keeping any part
  // of it shows in the table.
  Json flipped = LabelBody("");
  // Each braced list of name and value pairs becomes a JSON object, and the list around them an
  // array, which is why an entry can be reached by index further down.
  flipped["special"] = {{{"switchname", "showBox"}, {"switchvalue", 0}},
                        {{"switchname", "showAd"}, {"switchvalue", 1}}};
  flipped["common"] = {{{"switchname", "showBox"}, {"switchvalue", 1}},
                       {{"switchname", "showAd"}, {"switchvalue", 0}}};
  flipped["selfswitch"] = {{{"switchname", "boxTimes"}, {"switchvalue", "9"}}};
  Json duplicate = flipped;
  duplicate["blocked"] = "5";
  // The copied document already has "boxTimes" at index 0, so this second one lands at index 1,
  // the place that the expected message names.
  duplicate["selfswitch"].push_back({{"switchname", "boxTimes"}, {"switchvalue", "1"}});
  Json no_blocked = flipped;
  no_blocked.erase("blocked");
  Json bad_value = flipped;
  // The faulty value sits behind a good entry in a document that is otherwise complete, so
  // applying entries one by one as they are read would show in the table.
  bad_value["common"][1]["switchvalue"] = {{"on", true}};
  Json no_self = flipped;
  no_self.erase("selfswitch");

  // The values index the prefixes array in the loop below, so both must keep the same order.
  enum Target { kLocation, kRegions, kLabel };
  struct Case {
    Target target;
    HttpResponse response;
    const char* logged;
  } cases[] = {
      {kLabel, Ok("not json"), "label document refused, the switches stay as they were: not JSON"},
      {kLabel, Ok(""), "label document refused"},
      {kLabel, Ok(R"({"code": 1000})"),
       "label document refused, the switches stay as they were: /data: the member"},
      {kLabel, Ok(R"({"code": "ok", "data": {}})"), "/code: expected an integer"},
      {kLabel, Ok(R"({"code": 1000, "data": []})"), "/data: expected an object, got an array"},
      {kLabel, Ok(LabelOf(no_blocked)), "/data/blocked: the member is missing"},
      {kLabel, Ok(LabelOf(no_self)), "/data/selfswitch: the member is missing"},
      {kLabel, Ok(LabelOf(bad_value)), "/data/common/1/switchvalue: expected an integer, got an object"},
      {kLabel, Ok(LabelOf(duplicate)),
       "/data/selfswitch/1/switchname: the switch \"boxTimes\" is given twice"},
      {kLabel, Ok(deep), "nested deeper than 64 levels"},
      {kLabel, HttpResponse{500, LabelOf(flipped), "GET https://res.test.example/label/x: HTTP 500"},
       "HTTP 500"},
      {kLabel,
       HttpResponse{0, "", "GET https://res.test.example/label/x: the response is larger than 1048576 bytes"},
       "larger than"},
      {kRegions, Ok("<html>"), "region list refused: not JSON"},
      {kRegions, Ok(R"({"code": 1000})"), "region list refused: /data: the member is missing"},
      {kRegions, Ok(R"({"code": 1000, "data": {"name": "x"}})"),
       "region list refused: /data: expected an array"},
      {kRegions, HttpResponse{0, "", "GET https://res.test.example/label/config2.json: timed out"},
       "timed out"},
      {kLocation, Ok(R"({"City": [}")"), "getLocation Exception: not JSON"},
      {kLocation, HttpResponse{404, "", "GET https://account.test.example/commonlogin: HTTP 404"},
       "HTTP 404"},
  };
  for (const Case& c : cases) {
    // Every row starts from a fresh loader, so the zero counters and the single error checked
    // below belong to that row alone.
    Reset();
    Decide("5");
    const LabelSwitchTable before = loader_->table();
    ASSERT_TRUE(loader_->_isSpecial);
    // These are copies of the documents, not of the pointers, so they keep the old content even if
    // the loader replaces or changes its own.
    const Json kept_data = *loader_->_labelData;
    const Json kept_regions = *loader_->_locationListData;

    // The recorder starts only after the good decision, so it holds just what the new load and its
    // one reply write.
    LogRecorder log;
    loader_->initLabel("tiptoe_default");
    const char* prefixes[] = {kLocationUrl, kRegionsUrl, "https://res.test.example/label/tiptoe_default"};
    // The other two requests stay unanswered, so any change in the loader comes from this reply.
    net_->Answer(prefixes[c.target], c.response);
    EXPECT_EQ(loader_->table(), before) << c.logged;
    EXPECT_TRUE(loader_->initIsSpecialSuccess) << c.logged;
    EXPECT_TRUE(loader_->_isSpecial) << c.logged;
    EXPECT_EQ(*loader_->_labelData, kept_data) << c.logged;
    EXPECT_EQ(*loader_->_locationListData, kept_regions) << c.logged;
    EXPECT_EQ(loader_->_province, "浙江") << c.logged;
    EXPECT_TRUE(Logged(log, c.logged)) << "should log: " << c.logged;
    // A reply that cannot be read, or a failed request, is not a failure code and leaves both
    // counters alone.
    EXPECT_EQ(loader_->getLabelConfigTimes + loader_->getLocationListTimes, 0) << c.logged;
    // A failed request logs the transport's message once and unchanged. The HTTP 500 row carries a
    // perfectly readable document with flipped switches, so the table stays as it was only because
    // the status counts before the body.
    if (!c.response.ok()) {
      ASSERT_EQ(log.Errors().size(), 1u) << c.logged;
      EXPECT_EQ(log.Errors()[0], c.response.error);
    }
  }
}

TEST_F(LabelFailureTest, FailureCodesAreCountedAndChangeNothingElse) {
  Decide("5");
  const LabelSwitchTable before = loader_->table();
  loader_->initLabel("tiptoe_default");
  // The data lacks most required members, yet the reply is counted and not refused, because a
  // failure code settles the matter before the data is read.
  AnswerLabel(R"({"code": 1001, "data": {"blocked": ""}})");
  AnswerRegions(R"({"code": 2})");
  // The counters carry over into a new load. Regions reach 2, from code 2 and then from the empty
  // data, while the label stays at 1 because its second request is never answered.
  loader_->initLabel("tiptoe_default");
  AnswerRegions(R"({"code": 1000, "data": ""})");  // code 1000 with empty data counts as a failure too
  EXPECT_EQ(loader_->getLabelConfigTimes, 1);
  EXPECT_EQ(loader_->getLocationListTimes, 2);
  EXPECT_EQ(loader_->table(), before);
}

TEST_F(LabelFailureTest, ABadRegionEntryFailsTheDecisionWhichKeepsThePreviousOne) {
  LogRecorder log;
  Decide("5");
  ASSERT_TRUE(loader_->_isSpecial);
  loader_->initLabel("tiptoe_default");
  // Only the region list is answered; the decision runs again at once with the place and label
  // kept from before. The entry without an id stands ahead of the matching one, so the walk meets
  // it first and fails.
  AnswerRegions(R"({"code": 1000, "data": [{"name": "广东省"}, {"name": "浙江省", "id": 5}]})");
  EXPECT_TRUE(Logged(log, "isSpecial JSONException:/data/0/id: the member is missing"));
  EXPECT_TRUE(Logged(log, "e.StackTrace:"));
  EXPECT_EQ(loader_->_initSpecialTime, 1);
  EXPECT_TRUE(loader_->initIsSpecialSuccess);
  EXPECT_TRUE(loader_->_isSpecial) << "a bad region list must not switch the set in force";

  // Every later decision fails the same way; the count stops at ten.
  for (int i = 0; i < 12; ++i) {
    // Only the label is fetched again, so the faulty region list stays in use and each round fails
    // on the same entry.
    loader_->reGetLabelConfig();
    AnswerLabel(Label("5"));
  }
  // One failure before the loop and twelve in it make 13, so the equality shows that the count is
  // capped and did not just happen to end there.
  EXPECT_EQ(loader_->_initSpecialTime, ViRaziUtilLoader::kMaxInitSpecialTime);
  EXPECT_TRUE(loader_->_isSpecial);

  // The walk stops at the first match: a bad entry after it is never read.
  Reset();
  loader_->initLabel("tiptoe_default");
  AnswerLocation(Place("浙江省"));
  // These are the same two entries in the opposite order. The first matches the place, and its id
  // 5 is the one given to Label, so the decision comes out special.
  AnswerRegions(R"({"code": 1000, "data": [{"name": "浙江省", "id": 5}, {"name": "广东省"}]})");
  AnswerLabel(Label("5"));
  EXPECT_TRUE(loader_->initIsSpecialSuccess);
  EXPECT_TRUE(loader_->_isSpecial);
  // Zero failures confirm that the missing id in the second entry went unnoticed.
  EXPECT_EQ(loader_->_initSpecialTime, 0);
}

}  // namespace

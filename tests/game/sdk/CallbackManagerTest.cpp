// Callbacks waiting for a host answer: ids and keys, the answer path through ViRaziBridge, and answers
// that are empty, unknown or malformed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/platform/HostMessages.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "sdk/ViRaziBridge.h"

namespace {

using Strings = std::vector<std::string>;

// Separate members, because a callback may run with a null response: runs then rises while
// response stays empty.
struct Seen {
  int runs = 0;
  std::optional<ZkBaseResponse> response;
};

// The callback holds a reference, so the Seen must outlive it; the response is copied so that it
// can be read after the call has ended.
ZkResponseCallback Recorder(Seen& seen) {
  return [&seen](const ZkBaseResponse* r) {
    ++seen.runs;
    if (r) seen.response = *r;
  };
}

// Sets the process's time zone for its lifetime (a POSIX rule, so no zone database is needed).
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // The old value is copied at once, as setenv may invalidate the pointer from getenv. If old_
    // holds no value, TZ was unset, and the destructor then unsets it instead of setting an empty
    // text.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class CallbackManagerTest : public ads_test::AdsTest {};

TEST_F(CallbackManagerTest, IdsCountUpAndStartAgainAfterPassingAMillion) {
  struct Case {
    int before;
    int given;
  };
  // The limit is tested on the id before it is raised: 1000000 still gives 1000001, and from
  // 1000001 the count starts again at 1.
  for (const Case& c : {Case{0, 1}, Case{41, 42}, Case{1000000, 1000001}, Case{1000001, 1}}) {
    SCOPED_TRACE(c.before);
    ZkCallBackManager::id = c.before;
    EXPECT_EQ(ZkCallBackManager::GenarateId(), c.given);
    EXPECT_EQ(ZkCallBackManager::id, c.given);
  }
}

TEST_F(CallbackManagerTest, AKeyIsTheLocalWallClockInSecondsThenTheId) {
  const std::regex form("([0-9]+)-([0-9]+)");
  // POSIX zone rules count hours west of UTC, so "CST-8" lies eight hours east and local time is
  // ahead by 28800 seconds.
  for (const auto& [zone, offset] :
       std::vector<std::pair<const char*, long>>{{"UTC0", 0}, {"CST-8", 8 * 3600}}) {
    SCOPED_TRACE(zone);
    ZoneGuard guard(zone);
    const long before = static_cast<long>(time(nullptr)) + offset;
    const std::string key = ZkCallBackManager::getKey();
    const long after = static_cast<long>(time(nullptr)) + offset;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(key, m, form)) << key;
    const long seconds = std::stol(m[1]);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after + 1) << "rounding adds at most a second";
    EXPECT_EQ(m[2], std::to_string(ZkCallBackManager::id));
  }
}

TEST_F(CallbackManagerTest, AnAnswerRunsItsCallbackOnceThroughTheBridge) {
  EXPECT_EQ(ZkCallBackManager::Add(nullptr), "");
  EXPECT_TRUE(ZkCallBackManager::responseCallBacks.empty());
  EXPECT_EQ(ZkCallBackManager::id, 0) << "an absent callback takes no id";

  Seen first, second;
  const std::string key = ZkCallBackManager::Add(Recorder(first));
  const std::string other = ZkCallBackManager::Add(Recorder(second));
  // Both keys may fall in the same second; the id after the dash keeps them apart.
  EXPECT_NE(key, other);
  ASSERT_EQ(ZkCallBackManager::responseCallBacks.size(), 2u);

  ViRaziBridge& bridge = ViRaziBridge::Instance();
  EXPECT_EQ(&ViRaziBridge::Instance(), &bridge);
  EXPECT_EQ(bridge.gameObject().name(), "ViRaziBridge");
  EXPECT_EQ(bridge.gameObject().scene(), &engine::World::Get().persistentScene());

  // errCode is sent as the number 0 and arrives as the text "0".
  const std::string answer = R"({"callbackId": ")" + key + R"(", "errMsg": "ok", "errCode": 0, "extra": []})";
  ClearLog();
  // The message waits in the queue until RunFrame delivers it to the object and method named here.
  engine::HostMessages::Global().Post("ViRaziBridge", "DefaultResponseCallback", answer);
  engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  EXPECT_EQ(Lines(), (Strings{"回调了：" + answer}));
  ASSERT_EQ(first.runs, 1);
  ASSERT_TRUE(first.response);
  EXPECT_EQ(first.response->callbackId, key);
  EXPECT_EQ(first.response->errMsg, "ok");
  EXPECT_EQ(first.response->errCode, "0");
  EXPECT_EQ(second.runs, 0);
  EXPECT_EQ(ZkCallBackManager::responseCallBacks.count(key), 0u) << "removed once run";

  // The same answer again finds nothing.
  ClearLog();
  // Called directly, the bridge needs no frame. The entry went when the callback ran, so a
  // repeated answer gives a warning and no second run.
  bridge.DefaultResponseCallback(answer);
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(Warnings(), (Strings{"InvokeResponseCallback responseCallBacks get null id = " + key}));
}

TEST_F(CallbackManagerTest, EmptyUnknownAndMalformedAnswersRunNothing) {
  Seen seen;
  const std::string key = ZkCallBackManager::Add(Recorder(seen));
  struct Case {
    std::string text;
    Strings warnings;
    size_t errors;
  };
  // An empty text or an id nobody waits for, including a missing one read as "", is a warning.
  // Text that is not JSON, not an object, or has a callbackId of the wrong kind is one error. The
  // text itself is logged in either case.
  const Case cases[] = {
      {"", {"InvokeResponseCallback str is null"}, 0},
      {R"({"callbackId": "1-999"})", {"InvokeResponseCallback responseCallBacks get null id = 1-999"}, 0},
      {R"({"errMsg": "no id"})", {"InvokeResponseCallback responseCallBacks get null id = "}, 0},
      {"{", {}, 1},
      {"[]", {}, 1},
      {R"("text")", {}, 1},
      {R"({"callbackId": {"id": 1}})", {}, 1},
      {"not json at all", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearLog();
    ZkCallBackManager::InvokeResponseCallback(c.text);
    EXPECT_EQ(Lines(), (Strings{"回调了：" + c.text}));
    EXPECT_EQ(Warnings(), c.warnings);
    EXPECT_EQ(Errors().size(), c.errors);
  }
  EXPECT_EQ(seen.runs, 0);
  EXPECT_EQ(ZkCallBackManager::responseCallBacks.count(key), 1u) << "still waiting for its answer";
}

TEST_F(CallbackManagerTest, TheBridgesPlatformStubsSaySoAndAnswerWithNoResponse) {
  ViRaziBridge& bridge = ViRaziBridge::Instance();
  Seen seen;
  // The 1.5 is not waited for: the three callbacks run at once with a null response, and the
  // fourth call, with no callback, leaves just its line.
  bridge.SetTimeout(1.5f, Recorder(seen));
  bridge.HasAddDesktop(Recorder(seen));
  bridge.AddDesktop(Recorder(seen));
  bridge.AddDesktop(nullptr);
  EXPECT_EQ(seen.runs, 3);
  EXPECT_FALSE(seen.response) << "run without a response";
  EXPECT_EQ(Lines(), (Strings{"不能计时", "不能HasAddDesktop", "不能AddDesktop", "不能AddDesktop"}));
  EXPECT_EQ(bridge.GetScreenWidth(), 0);
  EXPECT_EQ(bridge.GetScreenHeight(), 0);
}

}  // namespace

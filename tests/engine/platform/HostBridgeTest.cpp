/*
 * Checks the host bridge that the game calls through: what a call gives with no host installed,
 * with a recording host that plays back set answers and failures, and with a bridge that throws an
 * exception of its own. Tests install a host with SetCurrent and call through Current, using
 * either CallStatic, which throws HostError, or TryCallStatic, which returns the error inside a
 * HostResult. The current host is shared state, so the fixture clears it after each of its tests.
 */
#include "engine/platform/HostBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/RecordingHost.h"

namespace engine {
namespace {

class CurrentHostTest : public ::testing::Test {
 protected:
  void TearDown() override { HostBridge::SetCurrent(nullptr); }
};

TEST_F(CurrentHostTest, WithoutAHostEveryCallFailsCleanly) {
  HostBridge::SetCurrent(nullptr);
  // Current gives a usable bridge even after SetCurrent(nullptr), so callers can call through it
  // without a null check.
  ASSERT_NE(HostBridge::Current(), nullptr);
  try {
    HostBridge::Current()->CallStatic("showBanner", {});
    ADD_FAILURE() << "no exception";
  } catch (const HostError& error) {
    EXPECT_EQ(error.kind(), HostError::Kind::kNoHost);
    EXPECT_EQ(error.method(), "showBanner");
  }
  const HostResult result = HostBridge::Current()->TryCallStatic("getGameAge");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.text, "");
}

TEST_F(CurrentHostTest, InstalledHostAnswersAndRecords) {
  auto owned = std::make_unique<RecordingHost>();
  // SetCurrent takes ownership, so the raw pointer is taken before the move. It stays valid only
  // until the host is replaced, here in TearDown.
  RecordingHost* host = owned.get();
  HostBridge::SetCurrent(std::move(owned));

  host->SetReturn("getNativePlatform", "vivo");
  EXPECT_EQ(HostBridge::Current()->CallStatic("getNativePlatform", {}), "vivo");
  EXPECT_EQ(HostBridge::Current()->CallStatic("gameEventLevelEnd", {"3", "True"}), "");  // no entry: ""
  host->SetFailure("showVideo", HostError::Kind::kMissingMethod);
  const HostResult failed = HostBridge::Current()->TryCallStatic("showVideo");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error->kind(), HostError::Kind::kMissingMethod);
  host->SetReturn("showVideo", "ok");  // an answer replaces the failure
  EXPECT_EQ(HostBridge::Current()->TryCallStatic("showVideo").text, "ok");

  // Calls are recorded in order whatever their outcome: showVideo appears twice, once for the
  // failure and once for the answer.
  EXPECT_EQ(host->Calls(), (std::vector<HostCall>{{"getNativePlatform", {}},
                                                  {"gameEventLevelEnd", {"3", "True"}},
                                                  {"showVideo", {}},
                                                  {"showVideo", {}}}));
  host->ClearCalls();
  EXPECT_TRUE(host->Calls().empty());
}

// TryCallStatic keeps the game running whatever a bridge throws.
TEST_F(CurrentHostTest, TryCallStaticTurnsAnyExceptionIntoAnError) {
  // Only CallStatic is overridden, so the TryCallStatic under test is the inherited one, and it
  // has to cope with an exception that is not a HostError.
  struct Throwing : HostBridge {
    std::string CallStatic(const std::string&, const std::vector<std::string>&) override {
      throw std::runtime_error("broken bridge");
    }
  };
  HostBridge::SetCurrent(std::make_unique<Throwing>());
  const HostResult result = HostBridge::Current()->TryCallStatic("showInter");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error->kind(), HostError::Kind::kBridgeFailure);
  EXPECT_NE(std::string(result.error->what()).find("broken bridge"), std::string::npos);
}

// A call in flight keeps its bridge alive while another thread installs a new one.
TEST_F(CurrentHostTest, ReplacingTheHostWhileCallsRunIsSafe) {
  HostBridge::SetCurrent(std::make_unique<RecordingHost>());
  std::atomic<bool> stop = false;
  std::thread caller([&] {
    while (!stop)
      HostBridge::Current()->CallStatic("gameEvent", {"tick"});
  });
  // Each of the 200 replacements gives up the previous host while the caller thread may still be
  // inside CallStatic on it.
  for (int i = 0; i < 200; ++i)
    HostBridge::SetCurrent(std::make_unique<RecordingHost>());
  // This must come before join, or the caller would loop forever and join would never return.
  stop = true;
  caller.join();
}

TEST(HostError, NamesTheMethodReadably) {
  // The explicit length keeps the trailing zero byte in the name: 4 + 1 + 6 + 1 = 12. In what()
  // both unprintable bytes appear as \x escapes, so the C string is not cut short at the zero.
  const HostError error(HostError::Kind::kMissingMethod, std::string("show\nBanner\0", 12), "detail");
  EXPECT_STREQ(error.what(), "host call show\\x0aBanner\\x00: no such host method (detail)");
}

}  // namespace
}  // namespace engine

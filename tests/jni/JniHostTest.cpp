// The JNI host bridge against a real JVM and the Java double of the host class (java/.../AdUdivad.java).
// The double records each host call; the tests read the record back through the bridge itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HostMessages.h"
#include "engine/platform/JniHost.h"

namespace engine {
namespace {

using Kind = HostError::Kind;
using nlohmann::json;

DesktopJvmOptions TestJvm() {
  // -Xcheck:jni makes the VM verify every JNI call the bridge makes (and abort on a misuse).
  DesktopJvmOptions options;
  options.class_path = TIPTOE_HOST_DOUBLE_JAR;
  options.vm_options = {"-Xcheck:jni", "-Xmx64m"};
  return options;
}

// One VM per process, ever: every test shares this host.
JniHost& Host() {
  static std::unique_ptr<JniHost> host = JniHost::StartDesktop(TestJvm());
  return *host;
}

class JniHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host().CallStatic("clearCalls", {});
    Host().CallStatic("setVideoCode", {"1"});
    HostMessages::Global().Drain([](const HostMessage&) {});
  }

  static json Calls() { return json::parse(Host().CallStatic("recordedCalls", {})); }

  // Drains the global queue until `count` messages have come or a generous deadline passes.
  static std::vector<HostMessage> WaitForMessages(std::size_t count) {
    std::vector<HostMessage> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
      HostMessages::Global().Drain([&](const HostMessage& message) { got.push_back(message); });
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
  }
};

TEST_F(JniHostTest, EveryHostMethodIsCalledByNameWithItsArgumentsInOrder) {
  const std::vector<std::vector<std::string>> table = {
      {"showBanner"},
      {"hideBanner"},
      {"showInter"},
      {"showOtherInter"},
      {"showFullScreen"},
      {"showVivoIcon"},
      {"hideVivoIcon"},
      {"jumpLeisureSubject"},
      {"showPrivacy", "user"},
      {"showPrivacy", "privacy"},
      {"getGameAge"},
      {"getNativePlatform"},
      {"gameEvent", "level_fail"},
      {"gameEventLevelStart", "7"},
      {"gameEventLevelEnd", "7", "True"},
      {"gameEventLevelEnd", "8", "False"},
      {"showVideo"},
  };
  json expected = json::array();
  for (const auto& row : table) {
    const std::vector<std::string> args(row.begin() + 1, row.end());
    EXPECT_NO_THROW(Host().CallStatic(row[0], args)) << row[0];
    expected.push_back(row);
  }
  EXPECT_EQ(Calls(), expected);
}

TEST_F(JniHostTest, ReturnsTheHostsText) {
  Host().CallStatic("setGameAge", {"16"});
  Host().CallStatic("setNativePlatform", {"oppo"});
  EXPECT_EQ(Host().CallStatic("getGameAge", {}), "16");
  EXPECT_EQ(Host().CallStatic("getNativePlatform", {}), "oppo");
  EXPECT_EQ(Host().CallStatic("showBanner", {}), "");
  EXPECT_EQ(Host().CallStatic("returnNull", {}), "");  // a null String reads as empty text
}

TEST_F(JniHostTest, TextCrossesAsUtf8BothWays) {
  struct Case {
    std::string utf8;
    std::string code_points;  // as Java must see them
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"level_7", "6C 65 76 65 6C 5F 37"},
      {"关卡开始", "5173 5361 5F00 59CB"},
      {"🎉", "1F389"},  // outside the BMP: a surrogate pair in Java
      {"通关🎉ok", "901A 5173 1F389 6F 6B"},
      {std::string("a\0b", 3), "61 0 62"},  // U+0000 is text too, not the end
      {"é√😀𝄞", "E9 221A 1F600 1D11E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Host().CallStatic("codePoints", {c.utf8}), c.code_points) << "C++ to Java: " << c.code_points;
    EXPECT_EQ(Host().CallStatic("fromCodePoints", {c.code_points}), c.utf8)
        << "Java to C++: " << c.code_points;
    Host().CallStatic("gameEvent", {c.utf8});
  }
  json calls = Calls();
  ASSERT_EQ(calls.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(calls[i][1], cases[i].utf8);
}

TEST_F(JniHostTest, IllFormedUtf8ArrivesWithReplacementCharacters) {
  EXPECT_EQ(Host().CallStatic("codePoints", {"a\xFF"
                                             "b\xE5\x85"}),
            "61 FFFD 62 FFFD");
}

TEST_F(JniHostTest, FailuresAreErrorsAndLeaveTheBridgeUsable) {
  struct Case {
    std::string method;
    std::vector<std::string> args;
    Kind kind;
    std::string detail;  // part of the error text
  };
  const std::vector<Case> cases = {
      {"noSuchHostMethod", {}, Kind::kMissingMethod, "NoSuchMethodError"},
      {"showPrivacy", {}, Kind::kMissingMethod, "NoSuchMethodError"},        // one String too few
      {"showBanner", {"extra"}, Kind::kMissingMethod, "NoSuchMethodError"},  // one too many
      {"instanceMethod", {}, Kind::kMissingMethod, "NoSuchMethodError"},     // not static
      {"show(Banner", {}, Kind::kMissingMethod, "not a Java method name"},
      {std::string("showBanner\0x", 12), {}, Kind::kMissingMethod, "not a Java method name"},
      {"", {}, Kind::kMissingMethod, "not a Java method name"},
      {"fail", {"坏了 💥"}, Kind::kHostException, "java.lang.IllegalStateException: 坏了 💥"},
      {"fromCodePoints", {"zz"}, Kind::kHostException, "NumberFormatException"},
  };
  for (const Case& c : cases) {
    try {
      Host().CallStatic(c.method, c.args);
      ADD_FAILURE() << c.method << " did not fail";
    } catch (const HostError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
      EXPECT_EQ(error.method(), c.method);
      EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
    }
    HostResult result = Host().TryCallStatic(c.method, c.args);
    ASSERT_FALSE(result.ok()) << c.method;
    EXPECT_EQ(result.error->kind(), c.kind);
    // No Java exception is left pending: the next call works (and -Xcheck:jni would abort otherwise).
    EXPECT_EQ(Host().CallStatic("codePoints", {"ok"}), "6F 6B") << "after " << c.method;
  }
  EXPECT_EQ(Calls(), json::array());  // the failed host calls never ran
}

TEST_F(JniHostTest, VideoOutcomeComesBackFromAJavaThread) {
  for (const std::string code : {"1", "-1"}) {
    Host().CallStatic("setVideoCode", {code});
    Host().CallStatic("showVideo", {});
    EXPECT_EQ(WaitForMessages(1), (std::vector<HostMessage>{{"ViRazi", "onVideoEnd", code}}));
  }
}

TEST_F(JniHostTest, MessagesFromJavaKeepTheirText) {
  const std::vector<HostMessage> sent = {
      {"ViRaziBridge", "DefaultResponseCallback", R"({"callbackId":"3","errMsg":"成功","errCode":"0"})"},
      {"界面", "onText", "表情😀\n第二行"},
      {"ViRazi", "onVideoEnd", ""},
  };
  for (const HostMessage& m : sent) {
    Host().CallStatic("sendFromThread", {m.object, m.method, m.text});
    EXPECT_EQ(WaitForMessages(1), std::vector<HostMessage>{m});
  }
}

TEST_F(JniHostTest, NullsFromJavaAreHandled) {
  EXPECT_EQ(Host().CallStatic("sendWithNull", {"object"}), "java.lang.NullPointerException");
  EXPECT_EQ(Host().CallStatic("sendWithNull", {"method"}), "java.lang.NullPointerException");
  EXPECT_EQ(Host().CallStatic("sendWithNull", {"text"}), "");
  // Only the message with a null text is delivered; sendWithNull sends on the calling thread, so it is
  // queued already.
  std::vector<HostMessage> got;
  HostMessages::Global().Drain([&](const HostMessage& m) { got.push_back(m); });
  EXPECT_EQ(got, (std::vector<HostMessage>{{"Target", "onNull", ""}}));
}

TEST_F(JniHostTest, CallsFromOtherThreadsAttachAndDetach) {
  constexpr int kThreads = 4;
  constexpr int kCallsEach = 25;
  std::vector<std::thread> threads;
  std::vector<std::string> attached_names(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &attached_names] {
      for (int i = 0; i < kCallsEach; ++i) {
        Host().CallStatic("gameEventLevelEnd", {std::to_string(t), std::to_string(i)});
      }
      attached_names[t] = Host().CallStatic("threadsNamed", {"tiptoe-native"});
    });
  }
  for (std::thread& thread : threads)
    thread.join();

  for (const std::string& seen : attached_names)
    EXPECT_NE(seen, "0");  // each was attached while calling
  // Each thread's calls arrive complete and in that thread's order.
  std::vector<int> next(kThreads, 0);
  for (const json& call : Calls()) {
    ASSERT_EQ(call[0], "gameEventLevelEnd");
    const int t = std::stoi(call[1].get<std::string>());
    EXPECT_EQ(call[2], std::to_string(next[t]++));
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kCallsEach));
  // A thread that ends is detached: no attached thread outlives its native thread.
  EXPECT_EQ(Host().CallStatic("threadsNamed", {"tiptoe-native"}), "0");
}

TEST_F(JniHostTest, ConnectingToMissingClassesIsAnError) {
  struct Case {
    std::string host_class, messages_class, detail;
  };
  const std::vector<Case> cases = {
      {"vid.odozar.ivezav.NoSuchHost", JniHost::kMessagesClass, "host class vid.odozar.ivezav.NoSuchHost"},
      {JniHost::kHostClass, "vid.odozar.ivezav.NoSuchMessages", "message class"},
      {JniHost::kHostClass, JniHost::kHostClass,
       "cannot register the native sendMessage"},  // no native there
  };
  for (const Case& c : cases) {
    try {
      JniHost::StartDesktop(TestJvm(), c.host_class, c.messages_class);
      ADD_FAILURE() << c.host_class << " / " << c.messages_class << " connected";
    } catch (const HostError& error) {
      EXPECT_EQ(error.kind(), Kind::kBridgeFailure);
      EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
    }
  }
  // A second bridge on the same VM works alongside the first, class name given with slashes.
  auto second = JniHost::StartDesktop(TestJvm(), "vid/odozar/ivezav/AdUdivad", "");
  EXPECT_EQ(second->CallStatic("codePoints", {"A"}), "41");
  EXPECT_EQ(second->vm(), Host().vm());
}

TEST_F(JniHostTest, TheProcessVmCannotBeRestartedWithOtherOptions) {
  Host();
  DesktopJvmOptions other = TestJvm();
  other.class_path += ":/elsewhere";
  EXPECT_THROW(StartDesktopJvm(other), HostError);
  EXPECT_EQ(StartDesktopJvm(TestJvm()), Host().vm());
}

// Run in a child process, which has no VM yet: loading a missing libjvm fails with a clear error. The
// environment variable overrides the build's library; an explicit path overrides both.
TEST(DesktopJvmDeathTest, MissingJvmLibraryIsAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("TIPTOE_JVM_LIBRARY", "/nonexistent/env/libjvm.so", 1);
        try {
          StartDesktopJvm(TestJvm());
        } catch (const HostError& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "cannot load /nonexistent/env/libjvm.so");
  EXPECT_EXIT(
      {
        setenv("TIPTOE_JVM_LIBRARY", "/nonexistent/env/libjvm.so", 1);
        DesktopJvmOptions options = TestJvm();
        options.jvm_library = "/nonexistent/option/libjvm.so";
        try {
          StartDesktopJvm(options);
        } catch (const HostError& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "cannot load /nonexistent/option/libjvm.so");
}

}  // namespace
}  // namespace engine

/*
 * Follows log lines from the Debug functions to the three places they arrive: subscribers, the
 * in-memory history and the log file. Each test gets its own data folder, so file contents can be
 * compared whole. History and its indices are static and run on from test to test, so the checks
 * count from the end or from an index read earlier. The later tests cover subscribers that change
 * the list or write lines themselves, and the file's move and rotation.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/UserData.h"

namespace engine {
namespace {

using platform_test::LoggedLine;
using platform_test::LogRecorder;
using platform_test::ReadBytes;
using platform_test::TempFolder;
using platform_test::WriteBytes;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Points the log file at an empty folder. A failed assertion here also keeps the test body
    // from running, so no test writes into another folder.
    ASSERT_TRUE(UserData::SetOverride(folder_.path()));
  }
  void TearDown() override { Log::SetEcho(true); }

  std::filesystem::path LogFile() const { return folder_.path() / "tiptoe.log"; }

  TempFolder folder_;
};

TEST_F(LogTest, EveryKindReachesSubscribersHistoryAndFileUnchanged) {
  struct Case {
    std::function<void(const std::string&)> write;
    // Kept as a plain number so that the numeric values of the kinds are pinned, not just their
    // names.
    int kind;
    std::string prefix;
    std::string text;
  };
  const std::vector<Case> cases = {
      {Debug::LogError, 0, "error: ", "空了"},
      {Debug::LogAssertion, 1, "assert: ", "assertion failed: count > 0"},
      {Debug::LogWarning, 2, "warning: ", "初始化广告组件！"},
      {Debug::Log, 3, "log: ", "跳转关卡：12 <color=#FFFFFF>"},
      {Debug::LogException, 4, "exception: ", "NullReference: 加载授权失败"},
  };
  LogRecorder recorder;
  for (const Case& c : cases)
    c.write(c.text);

  ASSERT_EQ(recorder.lines.size(), cases.size());
  const std::vector<LogEntry> history = Log::History();
  ASSERT_GE(history.size(), cases.size());
  // Earlier tests may have left lines in the history, so only the last ones, as many as there are
  // cases, are compared.
  const std::size_t first = history.size() - cases.size();
  std::string expected_file;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LoggedLine& line = recorder.lines[i];
    EXPECT_EQ(line.text, cases[i].text);
    EXPECT_EQ(line.stack, "");
    EXPECT_EQ(line.kind, cases[i].kind);
    const LogEntry& entry = history[first + i];
    EXPECT_EQ(entry.index, history[first].index + static_cast<std::int64_t>(i));
    EXPECT_EQ(static_cast<int>(entry.kind), cases[i].kind);
    EXPECT_EQ(entry.text, cases[i].text);
    expected_file += cases[i].prefix + cases[i].text + "\n";
  }
  EXPECT_EQ(ReadBytes(LogFile()), expected_file);
}

TEST_F(LogTest, HistoryIndicesKeepCountingAfterClearAndOldLinesAreDropped) {
  Debug::Log("a");
  Debug::Log("b");
  const std::int64_t b = Log::History().back().index;
  // Clearing empties the list but does not restart the numbering: the next line gets b + 1. A
  // reader that remembers the last index it saw can go on asking from there.
  Log::ClearHistory();
  EXPECT_TRUE(Log::History().empty());

  Debug::LogWarning("c");
  const std::vector<LogEntry> after = Log::History();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].index, b + 1);
  // The argument is the first index wanted, itself included, so b + 1 still finds "c" and b + 2
  // finds nothing.
  EXPECT_EQ(Log::History(b + 1).size(), 1u);
  EXPECT_TRUE(Log::History(b + 2).empty());

  for (std::size_t i = 0; i < Log::kHistoryLimit + 5; ++i)
    Debug::Log("line");
  const std::vector<LogEntry> full = Log::History();
  ASSERT_EQ(full.size(), Log::kHistoryLimit);
  // With "c", kHistoryLimit + 6 lines were written since the clear, so the 6 oldest are gone: "c"
  // and five others. The first one kept is b + 1 + 6.
  EXPECT_EQ(full.front().index, b + 1 + 1 + 5);
  EXPECT_EQ(full.back().index, b + 1 + static_cast<std::int64_t>(Log::kHistoryLimit) + 5);
}

TEST_F(LogTest, SubscribersChangedDuringANotification) {
  std::vector<std::string> calls;
  int a = 0;
  int b = 0;
  int d = 0;
  // The callback captures its id by reference, because the id is known only once Subscribe has
  // returned.
  a = Log::Subscribe([&](const std::string& text, const std::string&, LogType) {
    calls.push_back("a:" + text);
    EXPECT_TRUE(Log::Unsubscribe(a));
    // b is registered but has not yet had this line. Removing it now must keep it from being
    // called for the line at all.
    EXPECT_TRUE(Log::Unsubscribe(b));
  });
  b = Log::Subscribe(
      [&](const std::string& text, const std::string&, LogType) { calls.push_back("b:" + text); });
  const int c = Log::Subscribe([&](const std::string& text, const std::string&, LogType) {
    calls.push_back("c:" + text);
    // The id doubles as a flag, so d is added on the first line only.
    if (d == 0) {
      d = Log::Subscribe(
          [&](const std::string& later, const std::string&, LogType) { calls.push_back("d:" + later); });
    }
  });

  Debug::Log("1");
  Debug::Log("2");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "c:1", "c:2", "d:2"}));
  // a has already removed itself, so a second removal reports false.
  EXPECT_FALSE(Log::Unsubscribe(a));
  EXPECT_TRUE(Log::Unsubscribe(c));
  EXPECT_TRUE(Log::Unsubscribe(d));
}

TEST_F(LogTest, LinesWrittenByASubscriberAreRecordedButNotNotified) {
  LogRecorder recorder;
  int calls = 0;
  const int id = Log::Subscribe([&](const std::string& text, const std::string&, LogType) {
    ++calls;
    // Notifying subscribers of this line too would call this one again, which would write another
    // line, without end.
    Debug::LogWarning("seen: " + text);
  });
  Debug::Log("x");
  Log::Unsubscribe(id);

  EXPECT_EQ(calls, 1);
  // The other subscriber does not hear the nested line either, yet history and file hold both
  // lines in the order written.
  ASSERT_EQ(recorder.lines.size(), 1u);
  EXPECT_EQ(recorder.lines[0].text, "x");
  const std::vector<LogEntry> history = Log::History();
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[history.size() - 2].text, "x");
  EXPECT_EQ(history.back().text, "seen: x");
  EXPECT_EQ(ReadBytes(LogFile()), "log: x\nwarning: seen: x\n");
}

TEST_F(LogTest, TheFileFollowsTheDataFolderAppendsAndRotatesWhenLarge) {
  Debug::Log("first");
  TempFolder second;
  WriteBytes(second.path() / "tiptoe.log", "earlier\n");
  ASSERT_TRUE(UserData::SetOverride(second.path()));
  Debug::Log("second");
  // The first folder's file has gained nothing since the switch, and the file already in the
  // second folder is added to, not replaced.
  EXPECT_EQ(ReadBytes(LogFile()), "log: first\n");
  EXPECT_EQ(ReadBytes(second.path() / "tiptoe.log"), "earlier\nlog: second\n");

  TempFolder third;
  // One byte over the limit, so the file is due for rotation when the log turns to it. The old
  // content moves whole to "tiptoe.log.old", and the new file starts with the line being written.
  const std::string large(Log::kRotateBytes + 1, 'x');
  WriteBytes(third.path() / "tiptoe.log", large);
  ASSERT_TRUE(UserData::SetOverride(third.path()));
  Debug::Log("third");
  EXPECT_EQ(ReadBytes(third.path() / "tiptoe.log"), "log: third\n");
  EXPECT_EQ(ReadBytes(third.path() / "tiptoe.log.old"), large);
}

}  // namespace
}  // namespace engine

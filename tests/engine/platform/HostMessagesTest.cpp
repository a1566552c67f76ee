/*
 * Exercises a queue that threads post host messages to and that Drain empties by passing each
 * message to a handler. The tests post, drain and compare what the handler saw: the order,
 * delivery exactly once, posts made by the handler itself, and a handler that throws. The last
 * test posts from several threads while the test's own thread drains.
 */
#include "engine/platform/HostMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using platform_test::DrainAll;

TEST(HostMessages, DeliversInOrderOnce) {
  HostMessages queue;
  queue.Post("ViRazi", "onVideoEnd", "1");
  queue.Post(HostMessage{"ViRaziBridge", "DefaultResponseCallback", "{}"});
  EXPECT_EQ(queue.Pending(), 2u);
  EXPECT_EQ(DrainAll(queue), (std::vector<HostMessage>{{"ViRazi", "onVideoEnd", "1"},
                                                       {"ViRaziBridge", "DefaultResponseCallback", "{}"}}));
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_TRUE(DrainAll(queue).empty());
}

TEST(HostMessages, MessagesPostedDuringADrainWaitForTheNext) {
  HostMessages queue;
  queue.Post("A", "m", "first");
  std::vector<std::string> seen;
  // A handler that always answers itself would loop forever if a drain took new messages too.
  const auto echo = [&](const HostMessage& m) {
    seen.push_back(m.text);
    queue.Post("A", "m", m.text + "+");
  };
  EXPECT_EQ(queue.Drain(echo), 1u);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  // Delivers "first+" and leaves "first++" queued, so the count is 1 again.
  EXPECT_EQ(queue.Drain(echo), 1u);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first+"}));
}

TEST(HostMessages, AThrowingHandlerLosesNothingElse) {
  HostMessages queue;
  for (const char* text : {"1", "bad", "3", "4"})
    queue.Post("A", "m", text);
  std::vector<std::string> seen;
  // Drain lets the handler's exception through to its caller. It stops at the second of four
  // messages, with "3" and "4" still undelivered.
  EXPECT_THROW(queue.Drain([&](const HostMessage& m) {
    if (m.text == "bad") throw std::runtime_error("handler failed");
    seen.push_back(m.text);
  }),
               std::runtime_error);
  queue.Post("A", "m", "5");
  // The failing message is spent; the rest come next, still ahead of the newer one.
  for (const HostMessage& m : DrainAll(queue))
    seen.push_back(m.text);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "3", "4", "5"}));
}

TEST(HostMessages, PostsFromManyThreadsAllArriveInEachThreadsOrder) {
  HostMessages queue;
  constexpr int kThreads = 4, kEach = 500;
  // Counts the posters that have made their last post. Once it reaches kThreads, all 4 * 500 =
  // 2000 messages have been posted and the loop below may end.
  std::atomic<int> finished = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&queue, &finished, t] {
      for (int i = 0; i < kEach; ++i)
        queue.Post(std::to_string(t), "m", std::to_string(i));
      ++finished;
    });
  }
  // next[t] is the number expected next from poster t. Messages of different posters may
  // interleave freely; only the order within one poster is checked.
  std::vector<int> next(kThreads, 0);
  bool in_order = true;
  const auto check = [&](const HostMessage& m) {
    int& expected = next[std::stoi(m.object)];
    in_order = in_order && std::stoi(m.text) == expected;
    ++expected;
  };
  // Drain while the posters run, as the frame loop does.
  while (finished < kThreads) {
    queue.Drain(check);
    std::this_thread::yield();
  }
  for (std::thread& thread : threads)
    thread.join();
  // Messages posted after the loop's last drain began may still be queued, so one more drain is
  // needed once the posters have ended.
  queue.Drain(check);
  EXPECT_TRUE(in_order);
  // A skipped or repeated number already clears in_order; messages lost from a poster's end show
  // only here, as a count below 500.
  EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

}  // namespace
}  // namespace engine

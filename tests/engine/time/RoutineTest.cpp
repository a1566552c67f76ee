/*
 * Checks when coroutine routines start, resume, stop and fail. StartRoutine runs a routine up to
 * its first wait; each later Step() advances the clock and then ticks the routines, so the frame
 * number a routine logs tells when it was resumed. Tracker locals and shared_ptr use counts show
 * when a routine's frame and its lambda are freed. Frames count from 0 after ResetAll(), so
 * expected values depend on how many Steps ran before the start.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::time_test {
namespace {

using RoutineTest = TimeTest;

class Host : public Behaviour {};

// Counts its own destruction: shows that a coroutine frame (and its locals) was freed.
struct Tracker {
  int* destroyed;
  ~Tracker() { ++*destroyed; }
};

Host& MakeHost(const char* name = "Host") {
  return GameObject::Create(name).AddComponent<Host>();
}

// The wait is taken by value so that it lives in the coroutine frame across the suspension. If it
// never ends, nothing is written and the caller's 0 stays.
template <class Wait>
Routine ResumeFrame(Wait wait, int* resumed_on) {
  co_await wait;
  *resumed_on = Time::frameCount();
}

// Started during frame 1 (as from an Update), at 60 frames per second.
TEST_F(RoutineTest, EachWaitEndsOnItsFrame) {
  struct Case {
    std::string name;
    std::function<Routine(int*)> routine;
    float time_scale;
    int resumed_on;  // 0: not within 200 frames
  };
  // The expected frame is 1, where the routine starts, plus the frames waited: 0.3 s is 18 frames,
  // so 19; 1 s at half speed is 120 frames, so 121.
  const Case cases[] = {
      {"next frame", [](int* f) { return ResumeFrame(NextFrame{}, f); }, 1, 2},
      {"1 s of game time", [](int* f) { return ResumeFrame(WaitForSeconds{1}, f); }, 1, 61},
      {"0 s still waits a frame", [](int* f) { return ResumeFrame(WaitForSeconds{0}, f); }, 1, 2},
      {"0.3 s", [](int* f) { return ResumeFrame(WaitForSeconds{0.3f}, f); }, 1, 19},
      {"game time at half speed", [](int* f) { return ResumeFrame(WaitForSeconds{1}, f); }, 0.5f, 121},
      {"game time frozen", [](int* f) { return ResumeFrame(WaitForSeconds{1}, f); }, 0, 0},
      {"real time frozen game", [](int* f) { return ResumeFrame(WaitForSecondsRealtime{0.5f}, f); }, 0, 31},
      {"next frame frozen game", [](int* f) { return ResumeFrame(NextFrame{}, f); }, 0, 2},
      {"until frame 10",
       [](int* f) { return ResumeFrame(WaitUntil{[] { return Time::frameCount() >= 10; }}, f); }, 1, 10},
      {"until, already true", [](int* f) { return ResumeFrame(WaitUntil{[] { return true; }}, f); }, 1, 1},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so clock, time scale and routines must be cleared here. This
    // also stops the frozen case's routine, which still holds a pointer to the previous turn's
    // resumed_on.
    ResetAll();
    Host& host = MakeHost();
    Time::SetTimeScale(c.time_scale);
    Step(1);
    int resumed_on = 0;
    StartRoutine(host, c.routine(&resumed_on));
    Step(200);
    EXPECT_EQ(resumed_on, c.resumed_on) << c.name;
  }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Host& host = MakeHost();
  std::vector<std::string> log;
  RoutineHandle h = StartRoutine(host, [&]() -> Routine {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitUntil{[] { return Time::frameCount() >= 4; }};
    log.push_back("frame " + std::to_string(Time::frameCount()));
  });
  // No frame has run yet, so "start" was logged inside StartRoutine itself.
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  EXPECT_TRUE(Routines::IsRunning(h));
  Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame 1", "frame 4"}));
  EXPECT_FALSE(Routines::IsRunning(h));

  RoutineHandle done = StartRoutine(host, [&]() -> Routine {
    log.push_back("no wait");
    co_return;
  });
  // The handle is set although the routine has already ended: a set handle means it was started,
  // not that it is still running.
  EXPECT_TRUE(done);
  EXPECT_FALSE(Routines::IsRunning(done));
  EXPECT_EQ(log.back(), "no wait");
}

// Stopping frees the frame (its locals, and the lambda with its captures) right away.
TEST_F(RoutineTest, StopFreesTheRoutineAtOnce) {
  Host& a = MakeHost("A");
  Host& b = MakeHost("B");
  int destroyed = 0, resumed = 0;
  auto captured = std::make_shared<int>(0);
  // A coroutine lambda reaches its captures through the closure object, not through its own frame,
  // so a copy of the closure must live as long as the routine. The use count of captured makes
  // those copies visible.
  auto forever = [&destroyed, &resumed, captured]() -> Routine {
    Tracker tracker{&destroyed};
    for (;;) {
      co_await NextFrame{};
      ++resumed;
    }
  };
  RoutineHandle a1 = StartRoutine(a, forever);
  StartRoutine(a, forever);
  RoutineHandle b1 = StartRoutine(b, forever);
  EXPECT_EQ(captured.use_count(), 5);  // ours, the lambda's, and one copy per routine
  Step(1);
  EXPECT_EQ(resumed, 3);

  EXPECT_TRUE(StopRoutine(a1));
  EXPECT_FALSE(StopRoutine(a1));
  EXPECT_EQ(destroyed, 1);
  // Returns how many it stopped: a1 is already gone, so one is left on A.
  EXPECT_EQ(StopAllRoutines(a), 1);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(captured.use_count(), 3);
  Step(1);
  // Three resumes from the first frame plus one from B's routine, the last one left.
  EXPECT_EQ(resumed, 4);
  EXPECT_TRUE(Routines::IsRunning(b1));
  EXPECT_EQ(Routines::runningCount(), 1u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfRunsOnToItsNextWait) {
  Host& host = MakeHost();
  int destroyed = 0;
  std::vector<int> log;
  RoutineHandle self;
  // self is captured by reference and assigned when StartRoutine returns, so the routine must wait
  // once before it uses the handle.
  self = StartRoutine(host, [&]() -> Routine {
    Tracker tracker{&destroyed};
    co_await NextFrame{};
    StopRoutine(self);
    log.push_back(1);  // still runs: the routine is on the stack
    co_await NextFrame{};
    log.push_back(2);
  });
  Step(3);
  EXPECT_EQ(log, std::vector<int>{1});
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(Routines::IsRunning(self));
}

TEST_F(RoutineTest, EndsWhenTheOwnerIsDestroyedOrDeactivated) {
  struct Case {
    std::string name;
    std::function<void(Host&)> act;
    int resumes_in_5_frames;
  };
  // World::Destroy takes effect in EndOfFrame(), which Step() calls after Routines::TickAll(), so
  // that routine resumes once more. Disabling the behaviour alone does not end its routines.
  const Case cases[] = {
      {"object destroyed", [](Host& h) { World::DestroyImmediate(&h.gameObject()); }, 0},
      {"component destroyed", [](Host& h) { World::DestroyImmediate(&h); }, 0},
      {"destroyed at the end of the frame", [](Host& h) { World::Destroy(&h.gameObject()); }, 1},
      {"object deactivated, then active again",
       [](Host& h) {
         h.gameObject().SetActive(false);
         // A frame passes while the object is inactive. resumed is zeroed after the action, so the
         // five counted frames follow the reactivation.
         Step(1);
         h.gameObject().SetActive(true);
       },
       0},
      {"parent deactivated",
       [](Host& h) {
         GameObject& parent = GameObject::Create("Parent");
         h.transform().SetParent(&parent.transform());
         parent.SetActive(false);
       },
       0},
      {"behaviour disabled", [](Host& h) { h.set_enabled(false); }, 5},
  };
  for (const Case& c : cases) {
    ResetAll();
    Host& host = MakeHost();
    int destroyed = 0, resumed = 0;
    RoutineHandle h = StartRoutine(host, [&]() -> Routine {
      Tracker tracker{&destroyed};
      for (;;) {
        co_await NextFrame{};
        ++resumed;
      }
    });
    Step(2);
    ASSERT_EQ(resumed, 2) << c.name;
    c.act(host);
    // The action may have destroyed host, so from here on the test uses the handle and the
    // counters instead.
    resumed = 0;
    Step(5);
    const bool keeps_running = c.resumes_in_5_frames == 5;
    EXPECT_EQ(resumed, c.resumes_in_5_frames) << c.name;
    EXPECT_EQ(Routines::IsRunning(h), keeps_running) << c.name;
    EXPECT_EQ(destroyed, keeps_running ? 0 : 1) << c.name;
  }
}

TEST_F(RoutineTest, AnInactiveOwnerStartsNothing) {
  Host& host = MakeHost();
  host.gameObject().SetActive(false);
  bool ran = false;
  auto captured = std::make_shared<int>(0);
  RoutineHandle h = StartRoutine(host, [&ran, captured]() -> Routine {
    ran = true;
    co_return;
  });
  // The lambda is not called and no copy of it is kept: the use count is back to the test's own 1.
  EXPECT_FALSE(h);
  EXPECT_FALSE(ran);
  EXPECT_EQ(captured.use_count(), 1);
}

// With fail set it throws after its wait, so the error arises during a tick and not at the start.
Routine Child(std::vector<std::string>* log, bool fail) {
  log->push_back("child " + std::to_string(Time::frameCount()));
  co_await NextFrame{};
  if (fail) throw std::runtime_error("child failed");
  log->push_back("child done " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInPlaceAndPassesOnItsError) {
  Host& host = MakeHost();
  std::vector<std::string> log;
  StartRoutine(host, [&]() -> Routine {
    co_await Child(&log, false);
    log.push_back("parent " + std::to_string(Time::frameCount()));  // same frame as the child's end
    try {
      co_await Child(&log, true);
    } catch (const std::runtime_error& e) {
      log.push_back(e.what());
    }
    co_await Child(&log, true);
    log.push_back("not reached");
  });
  // Frame 1 ends the first child, resumes the parent and starts the second child, all in one tick.
  // In frame 2 the parent catches that child's error and starts the third, whose uncaught error
  // leaves through Step() in frame 3.
  Step(2);
  EXPECT_THROW(Step(1), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"child 0", "child done 1", "parent 1", "child 1", "child failed",
                                           "child 2"}));
  EXPECT_EQ(Routines::runningCount(), 0u);
}

Routine Forever() {
  for (;;)
    co_await NextFrame{};
}

// Depth 3 creates four frames (3, 2, 1, 0) with a Tracker in each. The innermost waits in
// Forever(), so the outer ones never get past awaiting their child.
Routine Nested(int* destroyed, int depth) {
  Tracker tracker{destroyed};
  if (depth > 0) co_await Nested(destroyed, depth - 1);
  co_await Forever();
}

TEST_F(RoutineTest, StoppingARoutineFreesTheRoutinesItAwaits) {
  Host& host = MakeHost();
  int destroyed = 0;
  RoutineHandle h = StartRoutine(host, Nested(&destroyed, 3));
  Step(2);
  EXPECT_EQ(destroyed, 0);
  StopRoutine(h);
  EXPECT_EQ(destroyed, 4);
}

TEST_F(RoutineTest, AnErrorEndsOnlyItsRoutine) {
  Host& host = MakeHost();
  int other = 0;
  StartRoutine(host, []() -> Routine {
    co_await NextFrame{};
    throw std::logic_error("bad");
  });
  StartRoutine(host, [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++other;
    }
  });
  EXPECT_THROW(Step(1), std::logic_error);
  EXPECT_EQ(other, 1);  // stepped in the same tick regardless
  EXPECT_EQ(Routines::runningCount(), 1u);
  Step(1);
  EXPECT_EQ(other, 2);

  EXPECT_THROW(StartRoutine(host,
                            []() -> Routine {
                              throw std::logic_error("at once");
                              // Never reached, but without it the lambda would be an ordinary
                              // function and not a coroutine.
                              co_return;
                            }),
               std::logic_error);
  // The first wait is reached inside StartRoutine, so an empty condition is reported to the caller
  // and not by a later tick.
  EXPECT_THROW(StartRoutine(host, []() -> Routine { co_await WaitUntil{}; }), std::invalid_argument);
  EXPECT_EQ(Routines::runningCount(), 1u);
}

TEST_F(RoutineTest, RoutinesStartedDuringATickWaitForALaterFrame) {
  Host& host = MakeHost();
  std::vector<std::string> log;
  StartRoutine(host, [&]() -> Routine {
    co_await NextFrame{};
    // The inner routine runs nested up to its wait, which puts "inner start 1" before "outer 1".
    // The tick in progress does not resume it, even for a wait of 0 s.
    StartRoutine(host, [&]() -> Routine {
      log.push_back("inner start " + std::to_string(Time::frameCount()));
      co_await WaitForSeconds{0};
      log.push_back("inner resumed " + std::to_string(Time::frameCount()));
    });
    log.push_back("outer " + std::to_string(Time::frameCount()));
  });
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner start 1", "outer 1", "inner resumed 2"}));
}

}  // namespace
}  // namespace engine::time_test

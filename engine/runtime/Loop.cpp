/*
 * Runs one frame as a fixed sequence of world steps, timers and hook stages. Hooks live in one
 * process-wide list in the order they were added, and RunStage calls those of its stage through
 * Guarded, which logs a std::exception so that the remaining hooks still run.
 */
#include "engine/runtime/Loop.h"

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/Http.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"

namespace engine {

namespace {

struct Hook {
  int id;
  Loop::Stage stage;
  std::function<void()> run;
};

std::vector<Hook>& Hooks() {
  // Never deleted, so hooks can still be removed while other statics are destroyed at exit.
  static auto* hooks = new std::vector<Hook>();
  return *hooks;
}

void Guarded(const char* what, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(what) + ": " + e.what());
  }
}

void RunStage(Loop::Stage stage) {
  // Copied: a hook may add or remove hooks.
  const std::vector<Hook> hooks = Hooks();
  for (const Hook& h : hooks) {
    if (h.stage == stage) Guarded("frame hook", h.run);
  }
}

void DeliverHostMessages() {
  HostMessages::Global().Drain([](const HostMessage& m) {
    // Guarded message by message, so one failing receiver does not hold up the rest of the queue.
    Guarded("host message", [&] {
      if (!World::Get().SendMessage(m.object, m.method, m.text)) {
        Debug::LogWarning("host message " + m.method + " for \"" + m.object + "\": no such receiver");
      }
    });
  });
}

}  // namespace

int Loop::AddHook(Stage stage, std::function<void()> hook) {
  // Ids count up and are not reused, even after RemoveAllHooks, so removing a stale id does
  // nothing.
  static int next_id = 1;
  Hooks().push_back({next_id, stage, std::move(hook)});
  return next_id++;
}

void Loop::RemoveHook(int id) {
  std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

void Loop::RemoveAllHooks() {
  Hooks().clear();
}

void Loop::RunFrame(double unscaled_dt) {
  World& world = World::Get();
  Time::BeginFrame(unscaled_dt);
  DeliverHostMessages();  // 1
  Guarded("http", [] { Http::Poll(); });
  RunStage(Stage::Messages);
  RunStage(Stage::Input);    // 2
  world.RunStart();          // 3
  // May run several times in a frame or not at all, and Stage::Physics hooks with it.
  Time::RunFixedSteps([&] {  // 4
    world.RunFixedUpdate();
    RunStage(Stage::Physics);
  });
  RunStage(Stage::Events);                    // 5
  world.RunUpdate();                          // 6
  Guarded("timers", [] { Timers::Tick(); });  // 7
  Guarded("tweens", [] { Tween::TickAll(); });
  Guarded("routines", [] { Routines::TickAll(); });
  world.RunLateUpdate();  // 8
  RunStage(Stage::AfterLateUpdate);
  world.EndOfFrame();  // 9
  RunStage(Stage::Render);
}

}  // namespace engine

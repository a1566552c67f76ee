/*
 * Turns a level's recorded steps into pointer input, frame by frame, and reports how play ended.
 * Solutions are read from the content root by level number, and a list of steps from one goes to
 * Replay, which adds to the caller's result. A level must be entered first, since handles and hips
 * are looked up in the live scene.
 */
#include "game/play/LevelReplay.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/LevelMgr.h"
#include "engine/scene/Transform.h"
#include "play/Drag.h"
#include "ui/UIMgr.h"

namespace play_test {

std::string LevelReplayTest::SolutionPath(int level) {
  char name[64];
  std::snprintf(name, sizeof name, "levels/level%02d.solution.json", level);
  return name;
}

engine::Json LevelReplayTest::Solution(int level) {
  const std::string path = SolutionPath(level);
  return engine::Assets::ReadJson(engine::Assets::Root() / path, path);
}

// Read from the scene file, so it works before any game runs, as when test parameters are
// generated; 0 if no direct child of the scene has a LevelMgr.
int LevelCount() {
  const engine::Json scene =
      engine::Assets::ReadJson(engine::Assets::Root() / "scenes/Game.json", "scenes/Game.json");
  for (const engine::Json& child : scene["children"]) {
    for (const engine::Json& component : child.value("components", engine::Json::array())) {
      if (component.value("type", "") == "LevelMgr") return static_cast<int>(component["levelDatas"].size());
    }
  }
  return 0;
}

void LevelReplayTest::Replay(const engine::Json& steps, ReplayResult& result) {
  auto step = [&result] {
    Frame();
    ++result.frames;
    result.peak = std::max(result.peak, Meter());
  };
  for (const engine::Json& entry : steps) {
    if (game().IsGameOver) break;
    if (entry.contains("wait")) {
      // The added half rounds to the nearest frame; a quotient just under 30 would otherwise be
      // cut to 29.
      const int frames = static_cast<int>(entry["wait"].get<double>() / engine::Time::kFixedFrameDelta + 0.5);
      for (int i = 0; i < frames && !game().IsGameOver; ++i)
        step();
      continue;
    }
    engine::Vector3 at = Handle(entry["handle"].get<std::string>()).transform().position();
    Press(Screen(at));
    step();
    const int frames = entry["frames"].get<int>();
    for (const engine::Json& point : entry["path"]) {
      const engine::Vector3 to(point[0].get<float>(), 0, point[1].get<float>());
      for (int i = 1; i <= frames; ++i) {
        // With 4 frames, the first moves a quarter of the way.
        const engine::Vector3 p = at + (to - at) * (static_cast<float>(i) / static_cast<float>(frames));
        MoveTo(Screen({p.x, 0, p.z}));
        step();
      }
      at = to;
    }
    Lift(Screen(at));
    step();
  }
  // If the steps run out during play, both stay false.
  result.won = game().IsGameOver && game().LoseTime == 0;
  result.lost = game().LoseTime > 0;
}

engine::Vector3 LevelReplayTest::Hips() {
  const engine::Vector3 p = Find("Hips").transform().position();
  return {p.x, 0, p.z};
}

}  // namespace play_test

// Replaying a level's recorded strokes as a person plays them: each stroke presses its handle where the
// handle lies, moves the pointer over the floor points of its path, each segment in the stroke's number
// of frames, and lets go; a wait lets time pass. Shared by the levels test and the solution recorder.
#pragma once

#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Math.h"
#include "game/play/PlaySupport.h"

namespace play_test {

struct ReplayResult {
  float peak = 0;  // the noise meter's highest reading
  int frames = 0;  // frames played until play ended, or until the steps ran out
  bool won = false;
  bool lost = false;
};

// The number of levels in the game scene's level list.
int LevelCount();

class LevelReplayTest : public PlayTest {
 protected:
  // levels/levelNN.solution.json, as the game's content reads it.
  static engine::Json Solution(int level);
  static std::string SolutionPath(int level);

  // Plays the steps until they run out or play ends; `result` carries on from earlier calls.
  static void Replay(const engine::Json& steps, ReplayResult& result);
  static ReplayResult Replay(const engine::Json& steps) {
    ReplayResult result;
    Replay(steps, result);
    return result;
  }
  // The goal test's body part (the hips), on the floor plane.
  static engine::Vector3 Hips();
};

}  // namespace play_test

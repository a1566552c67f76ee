// The solution recorder: plays each level in the real game scene, headless at the fixed step, and writes
// levels/levelNN.solution.json beside its template. tools/record_solutions.py builds and runs it.
//
// Winning strokes follow the level's route (the floor points of "route" in levels/levelNN.json, then a
// point past the exit): in rounds, each handle in turn is stroked towards the next point and let go,
// until the hips come near it. Several stroke lengths and paces are tried; the quickest that wins with
// the meter under 0.9 is kept. The losing strokes are fast shoves of the head ("lose": "noise") or slow
// strokes of the head and hands into a floor point ("lose": [x, z], the water). The straight strokes are
// rounds towards the exit with the winning pace, as a player who ignores the room would play; from level
// 4 on they must not win. Every winning recording is replayed from a fresh start before it is written.
//
//   TIPTOE_RECORD_LEVELS="4 7"   only these levels (all levels when unset)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "game/play/LevelReplay.h"
#include "play/Drag.h"

namespace play_test {
namespace {

using engine::Json;
using engine::Vector3;

const char* const kParts[] = {"Head", "HandL", "HandR", "FootL", "FootR"};
constexpr float kExitZ = 3.7f;
constexpr float kNear = 0.55f;  // the hips count as at a route point within this distance
constexpr int kRoundsPerPoint = 10;
constexpr float kPeakLimit = 0.7f;  // under the test's 0.9, with room to spare

struct Pace {
  float reach;  // how far ahead of the handle a stroke ends, metres (0: at the route point)
  float frames_per_metre;
};
const Pace kPaces[] = {{0, 30}, {1.5f, 60}, {0, 60}, {1.0f, 90}, {0.6f, 120}, {0, 120}};

float Round4(float v) {
  return std::round(v * 10000.0f) / 10000.0f;
}

struct Recording {
  Json steps = Json::array();
  ReplayResult result;
  std::string note;
};

class RecordSolutions : public LevelReplayTest {
 protected:
  void SetUp() override {
    LevelReplayTest::SetUp();
    StartGame();
  }

  // The game started afresh and the level entered, as each case of the levels test starts it: a replay
  // depends on what the physics world went through before it.
  void Enter(int level) {
    TearDown();
    SetUp();
    EnterLevel(level);
  }

  static Json Source(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/../levels/level%02d.json", level);
    std::ifstream in(std::string(TIPTOE_TESTS_DIR) + name);
    return Json::parse(in);
  }

  static Json Stroke(const std::string& part, float x, float z, int frames) {
    return Json{
        {"handle", part}, {"path", Json::array({Json::array({Round4(x), Round4(z)})})}, {"frames", frames}};
  }

  // One stroke of every handle towards `to`, then half a second's rest: played, and added to `out`.
  static void Round(const Vector3& to, const Pace& pace, Recording& out) {
    for (const char* part : kParts) {
      if (game().IsGameOver) return;
      const Vector3 at = Handle(part).transform().position();
      Vector3 d(to.x - at.x, 0, to.z - at.z);
      float length = std::sqrt(d.x * d.x + d.z * d.z);
      if (length < 0.05f) continue;
      if (pace.reach > 0 && length > pace.reach) {
        d = d * (pace.reach / length);
        length = pace.reach;
      }
      const int frames = std::max(6, static_cast<int>(length * pace.frames_per_metre));
      const Json step = Stroke(part, at.x + d.x, at.z + d.z, frames);
      Replay(Json::array({step}), out.result);
      out.steps.push_back(step);
    }
    const Json rest = {{"wait", 0.5}};
    Replay(Json::array({rest}), out.result);
    out.steps.push_back(rest);
  }

  static float Distance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

  Recording Follow(int level, const std::vector<Vector3>& route, const Pace& pace, int rounds_at_end) {
    Enter(level);
    Recording out;
    for (size_t i = 0; i < route.size() && !game().IsGameOver; ++i) {
      const bool last = i + 1 == route.size();
      const int rounds = last ? rounds_at_end : kRoundsPerPoint;
      for (int r = 0; r < rounds && !game().IsGameOver; ++r) {
        Round(route[i], pace, out);
        if (!last && Distance(Hips(), route[i]) < kNear) break;
      }
      if (!game().IsGameOver && !last && Distance(Hips(), route[i]) >= kNear) {
        std::ostringstream note;
        note << "stuck before route point " << i << " (" << route[i].x << ", " << route[i].z << "), hips at "
             << Hips().x << ", " << Hips().z;
        out.note = note.str();
        return out;
      }
    }
    if (!game().IsGameOver) {
      std::ostringstream note;
      note << "did not reach the exit, hips at " << Hips().x << ", " << Hips().z;
      out.note = note.str();
    }
    return out;
  }

  // The recording played again from a fresh start gives what it gave while it was recorded.
  bool Verify(int level, const Recording& r) {
    Enter(level);
    const ReplayResult again = Replay(r.steps);
    return again.won == r.result.won && again.lost == r.result.lost && again.frames == r.result.frames;
  }

  void RecordLevel(int level) {
    const Json source = Source(level);
    const Json exit = source.value("exit", Json::array({0.0, kExitZ}));
    const Vector3 past_exit(exit[0].get<float>(), 0, exit[1].get<float>() + 0.6f);
    std::vector<Vector3> route;
    for (const Json& p : source.value("route", Json::array()))
      route.emplace_back(p[0].get<float>(), 0, p[1].get<float>());
    route.push_back(past_exit);

    Recording best;
    Pace best_pace{};
    bool found = false;
    for (const Pace& pace : kPaces) {
      Recording r = Follow(level, route, pace, kRoundsPerPoint);
      std::printf("  level %d, reach %.1f, %.0f frames/m: %s, peak %.2f, %.1f s%s%s\n", level, pace.reach,
                  pace.frames_per_metre,
                  r.result.won    ? "won"
                  : r.result.lost ? "lost"
                                  : "not arrived",
                  r.result.peak, r.result.frames * engine::Time::kFixedFrameDelta, r.note.empty() ? "" : ", ",
                  r.note.c_str());
      if (!r.result.won || r.result.peak >= kPeakLimit) continue;
      if (!found || r.result.frames < best.result.frames) {
        best = r;
        best_pace = pace;
        found = true;
      }
    }
    ASSERT_TRUE(found) << "level " << level << ": no pace wins it";
    ASSERT_TRUE(Verify(level, best)) << "level " << level << ": the winning strokes do not replay alike";

    Json lose = Json::array();
    const Json how = source.value("lose", Json("noise"));
    if (how.is_array()) {
      for (const char* part : {"Head", "HandL", "HandR"})
        lose.push_back(Stroke(part, how[0].get<float>(), how[1].get<float>(), 120));
    } else {
      // Three-frame shoves from side to side: far louder than any room forgives.
      for (int i = 0; i < 8; ++i)
        lose.push_back(Json{{"handle", "Head"},
                            {"path", Json::array({Json::array({2, 1}), Json::array({-2, 1})})},
                            {"frames", 3}});
    }
    Enter(level);
    const ReplayResult lost = Replay(lose);
    EXPECT_TRUE(lost.lost) << "level " << level << ": the losing strokes do not lose";

    Json solution = {{"win", best.steps},
                     {"peak", std::round(best.result.peak * 1000) / 1000},
                     {"seconds", std::round(best.result.frames * engine::Time::kFixedFrameDelta * 10) / 10},
                     {"lose", lose}};
    if (level >= 4) {
      // As many rounds straight for the door as the winning strokes took in all, and two more.
      const int rounds = static_cast<int>(std::count_if(best.steps.begin(), best.steps.end(),
                                                        [](const Json& s) { return s.contains("wait"); }));
      Recording straight = Follow(level, {past_exit}, best_pace, rounds + 2);
      const char* outcome = straight.result.won ? "WON" : straight.result.lost ? "lost" : "did not arrive";
      std::printf("  level %d straight: %s, peak %.2f\n", level, outcome, straight.result.peak);
      EXPECT_FALSE(straight.result.won) << "level " << level << ": going straight wins";
      solution["straight"] = straight.steps;
      solution["straight_outcome"] = outcome;
    }
    const std::string path = (engine::Assets::Root() / SolutionPath(level)).string();
    std::ofstream(path) << solution.dump(1) << "\n";
    std::printf("level %d: won in %.1f s, peak %.3f -> %s\n", level,
                best.result.frames * engine::Time::kFixedFrameDelta, best.result.peak, path.c_str());
  }
};

TEST_F(RecordSolutions, Levels) {
  std::vector<int> levels;
  if (const char* only = std::getenv("TIPTOE_RECORD_LEVELS")) {
    std::istringstream in(only);
    for (int n; in >> n;)
      levels.push_back(n);
  } else {
    for (int n = 1; n <= LevelCount(); ++n)
      levels.push_back(n);
  }
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    RecordLevel(level);
  }
}

}  // namespace
}  // namespace play_test

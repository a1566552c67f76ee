// The solution recorder: plays each level in the real game scene, headless at the fixed step, and writes
// levels/levelNN.solution.json beside its template. tools/record_solutions.py builds and runs it.
//
// Winning strokes follow the level's route (the floor points of "route" in levels/levelNN.json that the
// hips pass, from where he lies to a point past the exit), the body laid along it like a rope: in rounds,
// each handle in turn is stroked to its place a little further up the route and let go, the next step
// taken once the hips have kept up. Several paces are tried; the quickest that wins with the meter well
// under 0.9 is kept. The losing strokes are a hasty flick of the head ("lose": "noise") or slow
// strokes of the head and hands into a floor point ("lose": [x, z], the water). The straight strokes are
// the same rounds along a straight line to the exit, as a player who ignores the room would play; from
// level 4 on they must not win. Every winning recording is replayed from a fresh start before it is
// written; a level that fails any of this keeps the solution file it had.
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

#include <nlohmann/json.hpp>

#include "engine/scene/Transform.h"
#include "game/play/LevelReplay.h"
#include "play/Drag.h"

namespace play_test {
namespace {

using engine::Json;
using engine::Vector3;

// Each handle's place along the body, relative to the hips as he lies: how far ahead along his length,
// and how far to his right.
struct Part {
  const char* name;
  float along;
  float right;
};
const Part kParts[] = {{"Head", 0.9f, 0},
                       {"HandL", 0.1f, -0.36f},
                       {"HandR", 0.1f, 0.36f},
                       {"FootL", -0.88f, -0.13f},
                       {"FootR", -0.88f, 0.13f}};
constexpr float kExitZ = 3.7f;
constexpr float kNear = 0.45f;  // the hips keep up when they are this close to their place on the route
constexpr int kTriesPerStep = 6;
constexpr float kPeakLimit = 0.7f;  // under the test's 0.9, with room to spare

// How far the body's place moves up the route each round, and how many frames a metre of stroke takes:
// calm strokes (0.5 m/s, 120 frames a metre) keep the meter silent; a little quicker still stays well
// under the limit.
struct Pace {
  float advance;
  float frames_per_metre;
};
const Pace kPaces[] = {{0.6f, 120}, {0.8f, 120}, {0.6f, 90}, {0.4f, 120}, {1.0f, 120}, {0.8f, 90}};

// The route as a line on the floor, by length: the body is laid along it like a rope, the hips at a
// point, the head ahead of them and the feet behind. Past either end it runs on straight.
class Line {
 public:
  explicit Line(std::vector<Vector3> points) : points_(std::move(points)) {
    lengths_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i)
      lengths_.push_back(lengths_.back() + Distance(points_[i - 1], points_[i]));
  }
  float length() const { return lengths_.back(); }
  Vector3 At(float s) const {
    const size_t i = Segment(s);
    return points_[i] + Direction(i) * (s - lengths_[i]);
  }
  Vector3 DirectionAt(float s) const { return Direction(Segment(s)); }

  static float Distance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

 private:
  size_t Segment(float s) const {
    size_t i = 0;
    while (i + 2 < points_.size() && s > lengths_[i + 1])
      ++i;
    return i;
  }
  Vector3 Direction(size_t i) const {
    const Vector3 d(points_[i + 1].x - points_[i].x, 0, points_[i + 1].z - points_[i].z);
    const float n = std::hypot(d.x, d.z);
    return n > 0 ? d * (1.0f / n) : Vector3(0, 0, 1);
  }
  std::vector<Vector3> points_;
  std::vector<float> lengths_;
};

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

  // One stroke of every handle towards its place with the hips at `s` along the line, then half a
  // second's rest: played, and added to `out`.
  static void Round(const Line& line, float s, const Pace& pace, Recording& out) {
    for (const Part& part : kParts) {
      if (game().IsGameOver) return;
      const Vector3 dir = line.DirectionAt(s + part.along);
      Vector3 to = line.At(s + part.along) + Vector3(dir.z, 0, -dir.x) * part.right;
      to.z = std::min(to.z, 4.7f);  // short of the back wall
      const Vector3 at = Handle(part.name).transform().position();
      const float length = Line::Distance(at, to);
      if (length < 0.05f) continue;
      const int frames = std::max(6, static_cast<int>(length * pace.frames_per_metre));
      const Json step = Stroke(part.name, to.x, to.z, frames);
      Replay(Json::array({step}), out.result);
      out.steps.push_back(step);
    }
    const Json rest = {{"wait", 0.5}};
    Replay(Json::array({rest}), out.result);
    out.steps.push_back(rest);
  }

  // Moves the body up the line a pace at a time, each step once the hips have kept up with the last,
  // until play ends, the hips fall behind for good, or `extra` rounds past the line's end are played.
  // Without `patient` every round moves on, kept up or not: `extra` rounds in all.
  Recording Follow(int level, const Line& line, float from, const Pace& pace, int extra,
                   bool patient = true) {
    Enter(level);
    Recording out;
    float s = from;
    int past_end = 0;
    while (!game().IsGameOver && past_end < extra) {
      s = std::min(s + pace.advance, line.length());
      if (s >= line.length() || !patient) ++past_end;
      int tries = patient ? 0 : kTriesPerStep;
      do {
        Round(line, s, pace, out);
      } while (!game().IsGameOver && Line::Distance(Hips(), line.At(s)) > kNear && ++tries < kTriesPerStep &&
               s < line.length());
      if (patient && !game().IsGameOver && tries >= kTriesPerStep) {
        std::ostringstream note;
        note << "fell behind at " << line.At(s).x << ", " << line.At(s).z << ", hips at " << Hips().x << ", "
             << Hips().z;
        out.note = note.str();
        return out;
      }
    }
    std::ostringstream note;
    if (!game().IsGameOver) {
      note << "did not reach the exit, hips at " << Hips().x << ", " << Hips().z;
    } else if (game().LoseTime > 0) {
      const std::string by = game().hideName.empty() ? "the drag" : game().hideName;
      note << (out.result.peak > 0.98f ? "woken by " + by : "in the water") << ", hips at " << Hips().x
           << ", " << Hips().z;
    }
    out.note = note.str();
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
    const Vector3 past_exit(exit[0].get<float>(), 0, exit[1].get<float>() + 0.4f);
    const Json sleeper = source.value("sleeper", Json::object()).value("at", Json::array({0.0, -0.7}));
    const Vector3 start(sleeper[0].get<float>(), 0, sleeper[1].get<float>());
    // The line starts at his feet, so that as he lies he is laid along it already.
    std::vector<Vector3> route = {start - Vector3(0, 0, 1), start};
    for (const Json& p : source.value("route", Json::array()))
      route.emplace_back(p[0].get<float>(), 0, p[1].get<float>());
    route.push_back(past_exit);
    const Line line(route);

    Recording best;
    Pace best_pace{};
    bool found = false;
    for (const Pace& pace : kPaces) {
      Recording r = Follow(level, line, 1, pace, 3);
      std::printf("  level %d, %.1f m a round, %.0f frames/m: %s, peak %.2f, %.1f s%s%s\n", level,
                  pace.advance, pace.frames_per_metre,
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
        lose.push_back(Stroke(part, how[0].get<float>(), how[1].get<float>(), 180));
    } else {
      // Hasty flicks of the head to and fro along the way he lies free to go, at 4 m/s: the meter fills
      // before they are over.
      Enter(level);
      const Vector3 head = Handle("Head").transform().position();
      const Vector3 ahead = head + line.DirectionAt(1.5f) * 1.2f;
      Json path = Json::array();
      for (int i = 0; i < 4; ++i) {
        path.push_back(Json::array({Round4(ahead.x), Round4(ahead.z)}));
        path.push_back(Json::array({Round4(head.x), Round4(head.z)}));
      }
      lose.push_back(Json{{"handle", "Head"}, {"path", path}, {"frames", 18}});
    }
    Enter(level);
    const ReplayResult lost = Replay(lose);
    ASSERT_TRUE(lost.lost) << "level " << level << ": the losing strokes do not lose";

    Json solution = {{"win", best.steps},
                     {"peak", std::round(best.result.peak * 1000) / 1000},
                     {"seconds", std::round(best.result.frames * engine::Time::kFixedFrameDelta * 10) / 10},
                     {"lose", lose}};
    if (level >= 4) {
      // As many rounds straight for the door as the winning strokes took in all, and two more.
      const int rounds = static_cast<int>(std::count_if(best.steps.begin(), best.steps.end(),
                                                        [](const Json& s) { return s.contains("wait"); }));
      const Line straight_line({start - Vector3(0, 0, 1), start, past_exit});
      Recording straight = Follow(level, straight_line, 1, best_pace, rounds + 2, false);
      const char* outcome = straight.result.won ? "WON" : straight.result.lost ? "lost" : "did not arrive";
      std::printf("  level %d straight: %s, peak %.2f\n", level, outcome, straight.result.peak);
      ASSERT_FALSE(straight.result.won) << "level " << level << ": going straight wins";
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

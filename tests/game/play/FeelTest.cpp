// The feel of the drag, as one table: strokes of a handle over level 2's floor at a player's speeds, and
// what the sleeper and the noise meter must do. Calm is safe, brisk is a warning, hasty loses, and bumping
// him into a noisy prop is a jump of the meter. tools/feel_table.py prints the same figures for every level
// and handle; this keeps the tuning from drifting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "ui/MeterTint.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::Vector3;

constexpr int kLevel = 2;
constexpr float kStroke = 2.5f;  // m over the floor
constexpr float kCalm = 0.5f;    // m/s
constexpr float kBrisk = 1.5f;
constexpr float kHasty = 4.0f;
constexpr float kFlick = 20.0f;     // the whole stroke in an eighth of a second
constexpr float kBumpBack = 0.3f;   // how far he is pulled back from the prop between two bumps
constexpr float kBumpShort = 0.1f;  // the pointer stops this far short of the prop's middle
constexpr float kJump = 0.15f;      // the least rise in one frame that reads as a jump

// What one row of the table saw.
struct Seen {
  float peak = 0;
  std::vector<float> jumps;     // every one-frame rise of at least kJump
  std::vector<float> quarters;  // the meter at each quarter of the first stroke
  float lag = -1;               // m between the body part and the pointer's floor point at its end
  float lost_after = -1;        // s from the first press to the loss
  float after_rest = -1;        // the meter after the pointer was held still
  int vibrations = 0;           // started from the press on
};

struct Row {
  const char* what;
  float speed;
  int bumps;   // 0: a straight stroke up the room; n: n strokes into the cat
  float rest;  // s the pointer is then held still, pressed
  std::function<void(const Seen&)> expect;
};

class FeelTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
  }

  void Step() {
    const float before = Meter();
    Frame();
    ++frames_;
    const float now = Meter();
    seen_.peak = std::max(seen_.peak, now);
    if (now - before >= kJump) seen_.jumps.push_back(now - before);
    if (game().IsGameOver && game().LoseTime > 0 && seen_.lost_after < 0)
      seen_.lost_after = static_cast<float>(frames_) * engine::Time::kFixedFrameDelta;
  }

  // Presses the handle where it lies, moves the pointer over the floor to `to` at `speed`, holds it still
  // there for `rest` seconds and lets go. A `measured` stroke keeps the meter at its quarters and the lag.
  void Stroke(Drag& handle, const Vector3& to, float speed, float rest, bool measured) {
    const Vector3 from = handle.transform().position();
    const Vector3 flat_from(from.x, 0, from.z);
    const Vector3 flat_to(to.x, 0, to.z);
    const float length = glm::distance(flat_from, flat_to);
    const int steps =
        std::max(1, static_cast<int>(std::lround(length / speed / engine::Time::kFixedFrameDelta)));
    const int quarter = std::max(1, steps / 4);
    Press(Screen(flat_from));
    Step();
    for (int i = 1; i <= steps && !game().IsGameOver; ++i) {
      MoveTo(Screen(flat_from + (flat_to - flat_from) * (static_cast<float>(i) / static_cast<float>(steps))));
      Step();
      if (measured && i % quarter == 0 && seen_.quarters.size() < 4) seen_.quarters.push_back(Meter());
    }
    if (measured && handle.target) {
      const Vector3 part = handle.target->transform().position();
      seen_.lag = std::hypot(part.x - flat_to.x, part.z - flat_to.z);
    }
    for (int i = 0; i < std::lround(rest / engine::Time::kFixedFrameDelta) && !game().IsGameOver; ++i) {
      MoveTo(Screen(flat_to));
      Step();
    }
    if (rest > 0) seen_.after_rest = Meter();
    Lift(Screen(flat_to));
    Step();
  }

  Seen Play(const Row& row) {
    seen_ = Seen();
    frames_ = 0;
    EnterLevel(kLevel);
    const int vibrations = engine::Vibration::Count();
    Drag& head = Handle("Head");
    if (row.bumps == 0) {
      const Vector3 at = head.transform().position();
      Stroke(head, at + Vector3(0, 0, kStroke), row.speed, row.rest, true);
      seen_.vibrations = engine::Vibration::Count() - vibrations;
      return seen_;
    }
    const engine::Transform& cat = Find("Cat").transform();
    for (int bump = 0; bump < row.bumps && !game().IsGameOver; ++bump) {
      const Vector3 at = head.transform().position();
      const Vector3 toward = glm::normalize(Vector3(cat.position().x - at.x, 0, cat.position().z - at.z));
      if (bump > 0) Stroke(head, at - toward * kBumpBack, row.speed, 0, false);
      if (game().IsGameOver) break;
      Stroke(head, cat.position() - toward * kBumpShort, row.speed, 0, false);
    }
    return seen_;
  }

  Seen seen_;
  int frames_ = 0;
};

TEST_F(FeelTest, StrokesOfTheHeadAcrossLevelTwo) {
  const Row rows[] = {
      {"calm", kCalm, 0, 0,
       [](const Seen& s) {
         EXPECT_LE(s.lag, 0.25f) << "he trails behind the pointer";
         EXPECT_LE(s.peak, 0.2f);
         EXPECT_LT(s.lost_after, 0);
       }},
      {"brisk", kBrisk, 0, 0,
       [](const Seen& s) {
         ASSERT_EQ(s.quarters.size(), 4u);
         for (size_t i = 1; i < s.quarters.size(); ++i)
           EXPECT_GT(s.quarters[i], s.quarters[i - 1]) << "the meter does not rise steadily, quarter " << i;
         EXPECT_GT(s.peak, 0.3f);
         EXPECT_LT(s.peak, 0.99f);
         EXPECT_LT(s.lost_after, 0);
         EXPECT_EQ(s.vibrations, s.peak >= 0.5f ? 1 : 0) << "the phone buzzes once as the meter passes half";
       }},
      {"hasty", kHasty, 0, 0,
       [](const Seen& s) {
         EXPECT_GE(s.lost_after, 0) << "a hasty stroke did not lose, peak " << s.peak;
         EXPECT_LE(s.lost_after, 1.5f);
       }},
      // A flick runs the handle far ahead of him: its leash must not cut the noise before the meter is full.
      {"a flick", kFlick, 0, 0,
       [](const Seen& s) {
         EXPECT_GE(s.lost_after, 0) << "a flick did not lose, peak " << s.peak;
         EXPECT_LE(s.lost_after, 1.5f);
       }},
      {"brisk, then the pointer held still", kBrisk, 0, 3.0f,
       [](const Seen& s) {
         EXPECT_GT(s.peak, 0.3f);
         EXPECT_LT(s.after_rest, 0.1f) << "the meter does not drain";
       }},
      {"a calm stroke into the cat", kCalm, 1, 0,
       [](const Seen& s) {
         ASSERT_EQ(s.jumps.size(), 1u) << "peak " << s.peak;
         EXPECT_GE(s.jumps[0], kJump);
         EXPECT_LT(s.lost_after, 0);
       }},
      // Each calm bump is one jump of the meter, and two leave him asleep: it takes a third in a row.
      {"a second bump", kCalm, 2, 0,
       [](const Seen& s) {
         EXPECT_EQ(s.jumps.size(), 2u) << "peak " << s.peak;
         EXPECT_LT(s.lost_after, 0) << "two bumps wake him, peak " << s.peak;
       }},
      {"two more bumps", kCalm, 3, 0,
       [](const Seen& s) {
         EXPECT_GE(s.jumps.size(), 2u);
         EXPECT_GE(s.lost_after, 0) << "peak " << s.peak << ", jumps " << s.jumps.size();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.expect(Play(row));
  }
}

// The meter's fill is calm green when empty, amber at the half mark where the phone buzzes, and alarm red
// as it fills, blending in between.
TEST_F(FeelTest, TheMeterFillRunsFromCalmToAlarmAsItFills) {
  EnterLevel(kLevel);
  engine::Slider& meter = *UIMgr::Instance().GamePanel->m_Slider;
  ASSERT_NE(meter.fillRect.get(), nullptr);
  const MeterTint* tint = meter.fillRect->gameObject().GetComponent<MeterTint>();
  ASSERT_NE(tint, nullptr);
  ASSERT_EQ(tint->colors.size(), 3u);
  const engine::Color calm = tint->colors[0], half = tint->colors[1], alarm = tint->colors[2];
  EXPECT_GT(calm.g, calm.r);
  EXPECT_GT(alarm.r, alarm.g);
  const engine::Color between = {(calm.r + half.r) / 2, (calm.g + half.g) / 2, (calm.b + half.b) / 2, 1};
  const struct {
    float value;
    engine::Color shown;
  } cases[] = {{0, calm}, {0.25f, between}, {0.5f, half}, {0.98f, alarm}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    meter.set_value(c.value);
    game().dragDis = 0;
    Frame();
    // The frame's fall has taken a little off the value; the colour follows what the meter shows.
    const engine::Color shown = meter.fillRect->gameObject().GetComponent<engine::Image>()->color;
    const engine::Color expected = tint->ColorAt(meter.normalizedValue());
    EXPECT_NEAR(shown.r, expected.r, 1e-5f);
    EXPECT_NEAR(shown.g, expected.g, 1e-5f);
    EXPECT_NEAR(shown.b, expected.b, 1e-5f);
    EXPECT_NEAR(shown.r, c.shown.r, 0.05f);
    EXPECT_NEAR(shown.g, c.shown.g, 0.05f);
    EXPECT_NEAR(shown.b, c.shown.b, 0.05f);
  }
  EXPECT_EQ(tint->ColorAt(-1), calm);
  EXPECT_EQ(tint->ColorAt(2), alarm);
  EXPECT_EQ(tint->ColorAt(1), alarm);
}

}  // namespace
}  // namespace play_test

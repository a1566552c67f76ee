/*
 * Maps clamped progress to an eased fraction with one closed formula per curve: Out curves mirror
 * their In curve as 1 - f(1 - p), and InOut curves join two half-size copies at (0.5, 0.5).
 */
#include "engine/time/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kBack = 1.70158f;
// Halving the curve's height would halve its overshoot too; the larger constant keeps it near 0.1,
// as in InBack.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

}  // namespace

float EaseValue(Ease ease, float p) {
  p = std::clamp(p, 0.0f, 1.0f);
  // The ends are exact for every curve; the formulas below are only within rounding of them.
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return p;
    case Ease::InQuad:
      return p * p;
    case Ease::OutQuad:
      return p * (2 - p);
    case Ease::InOutQuad:
      return p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    case Ease::InCubic:
      return p * p * p;
    case Ease::OutCubic: {
      const float q = 1 - p;
      return 1 - q * q * q;
    }
    case Ease::InOutCubic: {
      if (p < 0.5f) return 4 * p * p * p;
      const float q = 1 - p;
      return 1 - 4 * q * q * q;
    }
    case Ease::InSine:
      return 1 - std::cos(p * kHalfPi);
    case Ease::OutSine:
      return std::sin(p * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(p * std::numbers::pi_v<float>));
    case Ease::InBack:
      // Negative until p passes kBack / (kBack + 1), about 0.63.
      return p * p * ((kBack + 1) * p - kBack);
    case Ease::OutBack: {
      const float q = p - 1;
      return 1 + q * q * ((kBack + 1) * q + kBack);
    }
    case Ease::InOutBack: {
      if (p < 0.5f) {
        const float q = 2 * p;
        return 0.5f * q * q * ((kBackInOut + 1) * q - kBackInOut);
      }
      // Runs from -1 to 0, so p = 0.5 gives 0.5 * (-1 + 2) = 0.5, meeting the first half.
      const float q = 2 * p - 2;
      return 0.5f * (q * q * ((kBackInOut + 1) * q + kBackInOut) + 2);
    }
  }
  // Reached only by a value that matches no enumerator; it eases linearly.
  return p;
}

}  // namespace engine

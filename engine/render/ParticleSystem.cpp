/*
 * Runs an emitter's particles from step to step: Update takes a frame time from AnimationClock and
 * hands it to Simulate, which first emits what the elapsed time calls for, then ages and moves the
 * particles and drops the dead ones. Play, Stop, Pause and Clear go through ForEach to a private
 * method that acts on one system. The flags playing_, emitting_ and paused_ steer this; a
 * non-looping system loses emitting_ at its cycle's end and playing_ once no particle is left.
 * Awake has to seed rng_ before anything is emitted.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Class.h"
#include "engine/render/AnimationClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

TIPTOE_REFLECT(ParticleSystem, Component) {
  t.field("duration", &ParticleSystem::duration);
  t.field("looping", &ParticleSystem::looping);
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("startLifetime", &ParticleSystem::startLifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("endColor", &ParticleSystem::endColor);
  t.field("emissionRate", &ParticleSystem::emissionRate);
  t.field("burstCount", &ParticleSystem::burstCount);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.field("gravityModifier", &ParticleSystem::gravityModifier);
  t.field("velocity", &ParticleSystem::velocity);
  t.field("shapeAngle", &ParticleSystem::shapeAngle);
  t.field("shapeRadius", &ParticleSystem::shapeRadius);
  t.field("simulationSpace", &ParticleSystem::simulationSpace);
  t.field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.field("additive", &ParticleSystem::additive);
  t.field("texture", &ParticleSystem::texture);
  t.field("randomSeed", &ParticleSystem::randomSeed);
  t.readonly("isPlaying", &ParticleSystem::isPlaying);
  t.readonly("isPaused", &ParticleSystem::isPaused);
  t.readonly("isEmitting", &ParticleSystem::isEmitting);
  t.readonly("particleCount", &ParticleSystem::particleCount);
  t.readonly("emittedCount", &ParticleSystem::emittedCount);
  t.readonly("time", &ParticleSystem::time);
  // Play and Stop are registered once per argument count, since a member function pointer carries
  // no default arguments.
  t.method("Play", [](ParticleSystem& p) { p.Play(); });
  t.method("Play", [](ParticleSystem& p, bool with_children) { p.Play(with_children); });
  t.method("Stop", [](ParticleSystem& p) { p.Stop(); });
  t.method("Stop", [](ParticleSystem& p, bool with_children) { p.Stop(with_children); });
  t.method("Pause", [](ParticleSystem& p) { p.Pause(); });
  t.method("Clear", [](ParticleSystem& p) { p.Clear(); });
  t.method("Emit", &ParticleSystem::Emit);
  t.method("Simulate", &ParticleSystem::Simulate);
}

namespace {
constexpr Vector3 kGravity{0, -9.81f, 0};
// Counts only systems whose randomSeed is 0, so giving one of them a seed shifts the numbers of
// those woken after it.
int g_systems_made = 0;
}  // namespace

void ParticleSystem::Awake() {
  // Seeded by creation order unless authored: a run with a fixed step repeats exactly.
  uint64_t seed =
      randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : static_cast<uint64_t>(++g_systems_made);
  // The multiplier drives neighbouring seeds such as 1 and 2 far apart. A state of 0 must not
  // occur: xorshift would return 0 for ever.
  rng_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

void ParticleSystem::OnEnable() {
  // Like game engines, an emitter that plays on awake starts afresh each time its object is switched on
  // (a victory effect shown again on every win).
  if (!playOnAwake) return;
  ClearOne();
  PlayOne();
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? AnimationClock::unscaledDeltaTime() : AnimationClock::deltaTime());
}

float ParticleSystem::Random01() {
  // xorshift64*: small, fast, and the same sequence on every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::ForEach(bool with_children, void (ParticleSystem::*action)()) {
  if (!with_children) {
    (this->*action)();
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    (ps->*action)();
}

void ParticleSystem::Play(bool with_children) {
  ForEach(with_children, &ParticleSystem::PlayOne);
}
void ParticleSystem::Stop(bool with_children) {
  ForEach(with_children, &ParticleSystem::StopOne);
}
void ParticleSystem::Pause(bool with_children) {
  ForEach(with_children, &ParticleSystem::PauseOne);
}
void ParticleSystem::Clear(bool with_children) {
  ForEach(with_children, &ParticleSystem::ClearOne);
}

void ParticleSystem::PlayOne() {
  // On a paused system Play only resumes: time_, the debt and the count stay as they were, and no
  // burst is fired.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emission_debt_ = 0;
  emitted_ = 0;
  Emit(burstCount);
}

// Living particles stay and Simulate goes on moving them; that needs paused_ cleared, as a paused
// system returns early.
void ParticleSystem::StopOne() {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
}

void ParticleSystem::PauseOne() {
  if (playing_) paused_ = true;
}

void ParticleSystem::ClearOne() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap a particle is dropped, not postponed: Simulate still takes it off the debt, and
  // emitted_ does not count it.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  // A direction within the cone around forward (+z), uniform in angle around it.
  const float half = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  // The root offsets crowding around the axis, which an even spread of tilts would cause. With
  // shapeAngle 25, a draw of 0.25 gives 12.5 degrees.
  const float tilt = half * std::sqrt(Random01());
  const float turn = 2.0f * 3.14159265f * Random01();
  Vector3 dir(std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt));
  Vector3 offset = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1) * shapeRadius;
  // World particles take the object's pose once, at birth, and do not follow it later; local ones
  // are placed by WorldPosition when asked.
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    dir = t.TransformDirection(dir);
    offset = t.position() + t.TransformDirection(offset);
  }
  const Vector3 vel = dir * startSpeed;
  Particle p;
  p.position = offset;
  p.velocity = vel + velocity;
  // The floor keeps ColorAt from dividing by zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.size = startSize;
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::Simulate(float dt) {
  // Written this way round so that a NaN step is refused too.
  if (paused_ || !(dt > 0)) return;
  if (playing_ && emitting_) {
    const float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    // Emission runs cycle by cycle so a long step across a cycle's end bursts and stops correctly.
    while (remaining > 0 && emitting_) {
      // With duration 5, time_ 4.9 and dt 0.3, the first pass covers 0.1 s and ends the cycle; a
      // looping system then bursts and emits for the other 0.2 s.
      const float step = std::min(remaining, cycle - time_);
      emission_debt_ += static_cast<double>(std::max(emissionRate, 0.0f)) * step;
      // Fractions carry over: at 10 a second and steps of 0.016 s the debt grows by 0.16, so the
      // seventh step reaches 1.12, emits one and keeps 0.12. The 1e-6 counts a sum that rounding
      // left just short of a whole number as whole.
      const int n = static_cast<int>(std::floor(emission_debt_ + 1e-6));
      emission_debt_ -= n;
      Emit(n);
      time_ += step;
      remaining -= step;
      if (time_ >= cycle - 1e-6f) {
        if (looping) {
          time_ = 0;
          Emit(burstCount);
        } else {
          time_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  // Gravity pulls down in the world, whichever way a local-space system is turned.
  Vector3 gravity = kGravity * gravityModifier;
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes first and the position uses the new value. Particles emitted in this call
    // move by the whole dt as well.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  // At age 0.5 of a 2 s lifetime k is 0.25, so the default colours give an alpha of 0.75.
  const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return {startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
          startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSpace::World) return p.position;
  return transform().TransformPoint(p.position);
}

}  // namespace engine

// ParticleSystem: an emitter of small camera-facing sprites — sparks, smoke, a victory burst.
//
// While playing it emits `emissionRate` particles a second (plus `burstCount` at the start of each
// cycle) from a small sphere around its object, each flying off within a cone around the object's
// forward axis at `startSpeed` plus `velocity`, pulled by gravity × `gravityModifier`, fading from
// `startColor` to `endColor` over `startLifetime` seconds. A cycle lasts `duration` seconds; a looping
// system starts the next one, a non-looping one stops emitting and finishes when its last particle dies.
//
//   ps.Play();                    // this system and the particle systems below it (Play(false): this one)
//   ps.Stop();                    // stops emitting; living particles fly on until they die
//   ps.useUnscaledTime = true;    // keeps playing while the game's time scale is 0
//
// The simulation steps in the component's Update (step 6 of the frame, creation order) with the scaled
// or the unscaled frame time of AnimationClock. It is deterministic: the random numbers come from a
// generator seeded by `randomSeed` (or, when that is 0, by the order in which systems were made), never
// from the clock. Headless, particles are simulated all the same, so their counts can be read.
// There are no sub-emitters, collisions, trails or size curves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleSpace : int { Local = 0, World = 1 };

class ParticleSystem : public Component {
  TIPTOE_CLASS(ParticleSystem)
 public:
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
  };

  // --- authored settings ---
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 2.0f;
  float startSpeed = 3.0f;
  float startSize = 0.2f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float emissionRate = 10.0f;  // particles per second
  int burstCount = 0;          // particles at the start of every cycle
  int maxParticles = 1000;
  float gravityModifier = 0.0f;
  Vector3 velocity{0, 0, 0};  // added to every particle's start velocity, in the simulation space
  float shapeAngle = 25.0f;   // half-angle of the emission cone, degrees
  float shapeRadius = 0.1f;   // particles start within this distance of the origin
  ParticleSpace simulationSpace = ParticleSpace::Local;
  bool useUnscaledTime = false;
  bool additive = false;  // blends by adding light (sparks) instead of by alpha
  Ref<Sprite> texture;    // null: a soft round dot
  int randomSeed = 0;

  // --- control ---
  void Play(bool with_children = true);
  void Stop(bool with_children = true);
  void Pause(bool with_children = true);
  void Clear(bool with_children = true);
  // Emits `count` particles at once (playing or not).
  void Emit(int count);
  // Advances the simulation by `dt` seconds (Update does this with the clock's step).
  void Simulate(float dt);

  // From Play until Stop, or until the last particle of a finished non-looping cycle dies. Particles
  // left after Stop fly on while this is already false.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Particles emitted since the last Play from a stopped state (or since creation).
  int64_t emittedCount() const { return emitted_; }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's colour at its age.
  Color ColorAt(const Particle& p) const;
  // The world position of a particle.
  Vector3 WorldPosition(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ForEach(bool with_children, void (ParticleSystem::*action)());
  void PlayOne();
  void StopOne();
  void PauseOne();
  void ClearOne();
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0;
  double emission_debt_ = 0;
  int64_t emitted_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace engine

// PropBase: the shared behaviour of the level's props — the things that react when the sleeper's body
// bumps into them or when they land on the floor. The base dispatches first contacts by the other object's
// layer ("Player": the body, "Ground": the floor), listens for wake-ups from other creatures and knows how
// to add its noise to the meter and to play its wake-up show; the subclasses (Baby, BeiZi, Bottle, Cat,
// Clock, Human, XianRenZhang) decide what a contact does.
//
// A prop's object carries an audio source (required), and optionally an Animator with the trigger
// "IsTouch" and a descendant "Sleep" (the sleep marker that looks at the camera and hides on wake-up).
// Props with `Value` > 0 that are active when the level loads are the level's clearable props.
//
// Props act only while play runs (IsGameOver false) and make no noise of their own in the base class.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Declare.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "play/Species.h"

class CommonEventArgs;

class PropBase : public engine::Behaviour, public engine::CollisionListener {
  TIPTOE_CLASS(PropBase)

  // --- authored ---
  // Noise added to the meter each time the prop triggers.
  float Value = 0;
  Species species = Species::None;

  // --- set by code (registered so that tools can read them) ---
  engine::Ref<engine::Animator> anim;  // cache behind Anim()
  int Playerlayer = -1;
  int Groundlayer = -1;
  engine::Ref<engine::GameObject> zz;  // cache behind ZZ()
  engine::Ref<engine::AudioSource> audioSource;

  // The own object's animation controller, looked up on first use; null when it has none.
  engine::Animator* Anim();
  // The descendant named "Sleep", looked up on first use; null when there is none.
  engine::GameObject* ZZ();

  // Creation step: layers, audio source, the wake-up listener.
  void Awake() override;
  // Before the first frame: the sleep marker turns towards the main camera.
  void Start() override;
  // First contact of a collision: hands the other object and its body to Contact.
  void OnCollisionEnter(const engine::Collision& collision) override;
  // The contact dispatch, ignored while play is not running: "Player" → PlayerTigger, "Ground" →
  // GroundTigger, any other layer nothing. `body` is the other object's rigid body (or null).
  virtual void Contact(engine::GameObject* other, engine::Rigidbody* body);
  virtual void PlayerTigger();
  virtual void GroundTigger();
  // Adds `Value` to the noise meter; records this prop as the one that filled it.
  virtual void TriggerSlider();
  // Animation trigger, sound, sleep marker off.
  virtual void PlayAwakeAnimation();
  void OnDestroy() override;

 protected:
  // Raises a WakeUpEvent from this prop's object one second from now (game time; dropped by a reset).
  void WakeOthersLater();
  // Adds `amount` to the meter and records this prop's name when the meter is then full.
  void AddNoise(float amount);

 private:
  void OnWakeUpEvent(CommonEventArgs& eve);
  bool listening_ = false;
};

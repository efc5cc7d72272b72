#pragma once

#include "core/level_object.h"
#include "engine/input/key.h"
#include "engine/input/pointer_handlers.h"
#include "engine/scene/node.h"
#include "services/audio_object.h"

// Rotation speed: the player spins a dial that points at the finger; every full turn,
// seen when the dial comes back to the top from the side opposite to the one it left
// by, scores a point. A whirr follows the spin, its pitch rising with the angular speed.
class LevelObject_RotateSpeed : public LevelObject,
                                public zv::IBeginDragHandler,
                                public zv::IDragHandler,
                                public zv::IEndDragHandler {
 public:
  // Pitch of the whirr at rest and from kFullPitchSpeed degrees per second on.
  static constexpr float kRestPitch = 0.5f;
  static constexpr float kTopPitch = 3.0f;
  static constexpr float kFullPitchSpeed = 3600.0f;
  // Below this angular speed (degrees per second) the whirr falls silent.
  static constexpr float kSilentSpeed = 10.0f;
  // How fast the pitch follows its target, per second.
  static constexpr float kPitchFollow = 30.0f;

  AudioObject clickAudio;  // the whirr, a loop
  AudioObject scoreAudio;  // a point
  // The level's drag area; pointer positions are taken on its plane.
  zv::Handle<zv::Node> drag;
  // The dial; it turns about its centre only.
  zv::Handle<zv::Node> rotateObject;
  float lastFrameAngle = 0.0f;
  float outTopAngle = 0.0f;
  bool alreadyCheckThisOnTop = false;

  void OnUpdate() override;
  void OnDone() override;

  void OnBeginDrag(zv::PointerEventData& eventData) override;
  void OnDrag(zv::PointerEventData& eventData) override;
  void OnEndDrag(zv::PointerEventData& eventData) override;
  // Points the dial at the pointer.
  void SetDraggedPosition(const zv::PointerEventData& eventData);
  // Points the dial the way a direction key says, as a finger held there would; a key that
  // turns the dial makes the run a keyboard run.
  void SetKeyedDirection(zv::Key key);

  // The dial's angle in degrees, [0, 360), 0 pointing up, growing counter-clockwise.
  float DialAngle() const;

 protected:
  void OnDestroy() override;

 private:
  bool Playing() const { return start && !done; }
  // True for the events of the finger that turns the dial: the first one to drag, until it
  // lifts. Another finger on the screen meanwhile turns nothing.
  bool TurningFinger(const zv::PointerEventData& eventData) const;

  // The pointer of the drag that turns the dial, or kNoFinger.
  static constexpr int kNoFinger = -1;
  int turningPointer_ = kNoFinger;
  void CountTurn(float angle);
  void FollowSpin(float angle, float deltaTime);
};

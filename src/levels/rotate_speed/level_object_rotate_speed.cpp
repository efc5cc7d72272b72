#include "levels/rotate_speed/level_object_rotate_speed.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"
#include "levels/rotate_speed/dial_keys.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

bool InTopZone(float angle) {
  return angle > 330.0f || angle < 30.0f;
}

// The turn between two dial angles the short way round, in degrees, [0, 180].
float TurnBetween(float from, float to) {
  const float d = std::fmod(std::fabs(from - to), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

float LevelObject_RotateSpeed::DialAngle() const {
  const zv::Node* dial = rotateObject.get();
  return dial ? dial->eulerZ() : 0.0f;
}

bool LevelObject_RotateSpeed::TurningFinger(const zv::PointerEventData& eventData) const {
  return turningPointer_ == eventData.pointerId;
}

void LevelObject_RotateSpeed::OnBeginDrag(zv::PointerEventData& eventData) {
  if (!Playing() || turningPointer_ != kNoFinger) return;
  turningPointer_ = eventData.pointerId;
  SetDraggedPosition(eventData);
  clickAudio.Play();
}

void LevelObject_RotateSpeed::OnDrag(zv::PointerEventData& eventData) {
  if (!Playing() || !TurningFinger(eventData)) return;
  SetDraggedPosition(eventData);
}

void LevelObject_RotateSpeed::OnEndDrag(zv::PointerEventData& eventData) {
  if (!TurningFinger(eventData)) return;
  turningPointer_ = kNoFinger;
  if (!Playing()) return;
  SetDraggedPosition(eventData);
  clickAudio.Stop();
}

void LevelObject_RotateSpeed::SetDraggedPosition(const zv::PointerEventData& eventData) {
  zv::Node* dial = rotateObject.get();
  zv::Node* area = drag.get();
  if (!dial || !area) return;
  // Both points on the drag area's plane, in its own space.
  const zv::Vec2 p = zv::UiRaycaster::ScreenToLocal(*area, eventData.position);
  const zv::Vec2 d = p - area->InverseTransformPoint(dial->position());
  const float lengths = std::sqrt(d.SqrLength());
  float g = 0.0f;
  if (lengths >= 1e-15f) g = std::acos(std::clamp(d.y / lengths, -1.0f, 1.0f)) * kRadToDeg;
  // cross((0, 1, 0), d).z = -d.x: negative when the pointer lies right of the centre.
  const float angle = -d.x < 0.0f ? -g : g;
  dial->SetRotation(angle);
}

void LevelObject_RotateSpeed::SetKeyedDirection(zv::Key key) {
  zv::Node* dial = rotateObject.get();
  if (!dial || !Playing()) return;
  if (const std::optional<float> angle = dial_keys::TurnTo(DialAngle(), key)) {
    dial->SetRotation(*angle);
    // Four presses make a turn, faster than a finger circles: ranked as a keyboard run.
    runInput = RunInput::Keyboard;
  }
}

void LevelObject_RotateSpeed::OnUpdate() {
  LevelObject::OnUpdate();
  if (!rotateObject.get()) return;
  // A key turns the dial before the turn is judged, as a drag in this frame's input does.
  if (Playing())
    if (const std::optional<zv::Key> key = dial_keys::PressedThisFrame()) SetKeyedDirection(*key);
  const float angle = DialAngle();
  if (!Playing()) {
    lastFrameAngle = angle;
    return;
  }
  CountTurn(angle);
  FollowSpin(angle, static_cast<float>(zv::Engine::Instance().time().deltaTime));
  lastFrameAngle = DialAngle();
}

void LevelObject_RotateSpeed::CountTurn(float angle) {
  if (InTopZone(angle)) {
    if (alreadyCheckThisOnTop) return;
    alreadyCheckThisOnTop = true;
    if ((lastFrameAngle < 180.0f && outTopAngle > 180.0f) ||
        (lastFrameAngle > 180.0f && outTopAngle < 180.0f)) {
      AddScore(1);
      scoreAudio.Play();
    }
    return;
  }
  if (alreadyCheckThisOnTop) {
    outTopAngle = angle;
    alreadyCheckThisOnTop = false;
  }
}

void LevelObject_RotateSpeed::FollowSpin(float angle, float deltaTime) {
  // With game time stopped there is no speed to follow; the whirr keeps its state.
  if (deltaTime <= 0.0f) return;
  // Measured the short way round: a slow turn across the top is a slow turn.
  const float speed = TurnBetween(lastFrameAngle, angle) / deltaTime;
  if (clickAudio.IsPlaying()) {
    const float t = std::clamp(speed / kFullPitchSpeed, 0.0f, 1.0f);
    const float target = kRestPitch + (kTopPitch - kRestPitch) * t;
    const float follow = std::clamp(deltaTime * kPitchFollow, 0.0f, 1.0f);
    clickAudio.SetSpeed(clickAudio.speed + (target - clickAudio.speed) * follow);
    if (speed < kSilentSpeed) clickAudio.Stop();
  } else if (speed > kSilentSpeed && Playing()) {
    clickAudio.Play();
  }
}

void LevelObject_RotateSpeed::OnDone() {
  LevelObject::OnDone();
  clickAudio.Stop();
}

void LevelObject_RotateSpeed::OnDestroy() {
  clickAudio.Stop();
  LevelObject::OnDestroy();
}

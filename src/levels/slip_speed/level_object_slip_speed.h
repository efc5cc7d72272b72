#pragma once

#include "core/level_object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "services/audio_object.h"

// Slide speed: the player slides a finger downwards, alternately on the left and the right
// pad; each slide on the active pad faster than validDistance a frame scores a point and
// hands the turn to the other pad. On a keyboard, A or Left is a slide on the left pad and
// D or Right one on the right pad; a run with a point from a key is a keyboard run.
class LevelObject_SlipSpeed : public LevelObject {
 public:
  static constexpr const char* kLeftAxis = "Touchpad0";
  static constexpr const char* kRightAxis = "Touchpad1";

  AudioObject clickAudio;  // authored with the level, never played
  // The markers of the two sides: only the active side's is shown.
  zv::Handle<zv::Node> left;
  zv::Handle<zv::Node> right;
  bool isLeft = true;
  float validDistance = 15.0f;
  // The swish of an accepted slide.
  AudioObject slideAudio;

  void GameStart() override;
  void OnUpdate() override;

 private:
  // The active pad's movement this frame; a key press of the active side reads as a slide
  // a little longer than validDistance, and sets byKey.
  zv::Vec2 ActiveMovement(bool& byKey) const;
  void ShowSide();
};

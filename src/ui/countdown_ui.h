#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class Text;
}  // namespace zv
class LevelItem;

// The 3-2-1 countdown between the tutorial and the level. It runs on real time (game
// time is stopped meanwhile) and sets the game time scale back to 1 when it ends.
class CoutDownUI : public zv::Component {
 public:
  static constexpr float kStartTimer = 2.999f;

  // Forward shows the countdown, back hides it.
  zv::Handle<zv::AnimationPlayer> tp;
  // The pulse of the number.
  zv::Handle<zv::AnimationPlayer> numberTp;
  zv::Handle<zv::Text> timeText;
  // The level's instruction line.
  zv::Handle<zv::Text> message;
  // Seconds left.
  float timer = 0.0f;
  AudioObject audioObject;
  // Played as the countdown closes.
  AudioObject enter;

  void Show(std::shared_ptr<LevelItem> levelItem);

 protected:
  void Update() override;
};

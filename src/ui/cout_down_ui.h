#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace zv {
class Text;
}
class LevelItem;

// The 3-2-1 countdown between the tutorial and the level. It runs on real time (game
// time is stopped meanwhile) and sets the game time scale back to 1 when it ends.
class CoutDownUI : public zv::Component {
 public:
  static constexpr float kStartTimer = 2.999f;

  zv::Handle<zv::Text> timeText;
  zv::Handle<zv::Text> message;
  float timer = 0.0f;

  void Show(std::shared_ptr<LevelItem> levelItem);

 protected:
  void Update() override;

 private:
  int shown_ = 0;
};

#pragma once

#include <memory>
#include <vector>

#include "core/level_object.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "services/audio_object.h"

namespace zv {
class Image;
}
class ClickSpeedParticles;

// Click speed: a ball grows with every tap and bursts in a shower of its colour after a
// set number of taps, for two points; a new ball of a random colour follows at once. The
// space bar taps too, one tap a key press.
class LevelObject_ClickSpeed : public LevelObject {
 public:
  // The ball's scale on the tap that bursts it.
  static constexpr float kBurstScale = 3.8f;

  AudioObject clickAudio;
  AudioObject boomAudio;
  zv::Handle<ClickSpeedParticles> particleSystem;
  zv::Handle<zv::Image> ball;
  std::vector<zv::Color> colors;
  int clickCount = 5;
  int currentCount = 0;
  zv::Color color;
  // Raised as a ball bursts, with its colour.
  zv::Event<const zv::Color&> OnBurst;

  void Init(std::shared_ptr<LevelItem> item) override;
  void GameStart() override;
  void OnUpdate() override;
  void Click();

 private:
  void NextLevel();
};

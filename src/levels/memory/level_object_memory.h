#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level_object.h"
#include "engine/math/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"
#include "levels/memory/memory_config.h"
#include "levels/memory/memory_number_object.h"
#include "services/audio_object.h"

namespace zv {
class Text;
}

// Number memory: some tiles light up, each in its own colour with a number 1, 2, 3, ... on
// it; then the numbers vanish and the player taps the tiles in the order of their numbers.
// A whole sequence scores a point; a wrong tile costs a life and ends the trial.
class LevelObject_Memory : public LevelObject {
 public:
  AudioObject clickAudio;
  AudioObject clickErrorAudio;
  AudioObject startAudio;
  AudioObject showAudio;
  // Its children are the tiles, all of them.
  zv::Handle<zv::Node> numberParent;
  std::vector<MemoryNumberObject> numbers;
  std::vector<zv::Color> colors;
  std::vector<MemoryNumberConfig> configs;
  MemoryNumberConfig currentConfig;
  int loopTime = 0;
  int configIndex = 0;
  // Tiles still to be tapped, in the order of their numbers.
  std::vector<int> resoult;
  bool isShowing = false;
  // The line over the board telling the player what to do now.
  zv::Handle<zv::Text> tipText;

  void Init(std::shared_ptr<LevelItem> item) override;
  void GameStart() override;
  void OnUpdate() override;
  // Played by tapping the tiles: from the keyboard with the focus ring.
  bool ReadsOwnKeys() const override { return false; }
  void Click(int index);

 private:
  zv::Routine DoWhenNewLevel();
  zv::Routine NextConfigWait(float waitTime);
  void NextConfig();
  void ShowTip(const std::string& text);
};

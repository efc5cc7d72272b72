#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level_object.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"
#include "levels/find_different/find_different_config.h"
#include "levels/find_different/find_different_object.h"
#include "services/audio_object.h"

namespace zv {
class Text;
}

// Spot the difference: two panels of equal cells carry markers on the same cells, except
// for one cell whose marker is missing on one side. A tap on that cell, in either panel,
// scores three points; any other tap costs five seconds. Either way a new puzzle follows.
class LevelObject_FindDifferent : public LevelObject {
 public:
  AudioObject clickAudio;
  AudioObject clickErrorAudio;
  std::vector<FindDifferentConfig> configs;
  FindDifferentConfig currentConfig;
  int loopTime = 0;
  int configIndex = 0;
  // Their children are the cells, in the same order and number on both sides.
  zv::Handle<zv::Node> left;
  zv::Handle<zv::Node> right;
  std::vector<FindDifferentObject> leftList;
  std::vector<FindDifferentObject> rightList;
  int resoult = 0;
  // The line over the panels that tells how the last tap went.
  zv::Handle<zv::Text> tipText;
  // Raised with each tap as it is judged: the cell tapped and whether it was the one.
  zv::Event<int, bool> OnJudged;

  void GameStart() override;
  // Played by tapping the pictures' cells: from the keyboard with the focus ring.
  bool ReadsOwnKeys() const override { return false; }
  void Click(int index);

  // Cells both panels have; a puzzle uses only these.
  int CellCount() const;

 private:
  std::vector<FindDifferentObject> InitChild(zv::Node* parent);
  void DoWhenNewLevel();
  void NextConfig();
  void ShowTip(const std::string& text);
};

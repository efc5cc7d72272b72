#pragma once

#include <memory>
#include <vector>

#include "core/level_object.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "levels/color_matrix/color_matrix_config.h"
#include "services/audio_object.h"

namespace zv {
class Button;
class GridLayoutGroup;
class Image;
}  // namespace zv

// Colour matrix: an n x n grid of tiles in one colour, one of them a little off in one
// channel or in all three. A right tap scores a point and shows the next, harder grid; a
// wrong tap costs five seconds and leaves the grid as it is.
class LevelObject_ColorMatrix : public LevelObject {
 public:
  // Width the grid's cells and gaps share, in the 1080-wide design.
  static constexpr int kGridWidth = 800;
  static constexpr float kSpacing = 15.0f;

  std::vector<ColorMatrixConfig> config;
  std::vector<zv::Color> defoultColors;
  zv::Handle<zv::GridLayoutGroup> layoutGroup;
  // Tiles in grid order; enough for the largest grid of the steps.
  std::vector<zv::Handle<zv::Image>> images;
  std::vector<zv::Handle<zv::Button>> bottons;
  int configIndex = 0;
  AudioObject rightAuduio;
  AudioObject errorAudio;
  int resoult = 0;

  // The grid shown now: its side, base colour and the odd tile's offset.
  int gridCount = 0;
  zv::Color baseColor;
  zv::Color offsetColor;

  void Init(std::shared_ptr<LevelItem> item) override;
  void GameStart() override;
  // Played by tapping the tiles: from the keyboard with the focus ring.
  bool ReadsOwnKeys() const override { return false; }
  void OnClick(int index);

  // The step in use: configIndex, the last step once it has run past the end.
  const ColorMatrixConfig& CurrentStep() const;

 private:
  void CreatLevel();
};

/*
 * Builds the odd-tile level's board and describes its tutorial card. The tuning is loaded when the
 * template is built, and BuildBoard copies its steps and colours into the level, then lays a grid
 * inside a panel and fills it with enough tiles for the largest step. CreatLevel later shows as
 * many of these tiles as a grid needs and sets their size, so no tile is created during play.
 */
#include "levels/color_matrix/color_matrix_entry.h"

#include <algorithm>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "levels/color_matrix/level_object_color_matrix.h"
#include "levels/kit/level_shell.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_ColorMatrix;

constexpr zv::Color kBackdrop = zv::Color::FromHex(0xF1EEF8);
constexpr zv::Color kTeachColor = zv::Color::FromHex(0x7A6FD0);
constexpr float kBoardY = -90.0f;

void BuildBoard(Level& level, const ColorMatrixTuning& tuning, LevelShell& shell) {
  level.config = tuning.config;
  level.defoultColors = TuningColors(tuning);
  LoadSound(level.rightAuduio, "sounds/color_matrix_right");
  LoadSound(level.errorAudio, "sounds/color_matrix_wrong");

  // 800 for the grid plus a margin of 30 on each side, 860 in all.
  const float frame = static_cast<float>(Level::kGridWidth) + 60.0f;
  ui_widgets::Panel(shell.root, "BoardShadow", {0.0f, kBoardY - 12.0f}, {frame, frame},
                    zv::Color(0.24f, 0.16f, 0.44f, 0.14f), 56.0f);
  zv::Node* board = ui_widgets::Panel(shell.root, "Board", {0.0f, kBoardY}, {frame, frame},
                                      zv::Color::White(), 56.0f)
                        ->node();
  const float side = static_cast<float>(Level::kGridWidth);
  zv::Node* grid = ui_widgets::RectChild(board, "Grid", {0.0f, 0.0f}, {side, side});
  auto* layout = grid->AddComponent<zv::GridLayoutGroup>();
  layout->childAlignment = zv::ChildAlignment::MiddleCenter;
  // CreatLevel subtracts the same 15 as a literal when it sizes the cells, so the two must agree.
  layout->spacing = {Level::kSpacing, Level::kSpacing};
  layout->constraint = zv::GridLayoutGroup::Constraint::FixedColumnCount;
  level.layoutGroup = layout;
  // The keyboard starts on the grid rather than on the HUD's close button.
  grid->AddComponent<zv::FocusStart>();

  // Steps need not grow in order, so the largest is searched for; a largest side of 6 makes 36
  // tiles.
  int largest = 1;
  for (const ColorMatrixConfig& step : tuning.config) largest = std::max(largest, step.count);
  const int tiles = largest * largest;
  for (int i = 0; i < tiles; ++i) {
    zv::Image* tile =
        ui_widgets::Picture(grid, "Tile" + std::to_string(i), "art/color_matrix/tile", {},
                            {100.0f, 100.0f}, zv::Color::White(), zv::Shape::RoundedRect);
    tile->SetPreserveAspect(false);
    tile->SetRaycastTarget(true);
    auto* button = tile->node()->AddComponent<zv::Button>();
    button->pressedScale = 0.9f;
    // Both lists are filled in step, so one index names a tile's image and its button, which Init
    // relies on.
    level.images.emplace_back(tile);
    level.bottons.emplace_back(button);
  }
}

}  // namespace

std::shared_ptr<zv::Node> BuildColorMatrixTemplate() {
  const LevelShellLook look{.rootName = "ColorMatrix", .backdrop = kBackdrop};
  return BuildLevelTemplate<Level, ColorMatrixTuning>(look, LoadColorMatrixTuning(), &BuildBoard);
}

// The rules text repeats the 1 point and the 5 second penalty set in OnClick, so they must change
// together.
LevelEntry ColorMatrixEntry() {
  return {
      .levelName = "色彩感知",
      .buildTemplate = &BuildColorMatrixTemplate,
      .teach =
          {
              .rootName = "ColorMatrixTeach",
              .picture = "art/color_matrix/teach_illustration",
              .pictureFallback = kTeachColor,
              .phases = {"找出异色块", "格子变多", "颜色更近"},
              .rules =
                  {
                      "所有方块颜色相同，只有一块的颜色略有不同。",
                      "点中与众不同的那一块得1分，马上换下一组。",
                      "点错扣5秒，方块不变，可以再找。",
                  },
              .ending = "时间耗尽时测试结束。越往后格子越多，颜色差别也越小。",
          },
  };
}

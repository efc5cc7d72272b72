/*
 * Builds the node tree of a two-panel picture puzzle and describes it, with its tutorial card, to
 * the level registry. The template builder loads the tuning, and BuildBoard then fills the level
 * shell: it hands the level its steps, sounds and tip line and lays out one grid of cells on each
 * side. Both grids come from BuildPanel with the same tuning, so a cell has the same child index
 * left and right, which the level relies on to pair them.
 */
#include "levels/find_different/find_different_entry.h"

#include <algorithm>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/image.h"
#include "levels/find_different/level_object_find_different.h"
#include "levels/kit/level_shell.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_FindDifferent;

constexpr zv::Color kBackdrop = zv::Color::FromHex(0xEAF4F1);
constexpr zv::Color kCellColor = zv::Color::FromHex(0xF6F1E4);
constexpr zv::Color kMarkerColor = zv::Color::FromHex(0xEF8354);
constexpr zv::Color kTeachColor = zv::Color::FromHex(0x3E9C8F);

// The two panels share the board's width, in the 1080-wide design.
constexpr float kPanelX = 264.0f;
constexpr float kBoardY = -130.0f;
constexpr float kCellArea = 450.0f;
constexpr float kCellAreaHigh = 560.0f;
constexpr float kPanelMargin = 48.0f;

// Lays out a shadow, a frame and a grid of square cells, and returns the inner node that holds
// nothing but cells, because the level takes each of its children for one. The pitch is the
// smaller of the two fits: 5 columns and 6 rows give min(90, 93.3) = 90, so the panel is 498 x 588
// with its margin.
zv::Node* BuildPanel(zv::Node* root, const char* name, float x, const FindDifferentTuning& tuning) {
  const float pitch = std::min(kCellArea / static_cast<float>(tuning.columns),
                               kCellAreaHigh / static_cast<float>(tuning.rows));
  const zv::Vec2 size{pitch * static_cast<float>(tuning.columns) + kPanelMargin,
                      pitch * static_cast<float>(tuning.rows) + kPanelMargin};
  ui_widgets::Panel(root, std::string(name) + "Shadow", {x, kBoardY - 10.0f}, size,
                    zv::Color(0.10f, 0.32f, 0.28f, 0.14f), 40.0f);
  zv::Node* frame = ui_widgets::Panel(root, std::string(name) + "Frame", {x, kBoardY}, size,
                                      zv::Color::White(), 40.0f)
                        ->node();
  zv::Node* panel = ui_widgets::RectChild(frame, name, {0.0f, 0.0f}, size);
  const float cell = pitch - 10.0f;
  for (int row = 0; row < tuning.rows; ++row) {
    for (int column = 0; column < tuning.columns; ++column) {
      // Centres the grid on the panel with row 0 at the top: at a pitch of 90 in a 5 x 6 grid the
      // first cell sits at (-180, 225).
      const zv::Vec2 at{
          pitch * (static_cast<float>(column) - 0.5f * static_cast<float>(tuning.columns - 1)),
          pitch * (0.5f * static_cast<float>(tuning.rows - 1) - static_cast<float>(row))};
      zv::Image* image = ui_widgets::Picture(
          panel, "Cell" + std::to_string(row * tuning.columns + column), "art/find_different/cell",
          at, {cell, cell}, kCellColor, zv::Shape::RoundedRect);
      image->SetPreserveAspect(false);
      image->SetRaycastTarget(true);
      image->node()->AddComponent<zv::Button>();
      // The marker is the cell's first child.
      ui_widgets::Picture(image->node(), "Point", "art/find_different/marker", {0.0f, 0.0f},
                          {cell * 0.72f, cell * 0.72f}, kMarkerColor)
          ->node()
          ->SetActive(false);
    }
  }
  return panel;
}

void BuildBoard(Level& level, const FindDifferentTuning& tuning, LevelShell& shell) {
  level.configs = tuning.configs;
  level.tipText = shell.tip;
  LoadSound(level.clickAudio, "sounds/find_different_right");
  LoadSound(level.clickErrorAudio, "sounds/find_different_wrong");
  level.left = BuildPanel(shell.root, "Left", -kPanelX, tuning);
  // The keyboard starts on the left picture rather than on the HUD's close button.
  level.left->AddComponent<zv::FocusStart>();
  level.right = BuildPanel(shell.root, "Right", kPanelX, tuning);
}

}  // namespace

std::shared_ptr<zv::Node> BuildFindDifferentTemplate() {
  const LevelShellLook look{.rootName = "FindDifferent", .backdrop = kBackdrop};
  return BuildLevelTemplate<Level, FindDifferentTuning>(look, LoadFindDifferentTuning(),
                                                        &BuildBoard);
}

LevelEntry FindDifferentEntry() {
  // The rules text quotes the 3 points and the 5 seconds that are fixed in the level's Click, so
  // the two have to change together.
  return {
      .levelName = "差异感知",
      .buildTemplate = &BuildFindDifferentTemplate,
      .teach =
          {
              .rootName = "FindDifferentTeach",
              .picture = "art/find_different/teach_illustration",
              .pictureFallback = kTeachColor,
              .phases = {"左右对照", "找出缺的标记", "标记越来越多"},
              .rules =
                  {
                      "左右两块面板的标记位置完全相同，只有一格在一边有标记、另一边没有。",
                      "在任意一边点中这一格得3分；点错扣5秒。",
                      "无论点对点错，马上换下一题。",
                  },
              .ending = "时间耗尽时测试结束。越往后标记越多，越难找。",
          },
  };
}

/*
 * Builds the board of the number memory level and describes the level for the registry.
 * BuildMemoryTemplate passes the loaded tuning and BuildBoard to the shared template builder.
 * BuildBoard hands the level its steps, colours and sounds, then lays out a grid of fixed slots
 * with one hidden tile over each. The tiles get no listeners here: the level's GameStart finds
 * them under numberParent and connects their buttons.
 */
#include "levels/memory/memory_entry.h"

#include <algorithm>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "levels/kit/level_shell.h"
#include "levels/memory/level_object_memory.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_Memory;

constexpr zv::Color kBackdrop = zv::Color::FromHex(0xEEF0FA);
constexpr zv::Color kSlotColor = zv::Color::FromHex(0xE6E8F2);
constexpr zv::Color kNumberColor = zv::Color::White();
constexpr zv::Color kTeachColor = zv::Color::FromHex(0x5B6BD6);
constexpr float kBoardY = -130.0f;
constexpr float kBoardSide = 880.0f;

void BuildBoard(Level& level, const MemoryTuning& tuning, LevelShell& shell) {
  level.configs = tuning.configs;
  level.colors = MemoryColors(tuning);
  level.tipText = shell.tip;
  LoadSound(level.clickAudio, "sounds/memory_right");
  LoadSound(level.clickErrorAudio, "sounds/memory_wrong");
  LoadSound(level.startAudio, "sounds/memory_start");
  LoadSound(level.showAudio, "sounds/memory_show");

  const float frame = kBoardSide + 40.0f;
  ui_widgets::Panel(shell.root, "BoardShadow", {0.0f, kBoardY - 12.0f}, {frame, frame},
                    zv::Color(0.16f, 0.18f, 0.44f, 0.14f), 56.0f);
  zv::Node* board = ui_widgets::Panel(shell.root, "Board", {0.0f, kBoardY}, {frame, frame},
                                      zv::Color::White(), 56.0f)
                        ->node();
  // The longer side of the grid sets the pitch, so tiles are square and fit both ways. A 4 x 4
  // grid gives 880 / 4 = 220 and tiles of 198; 5 columns by 3 rows give 176 and 154, with room
  // left above and below.
  const float pitch = kBoardSide / static_cast<float>(std::max(tuning.columns, tuning.rows));
  const float side = pitch - 22.0f;
  // The slots have a parent of their own, because GameStart takes every child of numberParent for
  // a tile.
  zv::Node* slots = ui_widgets::RectChild(board, "Slots", {0.0f, 0.0f}, {kBoardSide, kBoardSide});
  zv::Node* tiles = ui_widgets::RectChild(board, "Numbers", {0.0f, 0.0f}, {kBoardSide, kBoardSide});
  level.numberParent = tiles;
  // The keyboard starts on the tiles; the level keeps it off them while the numbers show.
  tiles->AddComponent<zv::FocusStart>();
  tiles->AddComponent<zv::FocusSkip>();
  for (int row = 0; row < tuning.rows; ++row) {
    for (int column = 0; column < tuning.columns; ++column) {
      // Centres the grid on the board: four columns at a pitch of 220 lie at x = -330, -110, 110
      // and 330. Row 0 gets the largest y, so the tiles run from the top down.
      const zv::Vec2 at{
          pitch * (static_cast<float>(column) - 0.5f * static_cast<float>(tuning.columns - 1)),
          pitch * (0.5f * static_cast<float>(tuning.rows - 1) - static_cast<float>(row))};
      // Equals the tile's child index, as the loops create the tiles in this order: row 1, column
      // 2 of four columns is tile 6, the same index Click receives.
      const std::string name = std::to_string(row * tuning.columns + column);
      ui_widgets::Panel(slots, "Slot" + name, at, {side, side}, kSlotColor, side * 0.2f);
      zv::Image* tile =
          ui_widgets::Picture(tiles, "Tile" + name, "art/memory/tile", at, {side, side},
                              zv::Color::White(), zv::Shape::RoundedRect);
      tile->SetPreserveAspect(false);
      tile->SetRaycastTarget(true);
      auto* button = tile->node()->AddComponent<zv::Button>();
      // A tile already tapped keeps its number and colour in full.
      button->disabledColor = zv::Color::White();
      // GameStart looks the label up by the name "Text (1)", so both places must keep the same
      // string. DoWhenNewLevel fills in the number.
      ui_widgets::Label(tile->node(), "Text (1)", "", static_cast<int>(side * 0.5f), {0.0f, 0.0f},
                        {side, side}, kNumberColor);
      // Only the tiles drawn for a trial are activated, by DoWhenNewLevel; elsewhere the bare slot
      // shows.
      tile->node()->SetActive(false);
    }
  }
}

}  // namespace

std::shared_ptr<zv::Node> BuildMemoryTemplate() {
  const LevelShellLook look{.rootName = "Memory", .backdrop = kBackdrop};
  return BuildLevelTemplate<Level, MemoryTuning>(look, LoadMemoryTuning(), &BuildBoard);
}

// The rules shown to the player state what Click does: one point for a whole sequence, and a lost
// life and the end of the trial for a wrong tile. They have to change together.
LevelEntry MemoryEntry() {
  return {
      .levelName = "瞬间记忆",
      .buildTemplate = &BuildMemoryTemplate,
      .teach =
          {
              .rootName = "MemoryTeach",
              .picture = "art/memory/teach_illustration",
              .pictureFallback = kTeachColor,
              .phases = {"记住数字", "数字消失", "按顺序点击"},
              .rules =
                  {
                      "几个方块会亮起，每块带着一个数字，请记住它们的位置。",
                      "数字消失后，按1、2、3……的顺序依次点击这些方块。",
                      "全部点对得1分；点错一块失去一条命，本轮结束。",
                  },
              .ending = "生命用完时测试结束。越往后要记的数字越多。",
          },
  };
}

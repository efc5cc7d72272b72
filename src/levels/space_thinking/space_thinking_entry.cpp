/*
 * Builds the level's node tree in code and describes the level to the registry. The template
 * builder receives the loaded tuning and BuildBoard, which copies the tuning into the level, loads
 * its sounds and then creates the map, the figure and the arrows, storing handles to them in the
 * level. The order of creation matters: the level expects 16 cells in row-major order and the
 * figure's sprite as child 0, and later siblings are drawn over earlier ones. The figure is a
 * sibling of the map, not its child, so turning or scaling the map does not carry it along.
 */
#include "levels/space_thinking/space_thinking_entry.h"

#include <string>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "levels/kit/level_shell.h"
#include "levels/space_thinking/level_object_space_thinking.h"
#include "levels/space_thinking/space_thinking_config.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_SpaceThinking;

constexpr zv::Color kBack = zv::Color::FromHex(0xEAF2E3);
// This and the colors below are handed to Picture as fallbacks beside the sprite paths.
constexpr zv::Color kTile = zv::Color::FromHex(0xF4E9D0);
constexpr zv::Color kCoverColor = zv::Color::FromHex(0x5C7A4E);
constexpr zv::Color kSkull = zv::Color::FromHex(0x4A4453);
constexpr zv::Color kFlagColor = zv::Color::FromHex(0xE63946);
constexpr zv::Color kFigure = zv::Color::FromHex(0x3A86FF);

// Against the pitch of 150 this leaves a gap of 10 between tiles; a marker of 104 leaves 18 on
// each side inside its tile.
constexpr float kCell = 140.0f;
constexpr float kMarker = 104.0f;
// The map is laid out in cell units and drawn larger on the 1080-wide screen.
constexpr float kMapScale = 1.15f;
// The board is 760 high, so it spans -420 to 340. The arrow row spans -720 to -560 and its note
// -540 to -480, which keeps the three apart; moving one means checking the others.
constexpr zv::Vec2 kBoardAt{0.0f, -40.0f};
constexpr float kArrowsY = -640.0f;

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               zv::Vec2 size, zv::Color fallback) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/space_thinking/") + sprite,
                             position, size, fallback, zv::Shape::RoundedRect);
}

// Row and column are 0-based here, while map configs and Level::Cell count from 1. The name is the
// row-major index: row 2, column 3 gives Cell11.
void BuildCell(zv::Node* map, int row, int column) {
  const float edge = 1.5f * Level::kPitch;
  // Centers the grid on the map's origin so that it turns about its middle. With an edge of 225,
  // row 0, column 0 lies at (-225, 225) and row 3, column 3 at (225, -225); y points up, so rows
  // are subtracted.
  const zv::Vec2 at{Level::kPitch * static_cast<float>(column) - edge,
                    edge - Level::kPitch * static_cast<float>(row)};
  zv::Image* tile =
      Art(map, "Cell" + std::to_string(4 * row + column), "cell", at, {kCell, kCell}, kTile);
  tile->SetPreserveAspect(false);
  zv::Node* cell = tile->node();
  // Both markers exist in each cell and start hidden, so a new map can be shown by switching nodes
  // on and off instead of creating them.
  Art(cell, "Skeleton", "skeleton", {0.0f, 0.0f}, {kMarker, kMarker}, kSkull)
      ->node()
      ->SetActive(false);
  Art(cell, "Flag", "flag", {0.0f, 0.0f}, {kMarker, kMarker}, kFlagColor)->node()->SetActive(false);
  // Created after the markers so that it is drawn over them.
  zv::Image* cover = Art(cell, "Cover", "cover", {0.0f, 0.0f}, {kCell, kCell}, kCoverColor);
  cover->SetPreserveAspect(false);
  cover->SetType(zv::ImageType::Filled);
  cover->SetFillMethod(zv::FillMethod::Radial360);
  cover->SetFillOrigin(2);
  // A radial fill of 0 draws nothing, so the cells start uncovered; raising it to 1 sweeps the
  // cover around the cell.
  cover->SetFillAmount(0.0f);
}

// The four arrows differ just in sprite, place and the level method passed as a member pointer. At
// a width of 200 and a spacing of 230 they are 30 apart.
void ArrowButton(zv::Node* parent, Level& level, const char* name, const char* sprite, float x,
                 void (Level::*press)()) {
  zv::Image* face = Art(parent, name, sprite, {x, 0.0f}, {200.0f, 150.0f}, ui_widgets::kCalm);
  face->SetRaycastTarget(true);
  auto* button = face->node()->AddComponent<zv::Button>();
  // The listener keeps a handle and resolves it at the press, so a press does nothing if the level
  // no longer exists.
  zv::Handle<Level> self(&level);
  button->AddListener([self, press] {
    if (Level* lo = self.get()) (lo->*press)();
  });
}

void BuildBoard(Level& level, const SpaceThinkingTuning& tuning, LevelShell& shell) {
  level.mapNum = tuning.mapNum;
  level.mapConfigs = tuning.mapConfigs;
  level.levelConfigs = tuning.levelConfigs;
  level.showGridsTime = tuning.showGridsTime;
  level.maxMapCount = tuning.maxMapCount;
  level.tipText = shell.tip;
  LoadSound(level.moveAudio, "sounds/space_thinking_step");
  LoadSound(level.switchGridsAudio, "sounds/space_thinking_cover");
  LoadSound(level.dieAudio, "sounds/space_thinking_skeleton");
  LoadSound(level.getFlagAudio, "sounds/space_thinking_flag");

  // The map node is scaled but the board is not, so the scale enters here: 4 * 150 * 1.15 = 690,
  // plus 70 for the border, gives 760.
  const float frame = 4.0f * Level::kPitch * kMapScale + 70.0f;
  // Created before the board and 12 lower, so just its bottom edge shows from under the board.
  ui_widgets::Panel(shell.root, "BoardShadow", {kBoardAt.x, kBoardAt.y - 12.0f}, {frame, frame},
                    zv::Color(0.2f, 0.3f, 0.15f, 0.16f), 56.0f);
  zv::Node* board =
      Art(shell.root, "Board", "board", kBoardAt, {frame, frame}, zv::Color::White())->node();
  zv::Node* map = ui_widgets::RectChild(board, "Map", {0.0f, 0.0f},
                                        {4.0f * Level::kPitch, 4.0f * Level::kPitch});
  // Scaling the node keeps cell positions in multiples of kPitch inside the map. A tile of 140 is
  // drawn 161 wide on the board, which leaves room for the figure of 130.
  map->SetLocalScale(kMapScale);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) BuildCell(map, row, column);
  level.gridParentTrans = map;

  zv::Node* player = ui_widgets::RectChild(board, "Player", {0.0f, 0.0f}, {130.0f, 130.0f});
  Art(player, "Sprite", "figure", {0.0f, 0.0f}, {130.0f, 130.0f}, kFigure);
  // The origin is the corner where the four middle cells meet, not a cell, so the figure stays
  // hidden until it has been placed.
  player->SetActive(false);
  level.playerTrans = player;

  zv::Node* arrows =
      ui_widgets::RectChild(shell.root, "Arrows", {0.0f, kArrowsY}, {960.0f, 160.0f});
  // One group over the row lets the level dim the four arrows together.
  level.arrowGroup = arrows->AddComponent<zv::CanvasGroup>();
  ArrowButton(arrows, level, "Left", "arrow_left", -345.0f, &Level::OnClickLeftButton);
  ArrowButton(arrows, level, "Up", "arrow_up", -115.0f, &Level::OnClickUpButton);
  ArrowButton(arrows, level, "Down", "arrow_down", 115.0f, &Level::OnClickDownButton);
  ArrowButton(arrows, level, "Right", "arrow_right", 345.0f, &Level::OnClickRightButton);
  // A child of the root rather than of the arrow row, so the note keeps its brightness while the
  // arrows are dimmed.
  ui_widgets::Label(shell.root, "ArrowsNote", ui_widgets::Tr("方向键跟着地图转"), 38,
                    {0.0f, kArrowsY - 130.0f}, {900.0f, 60.0f}, ui_widgets::kCalm);
}

}  // namespace

std::shared_ptr<zv::Node> BuildSpaceThinkingTemplate() {
  const LevelShellLook look{.rootName = "SpaceThinking", .backdrop = kBack};
  return BuildLevelTemplate<Level, SpaceThinkingTuning>(look, LoadSpaceThinkingTuning(),
                                                        &BuildBoard);
}

// The template is passed as a function, so registering the level neither reads the tuning nor
// builds nodes.
LevelEntry SpaceThinkingEntry() {
  return {
      .levelName = "空间思维",
      .buildTemplate = &BuildSpaceThinkingTemplate,
      .teach =
          {
              .rootName = "SpaceThinkingTeach",
              .picture = "art/space_thinking/teach_illustration",
              .pictureFallback = kBack,
              .phases = {"记住地图", "地图旋转", "走到旗子"},
              .rules =
                  {
                      "地图会先翻开片刻，记住骷髅和旗子在哪里。",
                      "格子盖上后，整张地图会顺时针或逆时针转动几次。",
                      "空间思维说明_方向",
                      "走到旗子得1分并换一张新地图；踩到骷髅失去一条命，生命用完时测试结束。",
                  },
              .ending = "分数越高，地图转得越多。",
          },
  };
}

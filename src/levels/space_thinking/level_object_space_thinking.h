#pragma once

#include <memory>
#include <vector>

#include "core/level_object.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "levels/space_thinking/space_thinking_config.h"
#include "services/audio_object.h"
#include "services/vector3.h"

namespace zv {
class CanvasGroup;
class Image;
}  // namespace zv

// Spatial thinking: a 4 x 4 map shows skeletons and a flag, is covered and turned by
// quarter turns; then the player steers a figure with arrows that act in the map's own,
// turned frame. The flag scores a point and brings a new map; a skeleton costs a life.
class LevelObject_SpaceThinking : public LevelObject {
 public:
  // Cell pitch in the map's frame.
  static constexpr float kPitch = 150.0f;
  static constexpr double kCoverTime = 0.5;
  static constexpr double kCoverWait = 1.0;
  static constexpr double kTurnTime = 0.8;
  static constexpr double kTurnWait = 0.95;
  static constexpr double kStepTime = 0.2;

  int mapNum = 0;
  std::vector<SpaceThinkingMapConfig> mapConfigs;
  SpaceThinkingMapConfig currentMapConfig;
  // Child 0 is the figure's sprite, turned with the map's net angle.
  zv::Handle<zv::Node> playerTrans;
  // 16 cells in row-major order, each with its skeleton, flag and cover.
  zv::Handle<zv::Node> gridParentTrans;
  std::vector<SpaceThinkingLevelConfig> levelConfigs;
  SpaceThinkingLevelConfig currentLevelConfig;
  AudioObject moveAudio;
  AudioObject switchGridsAudio;
  AudioObject dieAudio;
  AudioObject getFlagAudio;
  int currentMap = -1;
  Vector2Int currentPlayerPos{};
  bool playerIsMoving = false;
  float showGridsTimer = 0.0f;
  float showGridsTime = 2.0f;
  // Solved maps that complete the test.
  int maxMapCount = 12;
  // The arrows act only while the figure stands on the covered, turned map.
  bool inputOpen = false;
  // Dims the arrows while they are inert.
  zv::Handle<zv::CanvasGroup> arrowGroup;
  zv::Handle<zv::Text> tipText;
  // Raised for every quarter turn: +1 clockwise, -1 anticlockwise.
  zv::Event<int> OnTurn;
  // Raised when the figure stands on its start cell and the arrows open.
  zv::Event<> OnPlayerPlaced;

  void Init(std::shared_ptr<LevelItem> li) override;
  void GameStart() override;
  void OnDone() override;
  void OnUpdate() override;
  void OnClickUpButton();
  void OnClickDownButton();
  void OnClickLeftButton();
  void OnClickRightButton();

  // Distinct indexes in [0, totalIndexCount), count of them.
  static std::vector<int> GetRandomIndex(int totalIndexCount, int getIndexCount);
  // The cell (row, column), 1-based; nullptr outside the map.
  zv::Node* Cell(Vector2Int pos) const;

 private:
  void SetCurrentMapToNext(int current);
  void DoCurrentLevel();
  zv::Routine ProcessBeforeMove();
  void MovePlayerTransform(int xChange, int yChange);
  void DoWhenMovePlayer(bool immediate);
  void OnStepDone();
  zv::Routine ShowAllGrids(bool win);
  void SetInputOpen(bool open);
  void ForEachCellChild(const std::function<void(zv::Node&, int)>& visit) const;
  zv::Image* Cover(zv::Node* cell) const;
  void ShowTip(const std::string& line);
};

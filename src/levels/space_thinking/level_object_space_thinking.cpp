/*
 * Plays one map after another as a loop of coroutines. GameStart draws a map and a difficulty
 * step, and ProcessBeforeMove previews, covers and turns the grid, places the figure and opens the
 * input. Arrow buttons and keys then meet in MovePlayerTransform, whose tween ends in OnStepDone,
 * where the cell landed on is judged. From there ShowAllGrids uncovers the map and calls GameStart
 * again, or OnDone begins a delayed end that OnUpdate counts out. Three fields gate all this:
 * inputOpen, playerIsMoving and showGridsTimer, which is nonzero while the end is running.
 */
#include "levels/space_thinking/level_object_space_thinking.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"

namespace {

// Child indexes inside a cell. The cell nodes must be built in this order, since ForEachCellChild
// passes the same index to its visitors.
constexpr std::size_t kSkeleton = 0;
constexpr std::size_t kFlag = 1;
constexpr std::size_t kCover = 2;

// R(n): uniform in [0, n) from the engine's global generator.
int R(int n) {
  return zv::Random::Range(0, n);
}

// Gives nullptr for a null cell or one with too few children, so the result of Cell can be passed
// in unchecked.
zv::Node* Marker(zv::Node* cell, std::size_t which) {
  return cell && cell->childCount() > which ? cell->child(which) : nullptr;
}

}  // namespace

void LevelObject_SpaceThinking::Init(std::shared_ptr<LevelItem> li) {
  LevelObject::Init(std::move(li));
  // No map has the index -1, so the first draw may land on any of them.
  currentMap = -1;
}

// Runs at the start and again after each reveal that goes on, so it must work both on a fresh
// level and in the middle of a run.
void LevelObject_SpaceThinking::GameStart() {
  SetCurrentMapToNext(currentMap);
  // The clock and the lives belong to the whole run, not to each map: refilling them for
  // every map would let a run go on for ever.
  if (!start) LevelObject::GameStart();
  DoCurrentLevel();
}

void LevelObject_SpaceThinking::SetCurrentMapToNext(int current) {
  // mapNum may limit the draw to the first maps of the list, but can't reach past its end.
  const int maps = std::min(mapNum, static_cast<int>(mapConfigs.size()));
  if (maps < 1) {
    zv::Log::Error("空间思维没有地图");
    currentMapConfig = SpaceThinkingMapConfig{};
    return;
  }
  // Draws again until the index differs from the last one, so the same map is not played twice
  // running.
  int a = R(maps);
  // One map alone cannot change.
  while (maps > 1 && a == current) a = R(maps);
  currentMap = a;
  currentMapConfig = mapConfigs[static_cast<std::size_t>(a)];
}

void LevelObject_SpaceThinking::DoCurrentLevel() {
  if (levelConfigs.empty()) {
    zv::Log::Error("空间思维没有难度配置，使用默认配置");
    levelConfigs.push_back(SpaceThinkingLevelConfig{});
  }
  const int last = static_cast<int>(levelConfigs.size()) - 1;
  // The score picks the step and the last step repeats: with three steps, scores 0, 1 and 2 take
  // steps 0, 1 and 2, and a score of 7 takes step 2 again.
  currentLevelConfig = levelConfigs[static_cast<std::size_t>(std::min(score, last))];
  zv::StartRoutine(this, ProcessBeforeMove());
}

void LevelObject_SpaceThinking::ForEachCellChild(
    const std::function<void(zv::Node&, int)>& visit) const {
  zv::Node* grid = gridParentTrans.get();
  if (!grid) return;
  for (std::size_t i = 0; i < grid->childCount(); ++i) {
    zv::Node* cell = grid->child(i);
    for (std::size_t k = 0; k < cell->childCount(); ++k)
      visit(*cell->child(k), static_cast<int>(k));
  }
}

zv::Node* LevelObject_SpaceThinking::Cell(Vector2Int pos) const {
  zv::Node* grid = gridParentTrans.get();
  if (!grid || pos.x < 1 || pos.x > 4 || pos.y < 1 || pos.y > 4) return nullptr;
  // Row-major index from 1-based (row, column): (2, 3) gives 4 * 1 + 2 = 6, the seventh child.
  const std::size_t index = static_cast<std::size_t>(4 * (pos.x - 1) + (pos.y - 1));
  return index < grid->childCount() ? grid->child(index) : nullptr;
}

zv::Image* LevelObject_SpaceThinking::Cover(zv::Node* cell) const {
  zv::Node* cover = Marker(cell, kCover);
  return cover ? cover->GetComponent<zv::Image>() : nullptr;
}

zv::Routine LevelObject_SpaceThinking::ProcessBeforeMove() {
  SetInputOpen(false);
  playerIsMoving = false;
  zv::Node* grid = gridParentTrans.get();
  zv::Node* player = playerTrans.get();
  zv::Node* sprite = player && player->childCount() > 0 ? player->child(0) : nullptr;
  if (grid) {
    // The previous map left the grid turned. Tweens are stopped before the angle is reset, or one
    // still running would overwrite it.
    zv::KillTweens(grid);
    grid->SetRotation(0.0f);
  }
  ForEachCellChild([](zv::Node& child, int) { child.SetRotation(0.0f); });
  if (player) {
    zv::KillTweens(player);
    player->SetRotation(0.0f);
    player->SetActive(false);
  }
  if (sprite) sprite->SetRotation(0.0f);

  // Covers stay active and are emptied through their fill amount, since the covering animates that
  // value; skeletons and flags are switched off until this map's own are chosen.
  ForEachCellChild([](zv::Node& child, int k) {
    if (k == static_cast<int>(kCover)) {
      if (auto* cover = child.GetComponent<zv::Image>()) {
        zv::KillTweens(cover);
        cover->SetFillAmount(0.0f);
      }
    } else {
      child.SetActive(false);
    }
  });
  const std::vector<Vector2Int>& candidates = currentMapConfig.skeletonPos;
  // Capped at the candidates the map has, so a step asking for more shows them all.
  const int k = std::min(currentLevelConfig.skeletonCount, static_cast<int>(candidates.size()));
  for (int index : GetRandomIndex(static_cast<int>(candidates.size()), k))
    if (zv::Node* skull = Marker(Cell(candidates[static_cast<std::size_t>(index)]), kSkeleton))
      skull->SetActive(true);
  if (zv::Node* flag = Marker(Cell(currentMapConfig.flagPos), kFlag)) flag->SetActive(true);
  ShowTip(MutilangManager::GetMuti("记住骷髅和旗子"));
  co_await zv::WaitSeconds(currentLevelConfig.showTime);

  switchGridsAudio.Play();
  ForEachCellChild([](zv::Node& child, int k) {
    if (k != static_cast<int>(kCover)) return;
    if (auto* cover = child.GetComponent<zv::Image>()) zv::TweenFillAmount(cover, 1.0f, kCoverTime);
  });
  // Longer than kCoverTime, so the covers are full before the first turn begins.
  co_await zv::WaitSeconds(kCoverWait);

  int c = 0;
  int a = 0;
  if (currentLevelConfig.rotateCount > 0) ShowTip(MutilangManager::GetMuti("地图在旋转"));
  for (int i = 0; i < currentLevelConfig.rotateCount; ++i) {
    const bool clockwise = R(100) < 50;
    if (clockwise)
      ++c;
    else
      ++a;
    OnTurn.Raise(clockwise ? 1 : -1);
    if (grid) zv::TweenLocalRotateBy(grid, clockwise ? -90.0f : 90.0f, kTurnTime);
    // Outlasts the 0.8 s tween by 0.15 s, so each turn is finished before the next starts from its
    // angle.
    co_await zv::WaitSeconds(kTurnWait);
  }
  // Opposite turns cancel and a negative angle is clockwise: two clockwise and one anticlockwise
  // give (2 - 1) * -90 = -90 degrees.
  const float net = static_cast<float>(c - a) * -90.0f;
  if (grid) {
    // The turns end on whole quarter turns, whatever the frames did to the sum.
    zv::KillTweens(grid);
    grid->SetRotation(net);
  }
  if (sprite) sprite->SetRotation(net);
  if (c != a) ForEachCellChild([](zv::Node& child, int) { child.SetRotation(0.0f); });

  currentPlayerPos = currentMapConfig.initialPlayerPos;
  // The figure is placed only now, because its cell's position depends on the finished turn; the
  // input opens after that.
  DoWhenMovePlayer(true);
  ShowTip(MutilangManager::GetMuti("走到旗子上"));
  SetInputOpen(true);
  OnPlayerPlaced.Raise();
}

// A partial shuffle: each pick is replaced by the last unpicked entry and the range shrinks by
// one, so nothing repeats. From {0, 1, 2, 3}, drawing slot 1 gives 1 and leaves {0, 3, 2} for the
// next draw. A count above the total is cut to it.
std::vector<int> LevelObject_SpaceThinking::GetRandomIndex(int totalIndexCount, int getIndexCount) {
  const int count = std::clamp(getIndexCount, 0, std::max(totalIndexCount, 0));
  std::vector<int> array(static_cast<std::size_t>(std::max(totalIndexCount, 0)));
  for (int i = 0; i < totalIndexCount; ++i) array[static_cast<std::size_t>(i)] = i;
  std::vector<int> result(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int j = R(totalIndexCount - i);
    result[static_cast<std::size_t>(i)] = array[static_cast<std::size_t>(j)];
    array[static_cast<std::size_t>(j)] = array[static_cast<std::size_t>(totalIndexCount - i - 1)];
  }
  return result;
}

void LevelObject_SpaceThinking::OnClickUpButton() {
  MovePlayerTransform(-1, 0);
}
void LevelObject_SpaceThinking::OnClickDownButton() {
  MovePlayerTransform(1, 0);
}
void LevelObject_SpaceThinking::OnClickLeftButton() {
  MovePlayerTransform(0, -1);
}
void LevelObject_SpaceThinking::OnClickRightButton() {
  MovePlayerTransform(0, 1);
}

// xChange moves along rows and yChange along columns. A step off the map is ignored before any
// state changes, so the figure stays free to move.
void LevelObject_SpaceThinking::MovePlayerTransform(int xChange, int yChange) {
  // The hidden figure is never steered: not before it is placed, not after a reveal began.
  if (!inputOpen || playerIsMoving || done) return;
  const Vector2Int target{currentPlayerPos.x + xChange, currentPlayerPos.y + yChange};
  if (target.x < 1 || target.x > 4 || target.y < 1 || target.y > 4) return;
  playerIsMoving = true;
  // Set before the tween starts, as both the tween's goal and the check in OnStepDone read it.
  currentPlayerPos = target;
  DoWhenMovePlayer(false);
}

void LevelObject_SpaceThinking::DoWhenMovePlayer(bool immediate) {
  zv::Node* player = playerTrans.get();
  zv::Node* cell = Cell(currentPlayerPos);
  if (!player || !cell) {
    zv::Log::Error("空间思维的小人或格子不存在");
    // No tween will run to clear this, and left set it would block every later step.
    playerIsMoving = false;
    return;
  }
  if (immediate) {
    // The cell's position includes the grid's turn, which puts the arrows in the map's frame:
    // after one clockwise quarter turn, Up moves the figure to the right on the screen.
    player->SetPosition(cell->position());
    player->SetActive(true);
    return;
  }
  moveAudio.Play();
  // The tween may finish after the level is gone; the handle then yields null and the step is
  // dropped.
  zv::Handle<LevelObject_SpaceThinking> self(this);
  zv::TweenPosition(player, cell->position(), kStepTime)
      .SetEase(zv::Ease::InQuad)
      .OnComplete([self] {
        if (LevelObject_SpaceThinking* level = self.get()) level->OnStepDone();
      });
}

void LevelObject_SpaceThinking::OnStepDone() {
  playerIsMoving = false;
  // A step that lands after the end began (the clock ran out) counts for nothing.
  if (done || showGridsTimer != 0.0f) return;
  zv::Node* cell = Cell(currentPlayerPos);
  zv::Node* skull = Marker(cell, kSkeleton);
  zv::Node* flag = Marker(cell, kFlag);
  zv::Node* player = playerTrans.get();
  // Tested before the flag, so a cell holding both costs a life and scores nothing.
  if (skull && skull->activeSelf()) {
    dieAudio.Play();
    if (player) player->SetActive(false);
    SetInputOpen(false);
    ShowTip(MutilangManager::GetMuti("踩到骷髅了"));
    Hit(1.0f);
    // The last life started the delayed end; any other goes on with a new map once this
    // one has been shown.
    if (!done && showGridsTimer == 0.0f) zv::StartRoutine(this, ShowAllGrids(true));
    return;
  }
  if (flag && flag->activeSelf()) {
    getFlagAudio.Play();
    if (player) player->SetActive(false);
    SetInputOpen(false);
    ShowTip(MutilangManager::GetMuti("找到旗子了"));
    AddScore(1);
    // AddScore has already counted this map, so with maxMapCount at 12 the twelfth flag ends the
    // test.
    if (score >= maxMapCount)
      OnDone();
    else
      zv::StartRoutine(this, ShowAllGrids(true));
  }
}

// win means "go on with a new map", and is true after a skeleton too; with false the reveal only
// plays while OnUpdate counts down to the end.
zv::Routine LevelObject_SpaceThinking::ShowAllGrids(bool win) {
  SetInputOpen(false);
  ForEachCellChild([](zv::Node& child, int k) {
    if (k != static_cast<int>(kCover)) return;
    if (auto* cover = child.GetComponent<zv::Image>()) {
      zv::KillTweens(cover);
      zv::TweenFillAmount(cover, 0.0f, kCoverTime);
    }
  });
  co_await zv::WaitSeconds(showGridsTime);
  if (win) GameStart();
}

void LevelObject_SpaceThinking::OnDone() {
  if (done || showGridsTimer != 0.0f) return;
  // Any nonzero value marks the end as begun; the guard above then turns away further calls.
  showGridsTimer = 0.01f;
  // A preview or reveal still running would open the arrows or start a map again.
  zv::StopAllRoutines(this);
  if (zv::Node* player = playerTrans.get()) player->SetActive(false);
  zv::StartRoutine(this, ShowAllGrids(false));
}

void LevelObject_SpaceThinking::OnUpdate() {
  if (showGridsTimer != 0.0f) {
    showGridsTimer += static_cast<float>(zv::Engine::Instance().time().deltaTime);
    if (showGridsTimer > showGridsTime) {
      // Calls the base directly, since this class's own OnDone would return at once while the
      // timer is nonzero.
      LevelObject::OnDone();
      showGridsTimer = 0.0f;
    }
  }
  LevelObject::OnUpdate();
  if (!inputOpen) return;
  // Each press is one step. With two keys in one frame the first valid one in this order wins, as
  // playerIsMoving then blocks the other.
  if (zv::Input::GetKeyDown(zv::Key::Up)) OnClickUpButton();
  if (zv::Input::GetKeyDown(zv::Key::Down)) OnClickDownButton();
  if (zv::Input::GetKeyDown(zv::Key::Left)) OnClickLeftButton();
  if (zv::Input::GetKeyDown(zv::Key::Right)) OnClickRightButton();
}

// The flag is what stops keys and button calls alike; the group, if there is one, only carries the
// state over to the arrows on screen.
void LevelObject_SpaceThinking::SetInputOpen(bool open) {
  inputOpen = open;
  if (zv::CanvasGroup* group = arrowGroup.get()) {
    group->SetAlpha(open ? 1.0f : 0.45f);
    group->SetInteractable(open);
  }
}

void LevelObject_SpaceThinking::ShowTip(const std::string& line) {
  if (zv::Text* text = tipText.get()) text->SetText(line);
}

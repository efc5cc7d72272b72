/*
 * Runs one trial after another as coroutines: deal diamonds, show them, cover them, slide lines,
 * then accept taps. The sixteen cards never trade places for good: a slide moves the nodes, shifts
 * the diamond flags between cards in data and type, then puts every node back home with its new
 * content. Two spares feed the lines, and freeData holds what a line pushed out until a later
 * slide brings it back. isShowing locks taps outside the picking phase. A finished trial reveals
 * the board and starts the next through NextConfig, while giving up goes there directly.
 */
#include "levels/find_diamond/level_object_find_diamond.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/text.h"
#include "levels/kit/difficulty_steps.h"
#include "services/expand.h"
#include "services/multilang_manager.h"

namespace {

constexpr double kCoverTime = 0.3;
constexpr double kRevealStep = 0.05;

// R(n): uniform in [0, n) from the engine's global generator.
int R(int n) {
  return zv::Random::Range(0, n);
}

// +1 when R(100) > 50, else -1.
int DirectionDraw() {
  // The draws 51 to 99 give +1, so it comes up 49 times in 100.
  return R(100) > 50 ? 1 : -1;
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

}  // namespace

void LevelObject_FindDiamond::Init(std::shared_ptr<LevelItem> item) {
  LevelObject::Init(std::move(item));
}

// The first 16 children of objectParent become the board in row order and the next two the spares,
// so child order in the template matters. Child 6, for example, is i = 1, j = 2 and gets point (2,
// 1): column 2, row 1.
void LevelObject_FindDiamond::GameStart() {
  data = {};
  freeData = {};
  zv::Node* parent = objectParent.get();
  if (!parent || parent->childCount() < objects.size() + freeObjects.size())
    zv::Log::Error("找钻石的卡片父节点缺少18张卡片");
  for (std::size_t k = 0; k < objects.size(); ++k)
    objects[k].Init(parent ? parent->child(k) : nullptr);
  zv::Handle<LevelObject_FindDiamond> self(this);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      FindDiamondObject& card = objects[static_cast<std::size_t>(4 * i + j)];
      card.point = {j, i};
      if (zv::Button* button = card.button.get()) {
        FindDiamondObject* target = &card;
        // target points into this level's own cards, so it may be used only after the handle has
        // shown that the level still exists.
        button->AddListener([self, target] {
          if (LevelObject_FindDiamond* level = self.get()) level->Click(target);
        });
      }
    }
  }
  for (std::size_t k = 0; k < freeObjects.size(); ++k)
    freeObjects[k].Init(parent ? parent->child(objects.size() + k) : nullptr);
  LevelObject::GameStart();
  EnsureStep(configs, "找钻石");
  // Reading configs[0] needs at least one step, which is why EnsureStep comes first.
  currentConfig = configs[0];
  zv::StartRoutine(this, DoWhenNewLevel());
}

void LevelObject_FindDiamond::OnUpdate() {
  LevelObject::OnUpdate();
  // Shown, covered or sliding, the cards ignore taps: the focus ring must not rest on them.
  if (zv::Node* parent = objectParent.get())
    if (auto* skip = parent->GetComponent<zv::FocusSkip>()) skip->SetEnabled(isShowing || done);
}

// One whole trial up to the moment taps are accepted. Clearing freeData here also drops a diamond
// left in a spare when a give-up interrupted the slides.
zv::Routine LevelObject_FindDiamond::DoWhenNewLevel() {
  isShowing = true;
  freeData = {};
  data = {};
  // A trial without slides has no reset, so flags of the last trial would make a diamond
  // landing on an already counted card uncountable and the trial endless.
  for (FindDiamondObject& card : objects) card.isclick = false;

  std::vector<int> list;
  for (int n = 0; n < 16; ++n) list.push_back(n);
  std::array<bool, 16> chosen{};
  // Each drawn slot leaves the list, so no slot is chosen twice, and a count above 16 simply fills
  // the board.
  for (int k = 0; k < currentConfig.diamondCount && !list.empty(); ++k) {
    const int n = Expand::GetRandom(list, false);
    chosen[static_cast<std::size_t>(n)] = true;
    list.erase(std::find(list.begin(), list.end(), n));
  }
  // data is indexed column first, then row, like point, whereas objects is stored row by row.
  for (int m = 0; m < 4; ++m)
    for (int w = 0; w < 4; ++w) data[m][w] = chosen[static_cast<std::size_t>(4 * m + w)];

  for (FindDiamondObject& card : objects) {
    SetCover(card, 0.0f);
    card.SetType(data[card.point.x][card.point.y]);
  }
  for (FindDiamondObject& spare : freeObjects) spare.SetType(false);
  showAudio.Play();
  ShowTip("记住钻石的位置");
  // The covers open during this wait, not before it: with showTime 2.0 and covers shut at the
  // start, the faces are fully open for about 1.7 seconds.
  co_await zv::WaitSeconds(currentConfig.showTime);

  for (FindDiamondObject& card : objects) SetCover(card, 1.0f);
  co_await zv::WaitSeconds(kCoverTime);

  if (currentConfig.moveNumber > 0) ShowTip("盯紧钻石");
  // moveNumber is a minimum. While a spare still holds a diamond another slide follows, so picking
  // starts with every diamond back on the board; otherwise the trial could not be completed.
  for (int i = 0; i < currentConfig.moveNumber || freeData[0] || freeData[1]; ++i)
    co_await SlideStep();

  startAudio.Play();
  ShowTip("点出所有钻石");
  isShowing = false;
}

// Picks one of three slides. With pribilityTwoMove at 0, h is never below it and every step moves
// a single line; at 100 none does. Of the double moves, two different line draws (12 of 16 pairs)
// slide two parallel lines, and equal draws slide one freshly drawn line by two places.
zv::Routine LevelObject_FindDiamond::SlideStep() {
  const bool isHor = R(100) > 50;
  const int h = R(100);
  const int g = R(4);
  if (h >= currentConfig.pribilityTwoMove) {
    co_await SingleLineStep(isHor, g, DirectionDraw());
    co_return;
  }
  const int a = DirectionDraw();
  const int lineB = R(4);
  const int b = DirectionDraw();
  if (g != lineB) {
    co_await TwoLineStep(isHor, g, a, lineB, b);
    co_return;
  }
  const int line = R(4);
  co_await TwoPlaceStep(isHor, line, DirectionDraw());
}

// Three equal phases, 1.8 seconds at moveTime 0.6: the spare comes up next to the board, spare and
// line move one pitch together, and the card pushed out moves one pitch further.
zv::Routine LevelObject_FindDiamond::SingleLineStep(bool isHor, int line, int dir) {
  OnSlide.Raise({FindDiamondSlide::Kind::SingleLine, isHor, line, dir});
  zv::Log::Info(fmt::format("isHor  {}  dir  {}   moveLine{}", BoolText(isHor), dir, line));
  // A spare holding a diamond goes first, so the step returns it to the board. If both hold one,
  // spare 0 enters and spare 1 waits for a later step.
  const int s = freeData[0] ? 0 : freeData[1] ? 1 : 0;
  // Read before the shift, because ShiftOnePlace overwrites this same freeData slot with the
  // content of the leaving card.
  const bool entering = freeData[static_cast<std::size_t>(s)];
  FindDiamondObject& spare = freeObjects[static_cast<std::size_t>(s)];
  const zv::Vec2 delta = Delta(isHor, dir);

  PlaceAt(spare, EntryPoint(isHor, line, dir, 2));
  MoveBy(&spare, delta, moveTime);
  co_await zv::WaitSeconds(moveTime);

  const Grid snapshot = data;
  FindDiamondObject* leaving = ShiftOnePlace(isHor, line, dir, s, entering, snapshot);
  MoveBy(&spare, delta, moveTime);
  for (FindDiamondObject* card : LineCards(isHor, line)) MoveBy(card, delta, moveTime);
  co_await zv::WaitSeconds(moveTime);

  MoveBy(leaving, delta, moveTime);
  co_await zv::WaitSeconds(moveTime);
  ResetCards();
}

// The single-line slide done on two lines at once, spare 0 serving line A and spare 1 line B. Both
// lines run in the same orientation and must differ, so they share no card and one snapshot serves
// both.
zv::Routine LevelObject_FindDiamond::TwoLineStep(bool isHor, int lineA, int dirA, int lineB,
                                                 int dirB) {
  OnSlide.Raise({FindDiamondSlide::Kind::TwoLine, isHor, lineA, dirA, lineB, dirB});
  const zv::Vec2 deltaA = Delta(isHor, dirA);
  const zv::Vec2 deltaB = Delta(isHor, dirB);
  PlaceAt(freeObjects[0], EntryPoint(isHor, lineA, dirA, 2));
  PlaceAt(freeObjects[1], EntryPoint(isHor, lineB, dirB, 2));
  MoveBy(&freeObjects[0], deltaA, moveTime);
  MoveBy(&freeObjects[1], deltaB, moveTime);
  co_await zv::WaitSeconds(moveTime);

  const Grid snapshot = data;
  FindDiamondObject* leavingA = ShiftOnePlace(isHor, lineA, dirA, 0, freeData[0], snapshot);
  MoveBy(&freeObjects[0], deltaA, moveTime);
  for (FindDiamondObject* card : LineCards(isHor, lineA)) MoveBy(card, deltaA, moveTime);
  FindDiamondObject* leavingB = ShiftOnePlace(isHor, lineB, dirB, 1, freeData[1], snapshot);
  MoveBy(&freeObjects[1], deltaB, moveTime);
  for (FindDiamondObject* card : LineCards(isHor, lineB)) MoveBy(card, deltaB, moveTime);
  co_await zv::WaitSeconds(moveTime);

  MoveBy(leavingA, deltaA, moveTime);
  MoveBy(leavingB, deltaB, moveTime);
  co_await zv::WaitSeconds(moveTime);
  ResetCards();
}

// Both spares enter the same line, spare 0 ahead of spare 1. The phases last one, two and two
// moveTime, 3.0 seconds at 0.6.
zv::Routine LevelObject_FindDiamond::TwoPlaceStep(bool isHor, int line, int dir) {
  OnSlide.Raise({FindDiamondSlide::Kind::TwoPlace, isHor, line, dir});
  zv::Log::Info(fmt::format("isHor  {}  dir  {}   moveLine{}", BoolText(isHor), dir, line));
  const bool near = freeData[0];
  const bool far = freeData[1];
  const zv::Vec2 delta = Delta(isHor, dir);
  PlaceAt(freeObjects[0], EntryPoint(isHor, line, dir, 2));
  PlaceAt(freeObjects[1], EntryPoint(isHor, line, dir, 3));
  MoveBy(&freeObjects[0], delta, moveTime);
  MoveBy(&freeObjects[1], delta, moveTime);
  co_await zv::WaitSeconds(moveTime);

  const Grid snapshot = data;
  FindDiamondObject* exit = nullptr;
  FindDiamondObject* secondExit = nullptr;
  ShiftTwoPlaces(isHor, line, dir, near, far, snapshot, exit, secondExit);
  // Twice the distance in twice the time keeps the speed of the approach.
  const zv::Vec2 twice = delta * 2.0f;
  for (FindDiamondObject& spare : freeObjects) MoveBy(&spare, twice, 2.0 * moveTime);
  for (FindDiamondObject* card : LineCards(isHor, line)) MoveBy(card, twice, 2.0 * moveTime);
  co_await zv::WaitSeconds(2.0 * moveTime);

  MoveBy(exit, twice, 2.0 * moveTime);
  MoveBy(secondExit, twice, 2.0 * moveTime);
  co_await zv::WaitSeconds(2.0 * moveTime);
  ResetCards();
}

// Shifts the flags of a line by one card and returns the card pushed off the end. Moving right
// (dir 1), a row of diamond, bomb, bomb, diamond with an empty spare becomes bomb, diamond, bomb,
// bomb, and the spare takes the last diamond.
FindDiamondObject* LevelObject_FindDiamond::ShiftOnePlace(bool isHor, int line, int dir, int spare,
                                                          bool entering, const Grid& snapshot) {
  FindDiamondObject* leaving = nullptr;
  // Positive dir is right for a row but up for a column, and row 0 is at the top. So a row moving
  // right loses column 3, while a column moving up loses row 0.
  const int exitIndex = isHor ? (dir > 0 ? 3 : 0) : (dir > 0 ? 0 : 3);
  for (FindDiamondObject* card : LineCards(isHor, line)) {
    const int x = card->point.x;
    const int y = card->point.y;
    if ((isHor ? x : y) == exitIndex) {
      leaving = card;
      // The old type must be saved before SetCardType replaces it at the end of this pass.
      freeData[static_cast<std::size_t>(spare)] = card->type;
      freeObjects[static_cast<std::size_t>(spare)].type = card->type;
    }
    const int sx = isHor ? x - dir : x;
    const int sy = isHor ? y : y + dir;
    const int source = isHor ? sx : sy;
    bool value;
    if (source < 0 || source > 3) {
      value = entering;
      zv::Log::Info(fmt::format("位置{} {}读取了free结果是{}", x, y, BoolText(value)));
    } else {
      // Read from the snapshot, since data already holds new values for cards visited earlier;
      // moving right, the first flag would otherwise be copied along the whole row.
      value = snapshot[sx][sy];
      zv::Log::Info(fmt::format("位置{} {}读取了{} {}结果是{}", x, y, sx, sy, BoolText(value)));
    }
    SetCardType(*card, value);
  }
  return leaving;
}

// Moving right, columns 0 and 1 have sources -2 and -1 and take far and near; columns 2 and 3 take
// the old 0 and 1. Old column 3 goes to spare 0 and old column 2 to spare 1.
void LevelObject_FindDiamond::ShiftTwoPlaces(bool isHor, int line, int dir, bool near, bool far,
                                             const Grid& snapshot, FindDiamondObject*& exit,
                                             FindDiamondObject*& secondExit) {
  const int exitIndex = isHor ? (dir > 0 ? 3 : 0) : (dir > 0 ? 0 : 3);
  const int secondExitIndex = isHor ? (dir > 0 ? 2 : 1) : (dir > 0 ? 1 : 2);
  for (FindDiamondObject* card : LineCards(isHor, line)) {
    const int x = card->point.x;
    const int y = card->point.y;
    const int along = isHor ? x : y;
    if (along == exitIndex) {
      exit = card;
      freeData[0] = card->type;
      freeObjects[0].type = card->type;
    } else if (along == secondExitIndex) {
      secondExit = card;
      freeData[1] = card->type;
      freeObjects[1].type = card->type;
    }
    const int sx = isHor ? x - 2 * dir : x;
    const int sy = isHor ? y : y + 2 * dir;
    const int source = isHor ? sx : sy;
    bool value;
    if (source == -1 || source == 4) {
      value = near;
      zv::Log::Info(fmt::format("位置{} {}读取了free结果是{}", x, y, BoolText(value)));
    } else if (source == -2 || source == 5) {
      value = far;
      zv::Log::Info(fmt::format("位置{} {}读取了free结果是{}", x, y, BoolText(value)));
    } else {
      value = snapshot[sx][sy];
      zv::Log::Info(fmt::format("位置{} {}读取了{} {}结果是{}", x, y, sx, sy, BoolText(value)));
    }
    SetCardType(*card, value);
  }
}

// Keeps data and type in step. The pictures wait for RefreshType in ResetCards, when the cards are
// home again.
void LevelObject_FindDiamond::SetCardType(FindDiamondObject& card, bool value) {
  data[card.point.x][card.point.y] = value;
  card.type = value;
}

std::array<FindDiamondObject*, 4> LevelObject_FindDiamond::LineCards(bool isHor, int line) {
  std::array<FindDiamondObject*, 4> cards{};
  for (int k = 0; k < 4; ++k)
    cards[static_cast<std::size_t>(k)] =
        &objects[static_cast<std::size_t>(isHor ? 4 * line + k : 4 * k + line)];
  return cards;
}

// Start position of a spare, pitchesOut pitches beyond the edge the line moves away from: left of
// the board for a row moving right, below it for a column moving up.
zv::Vec2 LevelObject_FindDiamond::EntryPoint(bool isHor, int line, int dir, int pitchesOut) {
  const float out = -(kEdge + kPitch * static_cast<float>(pitchesOut)) * static_cast<float>(dir);
  const float across = kPitch * static_cast<float>(line) - kEdge;
  return isHor ? zv::Vec2{out, kEdge - kPitch * static_cast<float>(line)} : zv::Vec2{across, out};
}

zv::Vec2 LevelObject_FindDiamond::Delta(bool isHor, int dir) {
  const float step = kPitch * static_cast<float>(dir);
  return isHor ? zv::Vec2{step, 0.0f} : zv::Vec2{0.0f, step};
}

// Accepts a null card, which the leaving pointers can be. The linear ease lets consecutive moves
// join without a visible stop.
void LevelObject_FindDiamond::MoveBy(FindDiamondObject* card, zv::Vec2 by, double seconds) {
  zv::Node* node = card ? card->trans.get() : nullptr;
  if (!node) return;
  // A tween starts a frame after it is made, so the last move may lack its final frame;
  // finishing it first keeps every card on the pitch grid.
  zv::KillTweens(node, true);
  zv::TweenAnchoredPosition(node, node->anchoredPosition() + by, seconds).SetEase(zv::Ease::Linear);
}

void LevelObject_FindDiamond::PlaceAt(FindDiamondObject& card, zv::Vec2 position) {
  zv::Node* node = card.trans.get();
  if (!node) return;
  // Unlike MoveBy, this drops the running tween unfinished, because the position is overwritten
  // right after.
  zv::KillTweens(node);
  node->SetAnchoredPosition(position);
}

void LevelObject_FindDiamond::SetCover(FindDiamondObject& card, float scaleY) {
  zv::Node* cover = card.bg.get();
  if (!cover) return;
  zv::KillTweens(cover);
  zv::TweenScaleY(cover, scaleY, kCoverTime);
}

// Sends the nodes home and refreshes their pictures with no wait between, so each slot shows what
// just slid into it. The covers are shut during slides, which hides the swap.
void LevelObject_FindDiamond::ResetCards() {
  for (FindDiamondObject& card : objects) card.RevertPosion();
  for (FindDiamondObject& spare : freeObjects) spare.RevertPosion();
  for (FindDiamondObject& spare : freeObjects) spare.RefreshType();
  for (FindDiamondObject& card : objects) card.RefreshType();
}

// Looks at data rather than type: Click clears the data cell of a counted diamond but leaves its
// type. The spares need no check, as the slide loop ends only when both are empty.
bool LevelObject_FindDiamond::AnyDiamondLeft() const {
  for (const auto& column : data)
    for (bool cell : column)
      if (cell) return true;
  return false;
}

void LevelObject_FindDiamond::Click(FindDiamondObject* obj) {
  if (!obj || isShowing || done || !start) return;
  SetCover(*obj, 0.0f);
  if (obj->type) {
    // A counted diamond still has its type, so a second tap ends here without scoring or being
    // taken for a bomb.
    if (obj->isclick) return;
    obj->isclick = true;
    if (zv::Node* gem = obj->diamond.get()) {
      zv::KillTweens(gem);
      zv::TweenScale(gem, 1.0f, kCoverTime).From(zv::Vec2{0.6f, 0.6f}).SetEase(zv::Ease::OutBack);
    }
    AddScore(1);
    data[obj->point.x][obj->point.y] = false;
    clickAudio.Play();
    if (!AnyDiamondLeft()) {
      ShowTip("全部找到了！");
      zv::StartRoutine(this, NextConfigWait(1.0f));
    }
    return;
  }
  // A bomb costs a life and ends the trial, even with diamonds still hidden.
  Hit(1.0f);
  clickErrorAudio.Play();
  ShowTip("点到炸弹了");
  zv::StartRoutine(this, NextConfigWait(1.0f));
}

// Locks the board, then opens the cards one after another: 16 steps of 0.05 seconds plus a
// waitTime of 1.0 make about 1.8 seconds before the next trial.
zv::Routine LevelObject_FindDiamond::NextConfigWait(float waitTime) {
  isShowing = true;
  for (FindDiamondObject& card : objects) {
    SetCover(card, 0.0f);
    co_await zv::WaitSeconds(kRevealStep);
  }
  co_await zv::WaitSeconds(waitTime);
  NextConfig();
}

void LevelObject_FindDiamond::NextConfig() {
  AdvanceStep(configs, loopTime, configIndex, currentConfig);
  zv::StartRoutine(this, DoWhenNewLevel());
}

// Does not test isShowing, so giving up also works during the show, the slides and the reveal.
void LevelObject_FindDiamond::Cancle() {
  if (done || !start) return;
  Hit(1.0f);
  clickErrorAudio.Play();
  // Must come before NextConfig, or it would stop the new trial too. A routine left running could
  // go on sliding cards or start a second trial.
  zv::StopAllRoutines(this);
  for (FindDiamondObject& card : objects) card.RevertPosion();
  for (FindDiamondObject& spare : freeObjects) spare.RevertPosion();
  // A give-up that took the last life ended the level: no new board behind the result.
  if (done) return;
  NextConfig();
}

// The Chinese wording passed in is itself the lookup key, so editing a literal at a call also
// changes which translation is found.
void LevelObject_FindDiamond::ShowTip(const char* key) {
  if (zv::Text* text = tipText.get()) text->SetText(MutilangManager::GetMuti(key));
}

/*
 * Plays trials of counting as a chain of routines. HumanMove hides the pad, walks the groups event
 * by event while it keeps the running count in resoult, then shows the pad. The pad's visibility
 * is what answering() tests, so Input, the keys and OnConfirm do nothing while people walk.
 * OnConfirm compares inputResoult with resoult and, unless the level is done, goes through
 * NextConfig to the next HumanMove.
 */
#include "levels/math/level_object_math.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "levels/kit/difficulty_steps.h"
#include "services/multilang_manager.h"

namespace {

// R(a, b): uniform in [a, b) from the engine's global generator.
int R(int a, int b) {
  return zv::Random::Range(a, b);
}

int ChildCount(const zv::Handle<zv::Node>& node) {
  return node ? static_cast<int>(node->childCount()) : 0;
}

// A group under 5 gets an empty label and has to be counted by eye: 4 shows nothing, 5 shows "5".
void ShowCount(zv::Text* text, int value) {
  if (text) text->SetText(value >= 5 ? std::to_string(value) : std::string());
}

void ShowFirst(zv::Node* figures, int shown) {
  if (!figures) return;
  for (std::size_t k = 0; k < figures->childCount(); ++k)
    figures->child(k)->SetActive(static_cast<int>(k) < shown);
}

void PlaceContainer(zv::Node* figures, zv::Vec2 at) {
  zv::Node* container = figures ? figures->parent() : nullptr;
  if (!container) return;
  // A walk still running would go on pulling the container away from the place set here.
  zv::KillTweens(container);
  container->SetAnchoredPosition(at);
}

void WalkContainer(zv::Node* figures, float x, float seconds) {
  zv::Node* container = figures ? figures->parent() : nullptr;
  if (container) zv::TweenAnchoredX(container, x, seconds).SetEase(zv::Ease::Linear);
}

}  // namespace

void LevelObject_Math::GameStart() {
  LevelObject::GameStart();
  // Has to come before configs[0] is read, which needs at least one step in the list.
  EnsureStep(configs, "计算能力");
  if (ChildCount(subTrans) < ChildCount(addTrans))
    zv::Log::Error("计算能力离开的人物少于进入的人物");
  currentConfig = configs[0];
  DoWhenNewLevel();
}

void LevelObject_Math::DoWhenNewLevel() {
  if (zv::Animator* house = anim.get()) house->Play(kHouseState, 0, 0.0f);
  zv::StartRoutine(this, HumanMove());
}

zv::Routine LevelObject_Math::HumanMove() {
  if (zv::Node* pad = numberParent.get()) pad->SetActive(false);
  resoult = 0;
  inputResoult = 0;
  RefreshNumber();
  ShowTip(MutilangManager::GetMuti("数清房子里的人"));
  for (int i = 0; i < currentConfig.count; ++i) {
    PlaceContainer(addTrans.get(), kAddStart);
    PlaceContainer(subTrans.get(), kSubStart);
    const int n = ChildCount(addTrans);
    // The upper bound is exclusive, so n + 1 lets the whole group of n figures be drawn.
    int add = R(1, n + 1);
    int sub = R(1, n + 1);
    moveAudio.Play();
    // Only people inside before this event can leave, not those arriving with it. With 4 inside,
    // add 3 and sub 6, sub becomes 4 and the new count is 3. The first event of a trial starts
    // from 0, so nobody leaves in it.
    if (sub > resoult) sub = resoult;
    // Keeps the count within the pad's two digits: with 95 inside, an add of 7 becomes 4. The
    // leaving group is not set against it, so the limit holds even when sub is dropped below.
    if (resoult + add >= 100) add = 99 - resoult;
    // A leaving group the template cannot show would leave people unseen.
    sub = std::min(sub, ChildCount(subTrans));
    const int d = R(0, 100);
    if (d > currentConfig.bothAddAndSubProbi && add != 0 && sub != 0) {
      // Draws 51 to 99 drop the leaving group and 0 to 50 the arriving one, so one of the two
      // still moves.
      if (R(0, 100) > 50)
        sub = 0;
      else
        add = 0;
    }
    resoult += add - sub;
    zv::Log::Info(fmt::format("+{}-{}={}", add, sub, resoult));
    ShowCount(addText.get(), add);
    ShowCount(subText.get(), sub);
    ShowFirst(addTrans.get(), add);
    ShowFirst(subTrans.get(), sub);
    OnHumanMove.Raise(add, sub, resoult);
    WalkContainer(addTrans.get(), kAddEndX, currentConfig.moveTime);
    co_await zv::WaitSeconds(kSubDelay);
    WalkContainer(subTrans.get(), kSubEndX, currentConfig.moveTime);
    // The leaving group sets off as this wait begins, so its walk ends waitTime before the next
    // event puts the containers back. With the default step an event lasts 0.3 + 0.5 + 0.8 = 1.6
    // seconds.
    co_await zv::WaitSeconds(currentConfig.waitTime + currentConfig.moveTime);
  }
  if (zv::Node* pad = numberParent.get()) pad->SetActive(true);
  SelectDigit(keyDigit);
  ShowTip(MutilangManager::GetMuti("房子里现在有几个人"));
  OnAsk.Raise();
}

bool LevelObject_Math::answering() const {
  const zv::Node* pad = numberParent.get();
  return start && !done && pad && pad->activeSelf();
}

void LevelObject_Math::Input(int value) {
  if (!answering()) return;
  setNumber.Play();
  int t = inputResoult / 10;
  int u = inputResoult % 10;
  zv::Log::Info(fmt::format("{}  {}", t, u));
  // Each digit wraps on its own without a carry: from 39, a value of 1 gives 30, and from 95, a
  // value of 10 gives 5, shown as 0 and 5.
  if (value == 10 || value == -10) {
    t += value / 10;
    if (t < 0) t = 9;
    if (t >= 10) t = 0;
  } else {
    u += value;
    if (u < 0) u = 9;
    if (u >= 10) u = 0;
  }
  inputResoult = 10 * t + u;
  RefreshNumber();
}

void LevelObject_Math::RefreshNumber() {
  if (zv::Text* tens = number1.get()) tens->SetText(std::to_string(inputResoult / 10));
  if (zv::Text* units = number2.get()) units->SetText(std::to_string(inputResoult % 10));
}

void LevelObject_Math::OnConfirm() {
  if (!answering()) return;
  if (inputResoult == resoult) {
    clickAudio.Play();
    AddScore(kRightScore);
  } else {
    clickErrorAudio.Play();
    Hit(1.0f);
  }
  // The last life ends the level: no new trial behind the result.
  if (done) return;
  NextConfig();
}

void LevelObject_Math::NextConfig() {
  AdvanceStep(configs, loopTime, configIndex, currentConfig);
  DoWhenNewLevel();
}

void LevelObject_Math::SelectDigit(int digit) {
  keyDigit = digit == 0 ? 0 : 1;
  if (zv::Node* mark = tensMark.get()) mark->SetActive(keyDigit == 0);
  if (zv::Node* mark = unitsMark.get()) mark->SetActive(keyDigit == 1);
}

void LevelObject_Math::OnUpdate() {
  LevelObject::OnUpdate();
  if (!answering()) return;
  // Taken before Left and Right are read, so a digit chosen in this frame takes effect for Up and
  // Down from the next one.
  const int step = keyDigit == 0 ? 10 : 1;
  if (zv::Input::GetKeyDown(zv::Key::Up)) Input(step);
  if (zv::Input::GetKeyDown(zv::Key::Down)) Input(-step);
  if (zv::Input::GetKeyDown(zv::Key::Left)) SelectDigit(0);
  if (zv::Input::GetKeyDown(zv::Key::Right)) SelectDigit(1);
  // Read last, so a digit changed in the same frame is already part of the number being checked.
  if (zv::Input::GetKeyDown(zv::Key::Enter)) OnConfirm();
}

void LevelObject_Math::ShowTip(const std::string& line) {
  if (zv::Text* text = tipText.get()) text->SetText(line);
}

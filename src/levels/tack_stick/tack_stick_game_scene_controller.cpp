/*
 * Plays a falling-stick catch turn after turn. DoWhenNewLevel hangs the stick in the upper hand
 * and picks a delay, Update waits it out and calls Drop, and from then on CheckDownHand looks for
 * a tap. A catch leads to NextConfig after a pause, a fall into the trigger leads there at once
 * through OnMiss. The flags isDrop, isClicked and isTack hold the state of the turn, and Update
 * does nothing until levelObject is set.
 */
#include "levels/tack_stick/tack_stick_game_scene_controller.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/runtime/engine.h"
#include "levels/kit/difficulty_steps.h"
#include "levels/tack_stick/level_object_tack_stick.h"

namespace {

void Show(const zv::Handle<zv::Node>& node, bool shown) {
  if (zv::Node* n = node.get()) n->SetActive(shown);
}

}  // namespace

void TackStickGameSceneController::Init(LevelObject_TackStick* owner) {
  levelObject = owner;
  OnTriggerEnterEvent* checker = downChecker.get();
  // Without the trigger the turns still start, but a stick that falls past the hand never ends its
  // turn.
  if (!checker) {
    zv::Log::Error("接住木棍的场景缺少下方的触发区");
    return;
  }
  zv::Handle<TackStickGameSceneController> self(this);
  missId_ = checker->onTriggerEvent.Add([self](zv::Collider2D* c) {
    if (TackStickGameSceneController* controller = self.get()) controller->OnMiss(c);
  });
}

void TackStickGameSceneController::StartGame() {
  configIndex = 0;
  loopTime = 0;
  timer = 0.0f;
  EnsureStep(configs, "接住木棍");
  currentConfig = configs[0];
  DoWhenNewLevel();
}

void TackStickGameSceneController::DoWhenNewLevel() {
  const std::vector<float>& range = currentConfig.randomTime;
  dropTime = range.size() == 2 ? zv::Random::Range(range[0], range[1]) : 1.0f;
  if (zv::RigidBody2D* body = stick.get()) {
    // Kinematic keeps gravity from pulling the stick out of the hand; the speeds left from the
    // last fall have to go as well, or it would drift away.
    body->SetBodyType(zv::BodyType2D::Kinematic);
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
    zv::Node* node = body->node();
    node->SetParent(upHandTackPosition.get(), false);
    node->SetLocalPosition({0.0f, 0.0f});
    node->SetLocalRotation(0.0f);
    node->SetLocalScale({1.0f, currentConfig.length});
  }
  if (zv::AnimationPlayer* player = upHandTP.get()) {
    // The hand holds the stick by its top, so it comes in to where this step's stick ends
    // and the stick's lower end always hangs at the same height over the lower hand.
    if (auto* move = player->GetAnimation<zv::LocalPositionAnimation>()) {
      // The slide distance is taken before either end changes, so it stays the same from step to
      // step. With handRestY 1 and length 2, a move from y 9 to y 4 becomes one from y 8 to y 3.
      const zv::Vec2 travel = move->from - move->to;
      move->to = {move->to.x, handRestY + currentConfig.length};
      move->from = move->to + travel;
    }
    player->SetNormalizedTime(0.0f);
    player->PlayForward();
  }
  isTack = false;
  Show(downHandClose, false);
  Show(downHandOpen, true);
  isDrop = false;
  isClicked = false;
  timer = 0.0f;
}

void TackStickGameSceneController::Update() {
  LevelObject_TackStick* level = levelObject.get();
  if (!level) return;
  if (level->start && !level->done) {
    timer += static_cast<float>(zv::Engine::Instance().time().deltaTime);
    // The delay counts from the end of the hand's move: with a 0.5 s move and a dropTime of 1.2
    // the stick falls in the first frame past 1.7 s.
    const float handTime = upHandTP.get() ? upHandTP->duration() : 0.0f;
    if (timer - handTime > dropTime) {
      if (!isDrop) {
        isDrop = true;
        Drop();
      }
      CheckDownHand();
    }
  }
  // A tap before the drop is dropped here without using the turn's attempt.
  level->isClick = false;
}

void TackStickGameSceneController::Drop() {
  if (zv::RigidBody2D* body = stick.get()) {
    body->node()->SetParent(node(), true);
    body->SetBodyType(zv::BodyType2D::Dynamic);
    body->SetVelocity({0.0f, 0.0f});
  }
  Show(upHandOpen, true);
  Show(upHandClose, false);
}

void TackStickGameSceneController::CheckDownHand() {
  LevelObject_TackStick* level = levelObject.get();
  // One grab per turn: isClicked stays set after an empty grab, and also through the pause after a
  // catch, so a further tap can't score again.
  if (!level || !level->isClick || isClicked) return;
  isClicked = true;
  std::array<zv::Collider2D*, kOverlapRoom> results{};
  const int found = checkCollider.get() ? checkCollider->OverlapCollider(results) : 0;
  if (found > 0) {
    if (zv::RigidBody2D* body = stick.get()) {
      body->SetBodyType(zv::BodyType2D::Kinematic);
      body->SetVelocity({0.0f, 0.0f});
    }
    isTack = true;
    level->AddScore(1);
    zv::StartRoutine(this, TackSuccess());
    addScoreAudio.Play();
  }
  // The hand closes on an empty grab too; the stick then falls on and OnMiss ends the turn.
  Show(downHandOpen, false);
  Show(downHandClose, true);
}

zv::Routine TackStickGameSceneController::TackSuccess() {
  co_await zv::WaitSeconds(kCaughtPause);
  NextConfig();
}

void TackStickGameSceneController::OnMiss(zv::Collider2D*) {
  LevelObject_TackStick* level = levelObject.get();
  // A caught stick rests in the hand; only a falling one can reach the trigger.
  if (!level || isTack) return;
  level->Hit(1.0f);
  NextConfig();
}

void TackStickGameSceneController::NextConfig() {
  // Has to come first, as DoWhenNewLevel reads currentConfig.
  AdvanceStep(configs, loopTime, configIndex, currentConfig);
  DoWhenNewLevel();
}

void TackStickGameSceneController::GameOver() {
  zv::Engine::Instance().SetTimeScale(0.0);
}

// A handle into the scene that is left out here would keep a copy working on the nodes of its
// original.
void TackStickGameSceneSettings::Remap(const zv::CloneMap& map) {
  upHandClose = map.Remap(upHandClose);
  upHandOpen = map.Remap(upHandOpen);
  upHandTackPosition = map.Remap(upHandTackPosition);
  downHandClose = map.Remap(downHandClose);
  downHandOpen = map.Remap(downHandOpen);
  stick = map.Remap(stick);
  upHandTP = map.Remap(upHandTP);
  checkCollider = map.Remap(checkCollider);
  downChecker = map.Remap(downChecker);
}

void TackStickGameSceneController::OnDestroy() {
  if (OnTriggerEnterEvent* checker = downChecker.get()) checker->onTriggerEvent.Remove(missId_);
}

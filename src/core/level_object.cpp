/*
 * Runs one level from its setup to its end. Init places the node, builds the level's scene copy
 * and calls GameStart, which fills time and life; Update then counts the time down. The run ends
 * in OnDone when time drops below zero or life reaches zero, and from then on the done flag turns
 * further score, time and damage away. Other code follows the run through the events.
 */
#include "core/level_object.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"

void LevelObject::Init(std::shared_ptr<LevelItem> li) {
  levelItem = std::move(li);
  runStartTime_ = zv::Engine::Instance().time().time;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->uiSpeace) node()->SetParent(gm->uiSpeace.get(), true);
  if (scenePrefab) {
    zv::Node* parent = gm && gm->sceneSpeace ? gm->sceneSpeace.get() : nullptr;
    zv::Node* copy = zv::Templates::Instantiate(*scenePrefab, parent);
    sceneObject = copy;
    if (copy) copy->SetLocalPosition({0.0f, 0.0f});
  }
  node()->SetLocalScale(1.0f);
  node()->SetLocalPosition({0.0f, 0.0f});
  node()->SetFillParent();
  if (messageText && levelItem)
    messageText->SetText(
        MutilangManager::GetMuti("levelMessageSort_" + levelItem->config.levelName));
  if (events.OnInit.Empty()) zv::Log::Error("关卡没有CommonGameUI");
  // Raised before GameStart, so listeners that set themselves up here are ready for its first life
  // and time events.
  events.OnInit.Raise();
  GameStart();
}

void LevelObject::GameStart() {
  start = true;
  runInput = RunInput::Pointer;
  time = timeLimit;
  life = static_cast<float>(lifeMax);
  events.OnLifeChanged.Raise(0.0f);
  // The full time shows from the first frame, not only once it starts running down.
  if (timeLimit > 0.0f) events.OnTimeChanged.Raise();
}

void LevelObject::Update() {
  OnUpdate();
}

void LevelObject::OnUpdate() {
  // A limit of zero or less means an untimed level, which never ends through the clock.
  if (!start || done || timeLimit <= 0.0f) return;
  time -= static_cast<float>(zv::Engine::Instance().time().deltaTime);
  events.OnTimeChanged.Raise();
  if (time < 0.0f) OnDone();
}

void LevelObject::OnDone() {
  done = true;
  events.OnDone.Raise();
  zv::Engine::Instance().SetTimeScale(0.0);
}

void LevelObject::AddScore(int count) {
  if (done) return;
  score += count;
  events.OnScoreAdded.Raise(count);
}

void LevelObject::AddTime(float count) {
  if (done) return;
  time += count;
  events.OnTimeAdded.Raise(count);
  // Stops at zero instead of ending the run here: 5 seconds less 8 becomes 0, and the next Update
  // that takes time off ends it.
  if (time < 0.0f) time = 0.0f;
}

void LevelObject::Hit(float damage) {
  if (done) return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  life = std::clamp(life - damage, 0.0f, static_cast<float>(std::max(lifeMax, 0)));
  if (life <= 0.0f) OnDone();
  events.OnLifeChanged.Raise(damage);
}

double LevelObject::RunSeconds() const {
  return std::max(0.0, zv::Engine::Instance().time().time - runStartTime_);
}

void LevelObject::OnDestroy() {
  // The scene copy is not placed under this node, so it has to be destroyed separately.
  if (zv::Node* world = sceneObject.get()) zv::Scene::Destroy(world);
}

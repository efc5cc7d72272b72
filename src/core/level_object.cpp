#include "core/level_object.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "services/mutilang_manager.h"
#include "ui/common_game_ui.h"

void LevelObject::Awake() {
  if (!gameUI && node()) gameUI = node()->GetComponentInChildren<CommonGameUI>(true);
}

CommonGameUI* LevelObject::BoundUI() {
  if (!gameUI && node()) gameUI = node()->GetComponentInChildren<CommonGameUI>(true);
  return gameUI.get();
}

void LevelObject::Init(std::shared_ptr<LevelItem> li) {
  levelItem = std::move(li);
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
  if (CommonGameUI* ui = BoundUI())
    ui->Init(this);
  else
    zv::Log::Error("关卡没有CommonGameUI");
  GameStart();
}

void LevelObject::GameStart() {
  start = true;
  time = timeLimit;
  life = static_cast<float>(lifeMax);
  if (CommonGameUI* ui = BoundUI()) ui->RefreshLife(0.0f);
}

void LevelObject::Update() {
  OnUpdate();
}

void LevelObject::OnUpdate() {
  if (!start || done || timeLimit <= 0.0f) return;
  time -= static_cast<float>(zv::Engine::Instance().time().deltaTime);
  if (CommonGameUI* ui = BoundUI()) ui->RefreshTime();
  if (time < 0.0f) OnDone();
}

void LevelObject::OnDone() {
  done = true;
  if (CommonGameUI* ui = BoundUI()) ui->ShowEndPanel();
  zv::Engine::Instance().SetTimeScale(0.0);
}

void LevelObject::AddScore(int count) {
  score += count;
  if (CommonGameUI* ui = BoundUI()) ui->AddScore(count);
}

void LevelObject::AddTime(float count) {
  time += count;
  if (CommonGameUI* ui = BoundUI()) ui->AddTime(count);
  if (time < 0.0f) time = 0.0f;
}

void LevelObject::Hit(float damage) {
  life = std::clamp(life - damage, 0.0f, static_cast<float>(std::max(lifeMax, 0)));
  if (life <= 0.0f) OnDone();
  if (CommonGameUI* ui = BoundUI()) ui->RefreshLife(damage);
}

void LevelObject::OnDestroy() {
  if (zv::Node* world = sceneObject.get()) zv::Scene::Destroy(world);
}

/*
 * Runs a countdown on unscaled time, so game speed does not affect it: Show raises the screen and
 * resets the timer, and Update changes the number, plays the closing animation, then hides the
 * node and sets the time scale to 1.
 */
#include "ui/countdown_ui.h"

#include <string>

#include "core/level_item.h"
#include "engine/animation/animation_player.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"

void CoutDownUI::Show(std::shared_ptr<LevelItem> levelItem) {
  zv::Log::Info("倒计时");
  node()->SetActive(true);
  // Over whatever screen called it.
  node()->SetAsLastSibling();
  if (tp) tp->Restart();
  if (message && levelItem)
    message->SetText(MutilangManager::GetMuti("levelMessageSort_" + levelItem->config.levelName));
  timer = kStartTimer;
}

void CoutDownUI::Update() {
  timer -= static_cast<float>(zv::Engine::Instance().time().unscaledDeltaTime);
  // Rounds up to the second in progress: 2.3 shows 3 and 0.4 shows 1. Just below zero the cast
  // gives 0, so 0 is not shown.
  const std::string n = std::to_string(static_cast<int>(timer) + 1);
  if (timeText && timeText->text() != n) {
    audioObject.Play();
    if (numberTp) numberTp->Restart();
    timeText->SetText(n);
  }
  zv::AnimationPlayer* player = tp.get();
  if (player && timer < player->duration() && player->direction() == zv::PlayDirection::Forward) {
    // The closing animation starts once the time left is shorter than it.
    player->SetDirection(zv::PlayDirection::Back);
    player->Rewind();
    player->Play(zv::PlayDirection::Back);
    enter.Play();
    audioObject.Play();
  }
  if (timer < 0.0f) {
    node()->SetActive(false);
    zv::Engine::Instance().SetTimeScale(1.0);
  }
}

/*
 * Show resets the count and fills the texts; Update then subtracts unscaled frame time until it
 * falls below zero, hides the node and lets game time run again.
 */
#include "ui/cout_down_ui.h"

#include <string>

#include "core/level_item.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "services/mutilang_manager.h"

void CoutDownUI::Show(std::shared_ptr<LevelItem> levelItem) {
  zv::Log::Info("倒计时");
  node()->SetActive(true);
  node()->SetAsLastSibling();
  if (message && levelItem)
    message->SetText(MutilangManager::GetMuti("levelMessageSort_" + levelItem->config.levelName));
  timer = kStartTimer;
  shown_ = 0;
  if (timeText) timeText->SetText("3");
}

void CoutDownUI::Update() {
  timer -= static_cast<float>(zv::Engine::Instance().time().unscaledDeltaTime);
  // Truncation plus one: 2.999 gives 3, 1.5 gives 2, and a last frame at -0.01 still gives 1, not
  // 0.
  const int n = static_cast<int>(timer) + 1;
  if (n != shown_ && timeText) timeText->SetText(std::to_string(n));
  shown_ = n;
  if (timer < 0.0f) {
    node()->SetActive(false);
    zv::Engine::Instance().SetTimeScale(1.0);
  }
}

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/level_object.h"
#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "levels/kit/level_tuning.h"

namespace zv {
class Text;
}

// How a level's template looks around its board.
struct LevelShellLook {
  std::string rootName;
  zv::Color backdrop;
  // The level's instruction line (bound to messageText) and the tip line under it.
  bool messageAndTip = true;
  // Language key of the give-up button under the board; no button when empty.
  std::string giveUpKey;
  // The HUD and result panel, attached last so they draw over the board.
  bool hud = true;
};

// The parts of the shell a level's board builder places its board among.
struct LevelShell {
  zv::Node* root = nullptr;
  // The screen's backdrop, first under the root (a level may make it its tap area).
  zv::Node* backdrop = nullptr;
  zv::Text* message = nullptr;
  zv::Text* tip = nullptr;
};

namespace level_shell_detail {
LevelShell BuildShell(zv::Node* root, LevelObject& level, const LevelShellLook& look);
void FinishShell(LevelShell& shell, const LevelShellLook& look, std::function<void()> giveUp);
}  // namespace level_shell_detail

// Builds a level's template: its root carrying the level component with the tuning's clock
// and lives, the backdrop, the message and tip labels, the board the level builds itself,
// the give-up button calling giveUp on the level, and the HUD last.
template <typename Level, LevelTuningRecord Tuning>
std::shared_ptr<zv::Node> BuildLevelTemplate(
    const LevelShellLook& look, const Tuning& tuning,
    const std::function<void(Level&, const Tuning&, LevelShell&)>& buildBoard,
    void (Level::*giveUp)() = nullptr) {
  auto root = zv::Node::CreateRect(look.rootName);
  auto* level = root->template AddComponent<Level>();
  level->timeLimit = tuning.timeLimit;
  level->lifeMax = tuning.lifeMax;
  LevelShell shell = level_shell_detail::BuildShell(root.get(), *level, look);
  if (buildBoard) buildBoard(*level, tuning, shell);
  std::function<void()> onGiveUp;
  if (giveUp) {
    zv::Handle<Level> self(level);
    onGiveUp = [self, giveUp] {
      if (Level* lo = self.get()) (lo->*giveUp)();
    };
  }
  level_shell_detail::FinishShell(shell, look, std::move(onGiveUp));
  return root;
}

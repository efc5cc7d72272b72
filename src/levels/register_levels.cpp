#include "levels/register_levels.h"

#include "levels/classify/classify_entry.h"
#include "levels/coming_soon/level_object_coming_soon.h"
#include "levels/find_diamond/find_diamond_entry.h"
#include "levels/fly_game/fly_game_entry.h"
#include "levels/math/math_entry.h"
#include "levels/rotate_speed/rotate_speed_entry.h"
#include "levels/slip_speed/slip_speed_entry.h"
#include "levels/space_thinking/space_thinking_entry.h"
#include "levels/tack_stick/tack_stick_entry.h"

// In catalogue order.
const std::vector<LevelEntry>& LevelTable() {
  static const std::vector<LevelEntry> table = {
      FindDiamondEntry(),
      MathEntry(),
      SpaceThinkingEntry(),
      TackStickEntry(),
      ClassifyEntry(),
      FlyGameEntry(),
      SlipSpeedEntry(),
      RotateSpeedEntry(),
  };
  return table;
}

void RegisterLevels(const LevelSystem& catalogue) {
  RegisterLevelTemplates(catalogue, LevelTable(), &LevelObject_ComingSoon::BuildTemplate);
}

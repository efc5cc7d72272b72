#include "levels/register_levels.h"

#include "levels/click_speed/click_speed_entry.h"
#include "levels/color_matrix/color_matrix_entry.h"
#include "levels/coming_soon/level_object_coming_soon.h"
#include "levels/find_diamond/find_diamond_entry.h"
#include "levels/find_different/find_different_entry.h"
#include "levels/memory/memory_entry.h"

const std::vector<LevelEntry>& LevelTable() {
  static const std::vector<LevelEntry> table = {
      FindDiamondEntry(),
      ColorMatrixEntry(),    // 色彩感知
      FindDifferentEntry(),  // 差异感知
      ClickSpeedEntry(),     // 点击速度
      MemoryEntry(),         // 瞬间记忆
  };
  return table;
}

void RegisterLevels(const LevelSystem& catalogue) {
  RegisterLevelTemplates(catalogue, LevelTable(), &LevelObject_ComingSoon::BuildTemplate);
}

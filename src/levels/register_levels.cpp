#include "levels/register_levels.h"

#include "levels/classify/classify_entry.h"
#include "levels/click_speed/click_speed_entry.h"
#include "levels/color_matrix/color_matrix_entry.h"
#include "levels/coming_soon/level_object_coming_soon.h"
#include "levels/control_precision/control_precision_entry.h"
#include "levels/find_diamond/find_diamond_entry.h"
#include "levels/find_different/find_different_entry.h"
#include "levels/fly_game/fly_game_entry.h"
#include "levels/math/math_entry.h"
#include "levels/memory/memory_entry.h"
#include "levels/rhythm/rhythm_entry.h"
#include "levels/rotate_speed/rotate_speed_entry.h"
#include "levels/slip_speed/slip_speed_entry.h"
#include "levels/space_thinking/space_thinking_entry.h"
#include "levels/tack_stick/tack_stick_entry.h"
#include "levels/time/time_entry.h"

// In catalogue order, one entry a line.
const std::vector<LevelEntry>& LevelTable() {
  // Built once, on the first call, and kept until the program exits, so the returned reference
  // stays valid and later calls don't run the entry functions again.
  static const std::vector<LevelEntry> table = {
      ColorMatrixEntry(),       // 色彩感知
      FindDifferentEntry(),     // 差异感知
      FindDiamondEntry(),       // 动态视力
      MathEntry(),              // 计算能力
      MemoryEntry(),            // 瞬间记忆
      SpaceThinkingEntry(),     // 空间思维
      TackStickEntry(),         // 反应1
      ClassifyEntry(),          // 反应2
      FlyGameEntry(),           // 反应3
      ControlPrecisionEntry(),  // 控制精准
      TimeEntry(),              // 时间精准
      RhythmEntry(),            // 节奏精准
      ClickSpeedEntry(),        // 点击速度
      SlipSpeedEntry(),         // 滑动速度
      RotateSpeedEntry(),       // 旋转速度
  };
  return table;
}

void RegisterLevels(const LevelSystem& catalogue) {
  RegisterLevelTemplates(catalogue, LevelTable(), &LevelObject_ComingSoon::BuildTemplate);
}

#include "level_table.h"

namespace calibrate {

const std::vector<CalibratedLevel>& CalibratedLevels() {
  // One row a test, in the catalogue's order.
  static const std::vector<CalibratedLevel> levels = {
      {"色彩感知", "color_matrix"},  {"差异感知", "find_different"},
      {"动态视力", "find_diamond"},  {"计算能力", "math"},
      {"瞬间记忆", "memory", 900.0}, {"空间思维", "space_thinking"},
      {"反应1", "tack_stick"},       {"反应2", "classify"},
      {"反应3", "fly_game"},         {"控制精准", "control_precision"},
      {"时间精准", "time"},          {"节奏精准", "rhythm"},
      {"点击速度", "click_speed"},   {"滑动速度", "slip_speed"},
      {"旋转速度", "rotate_speed"},
      // The keyboard forms of the two speed tests a keyboard plays faster than a finger.
      {"滑动速度键盘", "slip_speed_keyboard", 600.0, "滑动速度"},
      {"旋转速度键盘", "rotate_speed_keyboard", 600.0, "旋转速度"},
  };
  return levels;
}

const CalibratedLevel* FindLevel(std::string_view keyOrName) {
  for (const CalibratedLevel& level : CalibratedLevels())
    if (level.key == keyOrName || level.levelName == keyOrName) return &level;
  return nullptr;
}

}  // namespace calibrate

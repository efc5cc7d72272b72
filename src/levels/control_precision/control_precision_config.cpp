/*
 * Hands Repair to the shared tuning functions, so the text and the file are corrected by the same
 * rules.
 */
#include "levels/control_precision/control_precision_config.h"

#include "levels/kit/level_tuning.h"

namespace {

void Repair(ControlPrecisionConfig& tuning, TuningRepair& repair) {
  const ControlPrecisionConfig defaults;
  if (tuning.lifeMax != 1) {
    repair.Error("lifeMax", "搭桥关卡失败后无法继续，生命数只能为1");
    tuning.lifeMax = 1;
  }
  repair.Clamp("woodExtendSpeed", tuning.woodExtendSpeed, 0.5f, 50.0f, defaults.woodExtendSpeed);
  repair.Clamp("woodRotateSpeed", tuning.woodRotateSpeed, 10.0f, 1000.0f, defaults.woodRotateSpeed);
  // The controller divides the score by this step, so its lower limit is 1; with a step of 4, nine
  // points give difficulty 2.
  repair.Clamp("addDifficultRange", tuning.addDifficultRange, 1, 100);
}

}  // namespace

ControlPrecisionConfig ParseControlPrecisionConfig(std::string_view text) {
  return ParseLevelTuning<ControlPrecisionConfig>(kControlPrecisionConfigPath, text, &Repair);
}

ControlPrecisionConfig LoadControlPrecisionConfig() {
  return LoadLevelTuning<ControlPrecisionConfig>(kControlPrecisionConfigPath, &Repair);
}

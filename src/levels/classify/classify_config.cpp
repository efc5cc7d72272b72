/*
 * Reads the level's tuning from JSON text or from the content folder; both ways hand over the same
 * Repair step, so bad values are corrected alike.
 */
#include "levels/classify/classify_config.h"

#include "levels/kit/level_tuning.h"

namespace {

void Repair(ClassifyTuning& tuning, TuningRepair& repair) {
  // The level ends only when its time runs out.
  if (tuning.timeLimit <= 0.0f) {
    repair.Error("timeLimit", "卡片分类必须限时，使用默认时间");
    // A fresh record supplies the default of 30, so the number is kept in one place.
    tuning.timeLimit = ClassifyTuning{}.timeLimit;
  }
  repair.Clamp("showCount", tuning.showCount, 1, 12);
  repair.Clamp("tweenTime", tuning.tweenTime, 0.05f, 2.0f, ClassifyTuning{}.tweenTime);
}

}  // namespace

ClassifyTuning ParseClassifyTuning(std::string_view text) {
  return ParseLevelTuning<ClassifyTuning>(kClassifyTuningPath, text, &Repair);
}

ClassifyTuning LoadClassifyTuning() {
  return LoadLevelTuning<ClassifyTuning>(kClassifyTuningPath, &Repair);
}

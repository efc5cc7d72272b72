/*
 * Reads the level's tuning from text or from the content folder, with the same repair step for
 * both.
 */
#include "levels/rotate_speed/rotate_speed_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(RotateSpeedTuning& tuning, TuningRepair& repair) {
  // Only the clock ends this test.
  if (tuning.timeLimit <= 0.0f) {
    // A limit of 0 or -5 becomes the record's own default, 10, which the message then reports.
    tuning.timeLimit = RotateSpeedTuning{}.timeLimit;
    repair.Error("timeLimit", fmt::format("测试必须限时，改为{}秒", tuning.timeLimit));
  }
}

}  // namespace

RotateSpeedTuning ParseRotateSpeedTuning(std::string_view text) {
  return ParseLevelTuning<RotateSpeedTuning>(kRotateSpeedTuningPath, text, &Repair);
}

RotateSpeedTuning LoadRotateSpeedTuning() {
  return LoadLevelTuning<RotateSpeedTuning>(kRotateSpeedTuningPath, &Repair);
}

/*
 * Reads the level's tuning through the shared tuning loader, from given text or from its file,
 * with Repair correcting the values on both paths.
 */
#include "levels/rhythm/rhythm_config.h"

#include "levels/kit/level_tuning.h"

namespace {

void Repair(RhythmTuning& tuning, TuningRepair& repair) {
  const RhythmTuning defaults;
  repair.Clamp("biteTime", tuning.biteTime, 0.2f, 3.0f, defaults.biteTime);
  repair.Clamp("biteCount", tuning.biteCount, 1, 500);
  // biteCount is clamped first because it is the upper limit here: with 3 beats, testCount may run
  // from 0 to 3.
  repair.Clamp("testCount", tuning.testCount, 0, tuning.biteCount);
  repair.Clamp("pointDistance", tuning.pointDistance, 1.0f, 20.0f, defaults.pointDistance);
  if (tuning.configs.empty()) {
    repair.Error("configs", "计分表为空，使用默认计分表");
    tuning.configs = defaults.configs;
  }
}

}  // namespace

RhythmTuning ParseRhythmTuning(std::string_view text) {
  return ParseLevelTuning<RhythmTuning>(kRhythmTuningPath, text, &Repair);
}

RhythmTuning LoadRhythmTuning() {
  return LoadLevelTuning<RhythmTuning>(kRhythmTuningPath, &Repair);
}

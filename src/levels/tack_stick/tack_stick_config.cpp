/*
 * Reads the stick level's tuning from text or from the content folder, with one repair pass for
 * both. The pass bounds the physics values and then each difficulty step, so the world can be
 * built from them directly.
 */
#include "levels/tack_stick/tack_stick_config.h"

#include <fmt/format.h>

#include <string>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(TackStickTuning& tuning, TuningRepair& repair) {
  const TackStickTuning defaults;
  // Positive runs before Clamp so that a meaningless value gets the default, not the minimum: a
  // radius of -1 becomes 0.3, while 0.01 is raised to 0.05.
  repair.Positive("catchRadius", tuning.catchRadius, defaults.catchRadius);
  repair.Clamp("catchRadius", tuning.catchRadius, 0.05f, 2.0f);
  repair.Positive("gravityScale", tuning.gravityScale, defaults.gravityScale);
  repair.Clamp("gravityScale", tuning.gravityScale, 0.1f, 40.0f);
  repair.RequireEnd(tuning.lifeMax, tuning.timeLimit, defaults.lifeMax);
  repair.NonEmpty("configs", tuning.configs);
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    TackStickConfig& step = tuning.configs[i];
    const std::string at = fmt::format("configs[{}].", i);
    repair.Positive(at + "length", step.length, TackStickConfig{}.length);
    repair.Clamp(at + "length", step.length, 0.05f, 10.0f);
    repair.Clamp(at + "loopCount", step.loopCount, 1, 100);
    // The two clamps below index the list, so its size must be settled first.
    if (step.randomTime.size() != 2) {
      repair.Error(at + "randomTime", "必须是两个数（最短和最长的等待秒数），使用默认值");
      step.randomTime = TackStickConfig{}.randomTime;
    }
    repair.Clamp(at + "randomTime[0]", step.randomTime[0], 0.0f, 10.0f);
    repair.Clamp(at + "randomTime[1]", step.randomTime[1], 0.0f, 10.0f);
  }
}

}  // namespace

TackStickTuning ParseTackStickTuning(std::string_view text) {
  return ParseLevelTuning<TackStickTuning>(kTackStickTuningPath, text, &Repair);
}

TackStickTuning LoadTackStickTuning() {
  return LoadLevelTuning<TackStickTuning>(kTackStickTuningPath, &Repair);
}

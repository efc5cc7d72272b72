/*
 * Reads the flying shooter's tuning from given text or from the content folder and passes both
 * through one Repair, which brings values outside their range back into bounds.
 */
#include "levels/fly_game/fly_game_config.h"

#include <fmt/format.h>

#include <string>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(FlyGameTuning& tuning, TuningRepair& repair) {
  const FlyGameTuning defaults;
  // Runs ahead of the clamp so that a speed of 0 or less becomes the default 12 and not the lower
  // bound 0.1.
  repair.Positive("playerSpeed", tuning.playerSpeed, defaults.playerSpeed);
  repair.Clamp("playerSpeed", tuning.playerSpeed, 0.1f, 100.0f);
  // The size is settled first because the clamps below index both elements.
  if (tuning.bulletSpeed.size() != 2) {
    repair.Error("bulletSpeed", "必须是两个数（最慢和最快的子弹速度），使用默认值");
    tuning.bulletSpeed = defaults.bulletSpeed;
  }
  repair.Clamp("bulletSpeed[0]", tuning.bulletSpeed[0], 0.5f, 60.0f);
  repair.Clamp("bulletSpeed[1]", tuning.bulletSpeed[1], 0.5f, 60.0f);
  repair.RequireEnd(tuning.lifeMax, tuning.timeLimit, defaults.lifeMax);
  repair.NonEmpty("configs", tuning.configs);
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    FlyGameConfig& step = tuning.configs[i];
    const std::string at = fmt::format("configs[{}].", i);
    repair.Clamp(at + "gunFireProbility", step.gunFireProbility, 0, 100);
    repair.Clamp(at + "waitTime", step.waitTime, 0.2f, 30.0f, FlyGameConfig{}.waitTime);
    repair.Clamp(at + "loopCount", step.loopCount, 1, 1000);
  }
}

}  // namespace

FlyGameTuning ParseFlyGameTuning(std::string_view text) {
  return ParseLevelTuning<FlyGameTuning>(kFlyGameTuningPath, text, &Repair);
}

FlyGameTuning LoadFlyGameTuning() {
  return LoadLevelTuning<FlyGameTuning>(kFlyGameTuningPath, &Repair);
}

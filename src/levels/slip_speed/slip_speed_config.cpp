#include "levels/slip_speed/slip_speed_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"

namespace {

// A slide longer than the screen in one frame can never be made.
constexpr float kMaxValidDistance = 1920.0f;

void Repair(SlipSpeedTuning& tuning, TuningRepair& repair) {
  const SlipSpeedTuning defaults;
  // Only the clock ends this test.
  if (tuning.timeLimit <= 0.0f) {
    tuning.timeLimit = defaults.timeLimit;
    repair.Error("timeLimit", fmt::format("测试必须限时，改为{}秒", tuning.timeLimit));
  }
  repair.Positive("validDistance", tuning.validDistance, defaults.validDistance);
  repair.Clamp("validDistance", tuning.validDistance, 0.0f, kMaxValidDistance);
}

}  // namespace

SlipSpeedTuning ParseSlipSpeedTuning(std::string_view text) {
  return ParseLevelTuning<SlipSpeedTuning>(kSlipSpeedTuningPath, text, &Repair);
}

SlipSpeedTuning LoadSlipSpeedTuning() {
  return LoadLevelTuning<SlipSpeedTuning>(kSlipSpeedTuningPath, &Repair);
}

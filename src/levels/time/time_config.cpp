/*
 * Repairs the authored tuning field by field against a default TimeConfig, and turns an error into
 * points by walking the curve's keys in rising order.
 */
#include "levels/time/time_config.h"

#include <algorithm>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(TimeConfig& tuning, TuningRepair& repair) {
  const TimeConfig defaults;
  repair.Clamp("targetTime", tuning.targetTime, 1.0f, 60.0f, defaults.targetTime);
  repair.Clamp("doneDelay", tuning.doneDelay, 0.0f, 10.0f, defaults.doneDelay);
  const auto& curve = tuning.scoreCurve;
  bool ordered = !curve.empty();
  // Equal neighbouring errors pass and make a step in the curve; a negative error fails.
  for (std::size_t i = 0; ordered && i < curve.size(); ++i)
    ordered = curve[i][0] >= 0.0f && (i == 0 || curve[i][0] >= curve[i - 1][0]);
  if (!ordered) {
    repair.Error("scoreCurve", "得分曲线为空或误差没有从小到大排列，使用默认曲线");
    tuning.scoreCurve = defaults.scoreCurve;
  }
}

}  // namespace

float EvaluateScoreCurve(const std::vector<std::array<float, 2>>& curve, float error) {
  if (curve.empty()) return 0.0f;
  if (error <= curve.front()[0]) return curve.front()[1];
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const auto& a = curve[i - 1];
    const auto& b = curve[i];
    if (error > b[0]) continue;
    const float span = b[0] - a[0];
    if (span <= 0.0f) return b[1];
    // With keys (0, 100) and (1, 0) an error of 0.25 gives 100 + (0 - 100) * 0.25 / 1 = 75.
    return a[1] + (b[1] - a[1]) * (error - a[0]) / span;
  }
  return curve.back()[1];
}

TimeConfig ParseTimeConfig(std::string_view text) {
  return ParseLevelTuning<TimeConfig>(kTimeConfigPath, text, &Repair);
}

TimeConfig LoadTimeConfig() {
  return LoadLevelTuning<TimeConfig>(kTimeConfigPath, &Repair);
}

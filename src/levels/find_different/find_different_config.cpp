/*
 * Turns the level's JSON tuning into values it can play with: both entry points go through the
 * same Repair, whether the text is handed in or loaded from the content path.
 */
#include "levels/find_different/find_different_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(FindDifferentTuning& tuning, TuningRepair& repair) {
  // Without a clock the level, which takes no lives, could never end.
  repair.RequireClock(tuning.timeLimit, FindDifferentTuning{}.timeLimit);
  repair.Clamp("columns", tuning.columns, 2, kFindDifferentMaxColumns);
  repair.Clamp("rows", tuning.rows, 2, kFindDifferentMaxRows);
  repair.NonEmpty("configs", tuning.configs);
  // Needs the grid sizes already clamped, as it bounds every marker count: a 5 x 6 grid allows up
  // to 30.
  const int cells = tuning.columns * tuning.rows;
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    FindDifferentConfig& step = tuning.configs[i];
    const std::string at = fmt::format("configs[{}].", i);
    repair.Clamp(at + "pointCount", step.pointCount, 1, cells);
    repair.Clamp(at + "loopCount", step.loopCount, 1, 100);
  }
}

}  // namespace

FindDifferentTuning ParseFindDifferentTuning(std::string_view text) {
  return ParseLevelTuning<FindDifferentTuning>(kFindDifferentTuningPath, text, &Repair);
}

FindDifferentTuning LoadFindDifferentTuning() {
  return LoadLevelTuning<FindDifferentTuning>(kFindDifferentTuningPath, &Repair);
}

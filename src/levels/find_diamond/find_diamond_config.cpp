/*
 * Reads the level's tuning through the shared tuning functions, with Repair passed along so that
 * text and file follow the same limits.
 */
#include "levels/find_diamond/find_diamond_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(FindDiamondTuning& tuning, TuningRepair& repair) {
  repair.Clamp("moveTime", tuning.moveTime, 0.05f, 5.0f, FindDiamondTuning{}.moveTime);
  repair.NonEmpty("configs", tuning.configs);
  // Each step is corrected on its own, under a name that carries its index: the third step's time
  // is reported as configs[2].showTime.
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    FindDiamondConfig& step = tuning.configs[i];
    const std::string at = fmt::format("configs[{}].", i);
    repair.Clamp(at + "loopCount", step.loopCount, 1, 100);
    repair.Clamp(at + "diamondCount", step.diamondCount, 0, 16);
    repair.Clamp(at + "showTime", step.showTime, 0.0f, 30.0f);
    repair.Clamp(at + "moveNumber", step.moveNumber, 0, 50);
    // Limited to 0 to 100, unlike the counts above.
    repair.Clamp(at + "pribilityTwoMove", step.pribilityTwoMove, 0, 100);
  }
}

}  // namespace

FindDiamondTuning ParseFindDiamondTuning(std::string_view text) {
  return ParseLevelTuning<FindDiamondTuning>(kFindDiamondTuningPath, text, &Repair);
}

FindDiamondTuning LoadFindDiamondTuning() {
  return LoadLevelTuning<FindDiamondTuning>(kFindDiamondTuningPath, &Repair);
}

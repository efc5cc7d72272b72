/*
 * Loads the mental arithmetic tuning and brings its values into playable ranges. Both entry points
 * hand the same repair function to the shared tuning loader, so text passed in and the file in the
 * content folder follow the same rules.
 */
#include "levels/math/math_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"

namespace {

void Repair(MathTuning& tuning, TuningRepair& repair) {
  repair.Clamp("addFigures", tuning.addFigures, 1, kMathMaxFigures);
  repair.Clamp("subFigures", tuning.subFigures, 1, kMathMaxFigures);
  // Everyone who can arrive in one event must be able to leave in one.
  if (tuning.subFigures < tuning.addFigures) {
    repair.Error("subFigures", "离开的人物少于进入的人物，使用相同数量");
    // With 9 arriving and 5 leaving figures, 5 becomes 9. Both numbers are clamped above, so the
    // copied one is within 1 to kMathMaxFigures too.
    tuning.subFigures = tuning.addFigures;
  }
  repair.NonEmpty("configs", tuning.configs);
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    MathConfig& step = tuning.configs[i];
    const std::string at = fmt::format("configs[{}].", i);
    repair.Clamp(at + "bothAddAndSubProbi", step.bothAddAndSubProbi, 0, 100);
    repair.Clamp(at + "waitTime", step.waitTime, 0.0f, 10.0f);
    repair.Clamp(at + "moveTime", step.moveTime, 0.05f, 10.0f, MathConfig{}.moveTime);
    repair.Clamp(at + "count", step.count, 0, 50);
    repair.Clamp(at + "loopCount", step.loopCount, 1, 100);
  }
}

}  // namespace

MathTuning ParseMathTuning(std::string_view text) {
  return ParseLevelTuning<MathTuning>(kMathTuningPath, text, &Repair);
}

MathTuning LoadMathTuning() {
  return LoadLevelTuning<MathTuning>(kMathTuningPath, &Repair);
}

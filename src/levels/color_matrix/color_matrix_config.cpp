/*
 * Loads and repairs the tuning of the odd-tile level. Both the text and the path route run Repair,
 * which fixes the clock, the steps and the colours before the level reads them.
 */
#include "levels/color_matrix/color_matrix_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"
#include "levels/kit/tuning_colors.h"

namespace {

const char* const kDefaultColors[] = {"#6A9FD4"};

void Repair(ColorMatrixTuning& tuning, TuningRepair& repair) {
  // Without a clock the level, which takes no lives, could never end.
  repair.RequireClock(tuning.timeLimit, ColorMatrixTuning{}.timeLimit);
  // Runs before the loop so that a default step added to an empty list is checked too.
  repair.NonEmpty("config", tuning.config);
  for (std::size_t i = 0; i < tuning.config.size(); ++i) {
    ColorMatrixConfig& step = tuning.config[i];
    // Names the step in the log, such as config[2].count for the third one.
    const std::string at = fmt::format("config[{}].", i);
    repair.Clamp(at + "count", step.count, 2, kColorMatrixMaxCount);
    repair.Clamp(at + "colorDelta", step.colorDelta, 0.0f, 256.0f, ColorMatrixConfig{}.colorDelta);
  }
  RepairColors(repair, "defoultColors", tuning.defoultColors, kDefaultColors);
}

}  // namespace

std::vector<zv::Color> TuningColors(const ColorMatrixTuning& tuning) {
  return ParseColors(tuning.defoultColors);
}

ColorMatrixTuning ParseColorMatrixTuning(std::string_view text) {
  return ParseLevelTuning<ColorMatrixTuning>(kColorMatrixTuningPath, text, &Repair);
}

ColorMatrixTuning LoadColorMatrixTuning() {
  return LoadLevelTuning<ColorMatrixTuning>(kColorMatrixTuningPath, &Repair);
}

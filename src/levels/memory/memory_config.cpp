/*
 * Loads the number memory tuning and replaces values the level cannot run with. Parsing a text and
 * loading the content file share one repair function. It settles the grid and the colours before
 * the steps, because both limit how many tiles a step may number.
 */
#include "levels/memory/memory_config.h"

#include <fmt/format.h>

#include <algorithm>

#include "levels/kit/level_tuning.h"
#include "levels/kit/tuning_colors.h"

namespace {

const char* const kDefaultColors[] = {"#EF8354", "#5B8DEF", "#4CB38A", "#F2B33D",
                                      "#B36BD6", "#E85D8A", "#3FB5C9", "#8C9A5B"};

void Repair(MemoryTuning& tuning, TuningRepair& repair) {
  // Without a clock or lives the level could never end.
  if (tuning.timeLimit <= 0.0f && tuning.lifeMax <= 0) {
    repair.Error("lifeMax", fmt::format("没有时间限制时{}条命不能让测试结束，改为{}",
                                        tuning.lifeMax, MemoryTuning{}.lifeMax));
    // The replacement comes from a default MemoryTuning, so the logged value and the one used are
    // the same.
    tuning.lifeMax = MemoryTuning{}.lifeMax;
  }
  repair.Clamp("columns", tuning.columns, 2, kMemoryMaxColumns);
  repair.Clamp("rows", tuning.rows, 2, kMemoryMaxRows);
  RepairColors(repair, "colors", tuning.colors, kDefaultColors);
  repair.NonEmpty("configs", tuning.configs);
  // Each number needs a tile and a colour of its own: a 4 x 4 grid with 8 colours allows 8
  // numbers, a 2 x 2 grid only 4.
  const int most = std::min(tuning.columns * tuning.rows, static_cast<int>(tuning.colors.size()));
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    MemoryNumberConfig& step = tuning.configs[i];
    const std::string at = fmt::format("configs[{}].", i);
    repair.Clamp(at + "numberCount", step.numberCount, 1, most);
    repair.Clamp(at + "showTime", step.showTime, 0.2f, 30.0f, MemoryNumberConfig{}.showTime);
    repair.Clamp(at + "loopCount", step.loopCount, 1, 100);
  }
}

}  // namespace

std::vector<zv::Color> MemoryColors(const MemoryTuning& tuning) {
  return ParseColors(tuning.colors);
}

MemoryTuning ParseMemoryTuning(std::string_view text) {
  return ParseLevelTuning<MemoryTuning>(kMemoryTuningPath, text, &Repair);
}

MemoryTuning LoadMemoryTuning() {
  return LoadLevelTuning<MemoryTuning>(kMemoryTuningPath, &Repair);
}

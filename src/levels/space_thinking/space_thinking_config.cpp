/*
 * Turns the level's JSON text into tuning the level can play. Parsing given text and loading from
 * the content folder share one repair pass, so both give the same guarantees. That pass settles
 * the list of maps first, because the limit of mapNum and the cell checks depend on it, and then
 * bounds the difficulty steps and the two closing values.
 */
#include "levels/space_thinking/space_thinking_config.h"

#include <fmt/format.h>

#include "levels/kit/level_tuning.h"

// Cells are authored as {"x": row, "y": column}.
ZV_JSON_RECORD(Vector2Int, x, y)
ZV_JSON_RECORD(SpaceThinkingMapConfig, initialPlayerPos, skeletonPos, flagPos)
ZV_JSON_RECORD(SpaceThinkingLevelConfig, showTime, rotateCount, skeletonCount)
ZV_JSON_RECORD(SpaceThinkingTuning, timeLimit, lifeMax, mapNum, mapConfigs, levelConfigs,
               showGridsTime, maxMapCount)

namespace {

// Row and column are bounded separately, so a cell such as (5, 2) keeps its column while its row
// is brought back into 1..4.
void ClampCell(TuningRepair& repair, const std::string& field, Vector2Int& cell) {
  repair.Clamp(field + ".x", cell.x, 1, 4);
  repair.Clamp(field + ".y", cell.y, 1, 4);
}

// Two maps that always play: corner to corner with skeletons on the way.
std::vector<SpaceThinkingMapConfig> FallbackMaps() {
  // The order is start, skeleton candidates, flag. The first map starts at the bottom left (4, 1)
  // and has its flag at the top right (1, 4).
  return {
      {{4, 1}, {{3, 2}, {2, 3}, {1, 2}, {4, 3}}, {1, 4}},
      {{1, 1}, {{2, 2}, {3, 3}, {2, 4}, {3, 1}}, {4, 4}},
  };
}

void Repair(SpaceThinkingTuning& tuning, TuningRepair& repair) {
  if (tuning.mapConfigs.size() < 2) {
    repair.Error("mapConfigs", "地图少于2张，使用内置地图");
    tuning.mapConfigs = FallbackMaps();
  }
  // Must follow the fallback above: with one authored map the range would otherwise be 2 to 1.
  repair.Clamp("mapNum", tuning.mapNum, 2, static_cast<int>(tuning.mapConfigs.size()));
  for (std::size_t i = 0; i < tuning.mapConfigs.size(); ++i) {
    SpaceThinkingMapConfig& map = tuning.mapConfigs[i];
    const std::string at = fmt::format("mapConfigs[{}].", i);
    ClampCell(repair, at + "initialPlayerPos", map.initialPlayerPos);
    ClampCell(repair, at + "flagPos", map.flagPos);
    for (std::size_t k = 0; k < map.skeletonPos.size(); ++k)
      ClampCell(repair, fmt::format("{}skeletonPos[{}]", at, k), map.skeletonPos[k]);
  }
  repair.NonEmpty("levelConfigs", tuning.levelConfigs);
  for (std::size_t i = 0; i < tuning.levelConfigs.size(); ++i) {
    SpaceThinkingLevelConfig& step = tuning.levelConfigs[i];
    const std::string at = fmt::format("levelConfigs[{}].", i);
    repair.Clamp(at + "showTime", step.showTime, 0.0f, 30.0f);
    repair.Clamp(at + "rotateCount", step.rotateCount, 0, 20);
    // 16 is the number of cells on the 4 x 4 map.
    repair.Clamp(at + "skeletonCount", step.skeletonCount, 0, 16);
  }
  // The reveal of the covers takes half a second.
  repair.Clamp("showGridsTime", tuning.showGridsTime, 0.5f, 10.0f,
               SpaceThinkingTuning{}.showGridsTime);
  repair.Clamp("maxMapCount", tuning.maxMapCount, 1, 1000);
}

}  // namespace

SpaceThinkingTuning ParseSpaceThinkingTuning(std::string_view text) {
  return ParseLevelTuning<SpaceThinkingTuning>(kSpaceThinkingTuningPath, text, &Repair);
}

SpaceThinkingTuning LoadSpaceThinkingTuning() {
  return LoadLevelTuning<SpaceThinkingTuning>(kSpaceThinkingTuningPath, &Repair);
}

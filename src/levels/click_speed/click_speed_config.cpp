/*
 * Loads and repairs the tuning of the ball-tapping level. Parsing from text and loading by path
 * both pass through Repair, so ClickSpeedColors can count on a list of valid colours.
 */
#include "levels/click_speed/click_speed_config.h"

#include "levels/kit/level_tuning.h"
#include "levels/kit/tuning_colors.h"

namespace {

const char* const kDefaultColors[] = {"#EF8354"};

void Repair(ClickSpeedTuning& tuning, TuningRepair& repair) {
  // Without a clock the level, which takes no lives, could never end.
  repair.RequireClock(tuning.timeLimit, ClickSpeedTuning{}.timeLimit);
  // A count of 0 becomes 1 and 500 becomes 100.
  repair.Clamp("clickCount", tuning.clickCount, 1, 100);
  RepairColors(repair, "colors", tuning.colors, kDefaultColors);
}

}  // namespace

std::vector<zv::Color> ClickSpeedColors(const ClickSpeedTuning& tuning) {
  return ParseColors(tuning.colors);
}

ClickSpeedTuning ParseClickSpeedTuning(std::string_view text) {
  return ParseLevelTuning<ClickSpeedTuning>(kClickSpeedTuningPath, text, &Repair);
}

ClickSpeedTuning LoadClickSpeedTuning() {
  return LoadLevelTuning<ClickSpeedTuning>(kClickSpeedTuningPath, &Repair);
}

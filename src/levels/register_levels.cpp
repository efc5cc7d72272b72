#include "levels/register_levels.h"

#include "levels/coming_soon/level_object_coming_soon.h"
#include "levels/control_precision/control_precision_entry.h"
#include "levels/find_diamond/find_diamond_entry.h"
#include "levels/rhythm/rhythm_entry.h"
#include "levels/time/time_entry.h"

const std::vector<LevelEntry>& LevelTable() {
  static const std::vector<LevelEntry> table = {
      FindDiamondEntry(),
      TimeEntry(),
      RhythmEntry(),
      ControlPrecisionEntry(),
  };
  return table;
}

void RegisterLevels(const LevelSystem& catalogue) {
  RegisterLevelTemplates(catalogue, LevelTable(), &LevelObject_ComingSoon::BuildTemplate);
}

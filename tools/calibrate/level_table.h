#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calibrate {

// A test the calibration knows: the catalogue's level name (the score table's name) and
// the key its model registers under (also the name of its file under models/).
struct CalibratedLevel {
  std::string levelName;
  std::string key;
  // Game seconds after which a run that has not ended counts as over (a level with lives
  // and no clock must not run for ever on a player who never fails).
  double maxSeconds = 600.0;
  // The catalogue level the model plays when the table is not the level's own (a keyboard
  // table: 滑动速度键盘 is played on 滑动速度); empty for the level of levelName.
  std::string playedLevel;
};

const std::vector<CalibratedLevel>& CalibratedLevels();
// The row of a level by key or by level name, or nullptr.
const CalibratedLevel* FindLevel(std::string_view keyOrName);

}  // namespace calibrate

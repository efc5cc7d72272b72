#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/percent_curve.h"

// An authored score-to-percentile curve for one level (used where the level has no
// score table).
struct Score2Percent {
  std::string name;
  PercentCurve curve;

  // Reads the curves document: [{"name": level, "curve": keys}, …] (keys as PercentCurve
  // reads them). Unreadable entries are logged and left out.
  static std::vector<Score2Percent> Parse(std::string_view text);
  // The curves authored with the game (content/percent_curves.json).
  static std::vector<Score2Percent> LoadAuthored();
};

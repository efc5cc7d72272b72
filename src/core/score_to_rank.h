#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/percent_curve.h"
#include "core/run_input.h"

// Turns a level's score into a percentile: the share of people, in the level's measured
// distribution of scores, who score less. Levels without a table fall back to their
// authored curve. Every percentile the game shows comes from here. The tables and curves
// are read once and survive a game restart.
class ScoreToRank {
 public:
  // level name -> (score -> number of people with that score)
  static inline std::map<std::string, std::map<int, int>, std::less<>> rankDataDict;
  // level name -> authored curve, for a level without a table
  static inline std::map<std::string, PercentCurve, std::less<>> percentDic;

  // Reads the score tables authored with the game (content/score_tables.txt).
  static void Init();
  // Reads a score-table text; scores a level already holds are kept as they are.
  static void Init(std::string_view scoreText);
  // Reads the curves authored with the game (content/percent_curves.json) on the first
  // call; later calls keep what percentDic holds.
  static void InitCurves();
  // A level's score table, or none; its authored curve, or none.
  static const std::map<int, int>* TableOf(std::string_view levelName);
  static const PercentCurve* CurveOf(std::string_view levelName);
  // The table a run is ranked on: for a keyboard run the level's keyboard table (its name
  // and kKeyboardSuffix, e.g. "滑动速度键盘") when there is one, else the level's own.
  static constexpr std::string_view kKeyboardSuffix = "键盘";
  static std::string RankName(std::string_view levelName, RunInput input);

  // The raw percentile in [0, 1].
  static float GetPercent(std::string_view levelName, int score);

  // The displayed percentile, a fraction below 1: spread away from the middle, capped at
  // 0.97 plus a fixed jitter from the seeded stream.
  static float GetDisplayPercent(std::string_view levelName, int score);
  static float ShapePercent(float raw);
  // The whole percent the screens show for a percentile fraction: 100 times it, truncated
  // and kept in [0, 100]; 0 for a value that is not a number.
  static int WholePercent(float percentile);
  static float GetHeightcore(float result);
  static float GetLowScore(float result);

 private:
  // Per level: scores ascending, the people below each, and the total, so a lookup is
  // a binary search.
  struct Cumulative {
    std::vector<int> scores;
    std::vector<std::int64_t> below;
    std::vector<int> counts;
    std::int64_t total = 0;
  };
  static const Cumulative& CumulativeOf(const std::string& level, const std::map<int, int>& table);
  static inline std::map<std::string, Cumulative, std::less<>> cumulative_;
  static inline bool curvesRead_ = false;
};

// Percentile curves from a damaged percent_curves.json: every share stays in 0..1.
#include <vector>

#include "core/score2_percent.h"
#include "core/score_to_rank.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Score2Percent> curves = Score2Percent::Parse(fuzz::Text(data, size));
  ScoreToRank::rankDataDict.clear();
  for (const Score2Percent& c : curves) {
    // Checking right after each insert tests every curve before a later one of the same name
    // replaces it.
    ScoreToRank::percentDic.insert_or_assign(c.name, c.curve);
    for (int score : {-2147483647, -1, 0, 1, 7, 100, 10000, 2147483647}) {
      const float p = ScoreToRank::GetPercent(c.name, score);
      // The negated range also traps NaN, for which both comparisons are false.
      if (!(p >= 0.0f && p <= 1.0f)) __builtin_trap();
    }
  }
  // The table outlives this call, so curves left in it would carry over into the next input.
  ScoreToRank::percentDic.clear();
  return 0;
}

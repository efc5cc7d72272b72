// Score tables from a damaged score_tables.txt, and the percentiles they give.
#include "core/score_to_rank.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The tables are static and outlive a call, so entries from the previous input have to go first.
  ScoreToRank::rankDataDict.clear();
  ScoreToRank::Init(fuzz::Text(data, size));
  for (const auto& [level, table] : ScoreToRank::rankDataDict)
    for (int score : {-1, 0, 1, 50, 1000, 2147483647}) {
      const float p = ScoreToRank::GetPercent(level, score);
      // Written as a negated range check so that NaN, which fails both comparisons, traps as well.
      if (!(p >= 0.0f && p <= 1.0f)) __builtin_trap();
      (void)ScoreToRank::ShapePercent(p);
    }
  return 0;
}

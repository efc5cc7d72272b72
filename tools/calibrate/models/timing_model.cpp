#include "timing_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace timing_model {

namespace {

// 时间精准: the stopwatch runs in view, so stopping it at 10.00 s is coincidence
// anticipation. Most players track the digits and err by tens of milliseconds; some stop
// with less attention, with the spread of interval timing (a coefficient of variation of
// 0.1-0.15 over ~3 s of final approach, Gibbon 1977; Wearden 2016).
constexpr double kAttentive = 0.8;
constexpr double kAttentiveMean = 0.020;
constexpr double kAttentiveSd = 0.080;
constexpr double kInattentiveSd = 0.450;

// 节奏精准: sensorimotor synchronisation (Repp 2005): non-musicians tap ahead of the beat by
// tens of milliseconds on average, with a spread of 4-8 % of the interval between taps; a
// touch screen adds its input delay (tens of milliseconds).
constexpr double kAsyncMean = -0.030;
constexpr double kAsyncSd = 0.030;
constexpr double kSpreadMedian = 0.050;
constexpr double kSpreadLogSd = 0.35;
constexpr double kMissMax = 0.08;
constexpr double kLagMean = 0.030;
constexpr double kLagSd = 0.010;

}  // namespace

double StopError(calibrate::Human& human) {
  return human.Chance(kAttentive) ? human.Normal(kAttentiveMean, kAttentiveSd)
                                  : human.Normal(0.0, kInattentiveSd);
}

Tapper DrawTapper(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> unit(0.0, 1.0);
  Tapper t;
  t.meanAsync = kAsyncMean + kAsyncSd * unit(rng);
  t.spread = kSpreadMedian * std::exp(kSpreadLogSd * unit(rng));
  t.miss = std::uniform_real_distribution<double>(0.0, kMissMax)(rng);
  t.lag = std::max(0.0, kLagMean + kLagSd * unit(rng));
  return t;
}

std::vector<double> TapOffsets(const Tapper& tapper, int beats, std::uint64_t seed) {
  std::mt19937_64 rng(seed ^ 0xC2B2AE3D27D4EB4Full);
  std::normal_distribution<double> unit(0.0, 1.0);
  std::bernoulli_distribution missed(tapper.miss);
  std::vector<double> offsets;
  for (int k = 0; k < beats; ++k)
    offsets.push_back(missed(rng) ? std::numeric_limits<double>::quiet_NaN()
                                  : tapper.meanAsync + tapper.spread * unit(rng) + tapper.lag);
  return offsets;
}

}  // namespace timing_model

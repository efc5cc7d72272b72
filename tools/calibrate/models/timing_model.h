#pragma once

#include <cstdint>
#include <vector>

#include "../human.h"

// Simulated players of the two timing tests: 时间精准 (stop a visible stopwatch at its
// target) and 节奏精准 (tap along with a steady beat). A player is drawn from published
// timing figures (content/README.md gives the sources); the runner presses for them through
// the event system at sub-frame times, as the game stamps real presses.
namespace timing_model {

// 时间精准: the signed error of the stop, in seconds (positive: late), drawn for the person.
double StopError(calibrate::Human& human);

// 节奏精准: one player's taps.
struct Tapper {
  // The player's mean asynchrony to the beat (negative: ahead), in seconds.
  double meanAsync = 0.0;
  // The spread of one tap around the mean, in seconds.
  double spread = 0.0;
  // Chance that a beat goes untapped.
  double miss = 0.0;
  // The device's delay from the touch to the event, in seconds.
  double lag = 0.0;
};
Tapper DrawTapper(std::uint64_t seed);
// The offsets (seconds from each beat, lag included) of `beats` taps; NaN for a missed beat.
std::vector<double> TapOffsets(const Tapper& tapper, int beats, std::uint64_t seed);

}  // namespace timing_model

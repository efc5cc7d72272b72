/*
 * Samples a person's pointing traits and times their single movements.
 */
#include "motor.h"

#include <algorithm>
#include <cmath>

namespace calibrate {

Fitts Fitts::Draw(Human& h) {
  return {h.Truncated(0.10, 0.03, 0.03, 0.20), h.Truncated(0.10, 0.025, 0.05, 0.18)};
}

double Fitts::MoveTime(Human& h, double distance, double width) const {
  // The clamps keep the logarithm finite and non-negative; zero distance gives 0 bits, leaving
  // only a.
  const double bits = std::log2(std::max(distance, 0.0) / std::max(width, 1.0) + 1.0);
  return std::max(0.05, (a + b * bits) * h.LogNormal(1.0, 0.1));
}

}  // namespace calibrate

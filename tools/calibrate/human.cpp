/*
 * Turns one seeded engine into the draws a simulated player needs. The methods share that engine,
 * so adding, dropping or reordering a draw changes those after it.
 */
#include "human.h"

#include <algorithm>
#include <cmath>

namespace calibrate {

double Human::Uniform(double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(engine_);
}

double Human::Normal(double mean, double sd) {
  // Written as a negation so that NaN also returns the mean, without a draw.
  if (!(sd > 0.0)) return mean;
  return std::normal_distribution<double>(mean, sd)(engine_);
}

double Human::Truncated(double mean, double sd, double lo, double hi) {
  for (int i = 0; i < 64; ++i) {
    const double x = Normal(mean, sd);
    if (x >= lo && x <= hi) return x;
  }
  // Reached after 64 misses: mean 12 in [0, 10] gives 10.
  return std::clamp(mean, lo, hi);
}

double Human::LogNormal(double median, double logSd) {
  return median * std::exp(Normal(0.0, logSd));
}

double Human::ExGauss(double mu, double sigma, double tau) {
  const double tail = tau > 0.0 ? std::exponential_distribution<double>(1.0 / tau)(engine_) : 0.0;
  return Normal(mu, sigma) + tail;
}

bool Human::Chance(double p) {
  if (p <= 0.0) return false;
  if (p >= 1.0) return true;
  return Uniform(0.0, 1.0) < p;
}

int Human::Index(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1.
  return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

}  // namespace calibrate

#pragma once

#include <cstdint>
#include <random>

namespace calibrate {

// The random side of one simulated person: draws of the distributions that published
// studies give for reaction, decision and motor times. Seeded per player, and separate
// from the game's own generator, so a player's draws do not shift the level's puzzles.
class Human {
 public:
  explicit Human(std::uint64_t seed) : engine_(seed) {}

  double Uniform(double lo, double hi);
  double Normal(double mean, double sd);
  // A normal draw kept within [lo, hi] by redrawing (a population parameter that only makes
  // sense in a range, such as a span or an error rate).
  double Truncated(double mean, double sd, double lo, double hi);
  // Log-normal by its median and the standard deviation of its logarithm.
  double LogNormal(double median, double logSd);
  // Ex-Gaussian: a normal (mu, sigma) plus an exponential of mean tau, the usual fit of
  // human reaction and response times.
  double ExGauss(double mu, double sigma, double tau);
  bool Chance(double p);
  // An integer in [lo, hi).
  int Index(int lo, int hi);

 private:
  std::mt19937_64 engine_;
};

}  // namespace calibrate

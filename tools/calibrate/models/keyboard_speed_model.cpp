#include "keyboard_speed_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace keyboard_model {

namespace {

// 滑动速度 by keys: two hands (or two fingers) alternate, so the rate is that of
// alternating bimanual tapping, faster than one finger's; 旋转速度 by keys: a roll over
// the four arrow keys with the fingers of one hand. Rates, spreads and the reaction are
// from the sources in content/README.md; the wrong-key chance is the model's own guess.
constexpr Params kSlip{7.0, 0.20, 3.0, 12.0, 0.12, 0.08, 0.04, 0.02, 0.22, 0.03, 0.06};
constexpr Params kRotate{8.0, 0.25, 3.0, 16.0, 0.15, 0.08, 0.04, 0.04, 0.22, 0.03, 0.06};
// Touch: taps a second of one or two fingers on the ball; downward slides a second of two
// hands alternating; quarter turns a second of a finger circling the dial (four a turn).
constexpr Params kTouchTap{6.3, 0.19, 3.0, 11.0, 0.10, 0.08, 0.04, 0.0, 0.22, 0.03, 0.06};
constexpr Params kTouchSlide{3.3, 0.25, 1.0, 6.0, 0.15, 0.08, 0.04, 0.0, 0.22, 0.03, 0.06};
constexpr Params kTouchTurn{8.0, 0.30, 2.0, 16.0, 0.10, 0.10, 0.05, 0.0, 0.22, 0.03, 0.06};

// The four directions round the dial, clockwise from the top as the screen shows it.
constexpr std::array kClockwise{zv::Key::Right, zv::Key::Down, zv::Key::Left, zv::Key::Up};
constexpr std::array kCounter{zv::Key::Left, zv::Key::Down, zv::Key::Right, zv::Key::Up};

zv::Key Opposite(zv::Key key) {
  switch (key) {
    case zv::Key::Up:
      return zv::Key::Down;
    case zv::Key::Down:
      return zv::Key::Up;
    case zv::Key::Left:
      return zv::Key::Right;
    default:
      return zv::Key::Left;
  }
}

}  // namespace

const Params& ParamsOf(Test test) {
  switch (test) {
    case Test::Slip:
      return kSlip;
    case Test::Rotate:
      return kRotate;
    case Test::TouchTap:
      return kTouchTap;
    case Test::TouchSlide:
      return kTouchSlide;
    default:
      return kTouchTurn;
  }
}

Player Draw(Test test, std::uint64_t seed) {
  const Params& p = ParamsOf(test);
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> unit(0.0, 1.0);
  Player player;
  player.rate = std::clamp(p.rateMedian * std::exp(p.rateLogSd * unit(rng)), p.rateLow, p.rateHigh);
  player.intervalCv = p.intervalCv;
  player.fatigue = std::clamp(p.fatigueMean + p.fatigueSd * unit(rng), 0.0, 0.3);
  player.slip = p.slipMean;
  const double tau = std::exponential_distribution<double>(1.0 / p.reactionTau)(rng);
  player.reaction = std::max(0.1, p.reactionMu + p.reactionSigma * unit(rng) + tau);
  player.clockwise = std::bernoulli_distribution(0.5)(rng);
  return player;
}

std::vector<Press> Presses(Test test, const Player& player, double seconds, std::uint64_t seed) {
  std::mt19937_64 rng(seed ^ 0x9E3779B97F4A7C15ull);
  std::normal_distribution<double> unit(0.0, 1.0);
  std::bernoulli_distribution wrong(player.slip);
  std::vector<Press> presses;
  double at = player.reaction;
  std::size_t next = 0;  // the index of the next right key in the sequence
  zv::Key dial = zv::Key::Up;
  while (at < seconds) {
    zv::Key key;
    bool right = !wrong(rng);
    if (test != Test::Slip && test != Test::Rotate) {
      key = zv::Key::Space;
    } else if (test == Test::Slip) {
      // The active side starts on the left; a wrong key is the dark side's.
      const bool left = (next % 2 == 0) == right;
      key = left ? zv::Key::A : zv::Key::D;
    } else {
      const auto& round = player.clockwise ? kClockwise : kCounter;
      // A wrong key is the one straight opposite the dial, which turns nothing.
      key = right ? round[next % 4] : Opposite(dial);
      if (right) dial = key;
    }
    if (right) ++next;
    presses.push_back({at, key});
    // The rate falls off evenly over a 10 s run.
    const double rate = player.rate * (1.0 - player.fatigue * std::min(at / 10.0, 1.0));
    const double interval = 1.0 / rate;
    at += std::max(interval * 0.3, interval * (1.0 + player.intervalCv * unit(rng)));
  }
  return presses;
}

}  // namespace keyboard_model

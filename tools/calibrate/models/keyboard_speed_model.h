#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/input/key.h"

// Simulated players of the three speed tests: by keyboard, 滑动速度 by alternating A and D
// (or ← and →) and 旋转速度 by pressing the arrow keys round; by touch, the taps of
// 点击速度, the slides of 滑动速度 and the quarter turns of a finger circling 旋转速度's
// dial. A player is drawn from published human rates (content/README.md gives the sources)
// and turned into the timed actions of one run; the runner plays them through the real
// level (a key press, or the finger's tap, slide or arrival at the next quarter).
namespace keyboard_model {

// One action of a run at `at` seconds after the test starts; for the keyboard a key press
// (down, and up a frame later), for touch the key is not used.
struct Press {
  double at = 0.0;
  zv::Key key = zv::Key::A;
};

// The drawn traits of one player.
struct Player {
  // Presses a second at the start of the run.
  double rate = 0.0;
  // Spread of one interval, as a share of it.
  double intervalCv = 0.0;
  // Share of the rate lost by the end of a 10 s run.
  double fatigue = 0.0;
  // Chance that a press is a wrong key (a lost press).
  double slip = 0.0;
  // Seconds from the start to the first press.
  double reaction = 0.0;
  // 旋转速度: clockwise or counter-clockwise round.
  bool clockwise = true;
};

enum class Test { Slip, Rotate, TouchTap, TouchSlide, TouchTurn };

// The model's parameters for a test; see content/README.md for their sources.
struct Params {
  double rateMedian;     // presses a second
  double rateLogSd;      // spread between people (sd of the log rate)
  double rateLow;        // the range a person's rate is kept in
  double rateHigh;       //
  double intervalCv;     // spread of one interval
  double fatigueMean;    // share of the rate lost over 10 s
  double fatigueSd;      //
  double slipMean;       // chance of a wrong key a press
  double reactionMu;     // ex-Gaussian first press after the start (s)
  double reactionSigma;  //
  double reactionTau;    //
};

const Params& ParamsOf(Test test);

// A player of the test drawn from the seed.
Player Draw(Test test, std::uint64_t seed);

// The presses of one run of `seconds` by the player (seeded, so a run replays).
std::vector<Press> Presses(Test test, const Player& player, double seconds, std::uint64_t seed);

}  // namespace keyboard_model

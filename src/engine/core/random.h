#pragma once

#include <array>
#include <cstdint>

namespace zv {

// The engine's one global random generator (xorshift128). Its whole state is four
// 32-bit words, so callers can save a stream's state and restore it later; the game
// keeps two independent streams this way.
class Random {
 public:
  using State = std::array<std::uint32_t, 4>;

  static void InitState(std::uint32_t seed);
  // A seed drawn from the clocks, different for every start (runs without a fixed seed).
  static std::uint32_t ClockSeed();
  static State GetState();
  static void SetState(const State& state);

  static std::uint32_t NextU32();
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Real in [min, max].
  static float Range(float min, float max);
  // Real in [0, 1].
  static float Value();
};

}  // namespace zv

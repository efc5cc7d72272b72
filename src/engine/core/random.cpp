#include "engine/core/random.h"

#include <chrono>

namespace zv {
namespace {
Random::State gState = {123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(std::uint32_t seed) {
  // Spread the seed over the four words (the Mersenne-Twister initialisation step),
  // so that nearby seeds give unrelated streams and the state is never all zero.
  std::uint32_t s = seed;
  for (auto& w : gState) {
    s = 1812433253u * (s ^ (s >> 30)) + 1u;
    w = s;
  }
  if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

std::uint32_t Random::ClockSeed() {
  // The wall clock's nanoseconds tell starts on different days apart, the steady clock's
  // starts within one; a 64-bit mix (splitmix64's finaliser) spreads both over the seed.
  const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                               std::chrono::nanoseconds(1));
  const auto steady = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1));
  std::uint64_t z = wall ^ (steady * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z ^ (z >> 32));
}

Random::State Random::GetState() {
  return gState;
}

void Random::SetState(const State& state) {
  gState = state;
  if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

std::uint32_t Random::NextU32() {
  std::uint32_t t = gState[0] ^ (gState[0] << 11);
  gState[0] = gState[1];
  gState[1] = gState[2];
  gState[2] = gState[3];
  gState[3] = gState[3] ^ (gState[3] >> 19) ^ t ^ (t >> 8);
  return gState[3];
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextU32() % span));
}

float Random::Value() {
  return static_cast<float>(NextU32() & 0x7fffff) / 8388607.0f;
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace zv

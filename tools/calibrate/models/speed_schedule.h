#pragma once

#include <cstdint>
#include <vector>

#include "../human.h"
#include "keyboard_speed_model.h"

namespace calibrate {

// The press times of one player of a speed test (keyboard_speed_model), its traits drawn
// through the person's own random stream, offset to the moment the player starts.
struct SpeedPlan {
  keyboard_model::Player player;
  std::vector<keyboard_model::Press> presses;
};

inline std::uint64_t DrawSeed(Human& human) {
  const auto hi = static_cast<std::uint64_t>(human.Index(0, 1 << 30));
  return (hi << 30) ^ static_cast<std::uint64_t>(human.Index(0, 1 << 30));
}

inline SpeedPlan PlanSpeed(keyboard_model::Test test, Human& human, double start, double seconds) {
  const std::uint64_t seed = DrawSeed(human);
  SpeedPlan plan{keyboard_model::Draw(test, seed), {}};
  plan.presses = keyboard_model::Presses(test, plan.player, seconds, seed);
  for (keyboard_model::Press& p : plan.presses) p.at += start;
  return plan;
}

}  // namespace calibrate

#pragma once

#include <cstdint>

#include "level_table.h"
#include "player_model.h"

namespace calibrate {

// The seeds of one simulated player: the same player index gives the same puzzles and the
// same person whichever process or shard plays it.
struct PlayerSeeds {
  std::uint32_t game;
  std::uint64_t human;
};
PlayerSeeds SeedsOf(std::uint64_t baseSeed, const CalibratedLevel& level, std::uint64_t player);

// How one run ended.
struct RunResult {
  int score = 0;
  // Game seconds the run lasted, and the lives left (0 for a level without lives).
  double seconds = 0.0;
  float lives = 0.0f;
};

// Plays one run of the level to its end with a person drawn by the factory.
RunResult PlayOnce(const CalibratedLevel& level, const ModelFactory& factory,
                   const PlayerSeeds& seeds);

}  // namespace calibrate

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

// Plays one run of the level to its end with a person drawn by the factory; the score.
int PlayOnce(const CalibratedLevel& level, const ModelFactory& factory, const PlayerSeeds& seeds);

}  // namespace calibrate

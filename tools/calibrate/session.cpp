#include "session.h"

#include <string_view>

namespace calibrate {
namespace {

// SplitMix64: spreads neighbouring inputs over the whole range.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// FNV-1a: a level key's hash that is the same on every platform.
std::uint64_t HashOf(std::string_view text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

}  // namespace

PlayerSeeds SeedsOf(std::uint64_t baseSeed, const CalibratedLevel& level, std::uint64_t player) {
  const std::uint64_t levelHash = HashOf(level.key);
  const std::uint64_t root = Mix(Mix(baseSeed) ^ Mix(levelHash) ^ Mix(player + 1));
  // The game's generator takes a positive 31-bit seed.
  return {static_cast<std::uint32_t>((root >> 33) % 2147483646u) + 1u, Mix(root)};
}

RunResult PlayOnce(const CalibratedLevel& level, const ModelFactory& factory,
                   const PlayerSeeds& seeds) {
  Human human(seeds.human);
  std::unique_ptr<PlayerModel> model = factory(human);
  Board board(level.playedLevel.empty() ? level.levelName : level.playedLevel, seeds.game);
  if (!board.ok() || !model) return {};
  const double start = board.now();
  while (!board.done() && board.now() - start < level.maxSeconds) {
    model->See(board, human);
    board.Step();
  }
  return {board.score(), board.now() - start, board.lives()};
}

}  // namespace calibrate

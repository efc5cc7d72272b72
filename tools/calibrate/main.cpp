// zorvane_calibrate: plays simulated players through the real levels, headless, and ranks
// scores against a score table. scripts/calibrate runs one process per shard and
// gathers what they print.
//
//   zorvane_calibrate list
//       key, level name and whether a model is registered, one level a line
//   zorvane_calibrate play KEY [--seed N] [--from I] [--count N]
//       plays players I .. I+N-1 of the level; prints "player score seconds lives" a line as
//       each run ends (game seconds it lasted, lives left)
//   zorvane_calibrate rank KEY --table FILE SCORE...
//       prints "score raw shown" a line: ScoreToRank's raw percentile from FILE and the
//       percentile the game shows for it

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/score_to_rank.h"
#include "engine/core/log.h"
#include "level_table.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/stored_settings.h"
#include "player_model.h"
#include "session.h"

namespace {

using namespace calibrate;

int Usage() {
  std::fprintf(stderr,
               "usage: zorvane_calibrate list\n"
               "       zorvane_calibrate play KEY [--seed N] [--from I] [--count N]\n"
               "       zorvane_calibrate rank KEY --table FILE SCORE...\n");
  return 2;
}

bool ReadNumber(std::string_view text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(std::string(text), &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// A data folder of this process's own for whatever the game writes, removed at the end.
class ScratchData {
 public:
  ScratchData()
      : dir_(std::filesystem::temp_directory_path() /
             ("zorvane-calibrate-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    zv::platform::DataPaths::SetPersistentDataPath(dir_.string());
    zv::platform::StoredSettings::Load();
  }
  ~ScratchData() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::filesystem::path dir_;
};

int List() {
  for (const CalibratedLevel& level : CalibratedLevels())
    std::printf("%s\t%s\t%s\n", level.key.c_str(), level.levelName.c_str(),
                FindModel(level.key) ? "model" : "none");
  return 0;
}

int Play(const CalibratedLevel& level, const std::vector<std::string_view>& args) {
  long long seed = 1, from = 0, count = 1;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    long long* target = args[i] == "--seed"    ? &seed
                        : args[i] == "--from"  ? &from
                        : args[i] == "--count" ? &count
                                               : nullptr;
    if (!target || !ReadNumber(args[i + 1], *target)) return Usage();
  }
  if (args.size() % 2 != 0 || from < 0 || count < 0) return Usage();
  const ModelFactory* factory = FindModel(level.key);
  if (!factory) {
    std::fprintf(stderr, "no player model for %s (%s)\n", level.key.c_str(),
                 level.levelName.c_str());
    return 1;
  }
  ScratchData scratch;
  // The result panel ranks the score as the game does.
  ScoreToRank::Init();
  int errors = 0;
  std::string firstError;
  zv::Log::SetQuiet(true);
  auto id = zv::Log::Subscribe([&](const std::string& m, const std::string&, zv::LogType type) {
    if (type == zv::LogType::Log) return;
    if (errors++ == 0) firstError = m;
  });
  for (long long p = from; p < from + count; ++p) {
    const RunResult run =
        PlayOnce(level, *factory,
                 SeedsOf(static_cast<std::uint64_t>(seed), level, static_cast<std::uint64_t>(p)));
    std::printf("%lld %d %.2f %g\n", p, run.score, run.seconds, static_cast<double>(run.lives));
    std::fflush(stdout);
  }
  zv::Log::Unsubscribe(id);
  // The game logs its own faults; a level that logged any while played is worth a look.
  if (errors > 0)
    std::fprintf(stderr, "%s: the game logged %d error(s), the first: %s\n", level.key.c_str(),
                 errors, firstError.c_str());
  return 0;
}

int Rank(const CalibratedLevel& level, const std::vector<std::string_view>& args) {
  if (args.size() < 2 || args[0] != "--table") return Usage();
  std::ifstream in{std::string(args[1]), std::ios::binary};
  if (!in) {
    std::fprintf(stderr, "cannot read the score table %s\n", std::string(args[1]).c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  zv::Log::SetQuiet(true);
  ScoreToRank::Init(text.str());
  for (std::size_t i = 2; i < args.size(); ++i) {
    long long score = 0;
    if (!ReadNumber(args[i], score)) return Usage();
    const int s = static_cast<int>(score);
    std::printf("%d %.6f %.6f\n", s, ScoreToRank::GetPercent(level.levelName, s),
                ScoreToRank::GetDisplayPercent(level.levelName, s));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "list") return List();
  if (args.size() < 2) return Usage();
  const CalibratedLevel* level = FindLevel(args[1]);
  if (!level) {
    std::fprintf(stderr, "unknown level %s\n", std::string(args[1]).c_str());
    return 2;
  }
  std::vector<std::string_view> rest(args.begin() + 2, args.end());
  if (args[0] == "play") return Play(*level, rest);
  if (args[0] == "rank") return Rank(*level, rest);
  return Usage();
}

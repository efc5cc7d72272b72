// Builds the keyboard tables of 滑动速度 and 旋转速度: simulated keyboard players
// (keyboard_speed_model) play the real level headless, frame by frame, their presses
// posted through the event system as a keyboard's are, and the scores they reach become
// the level's keyboard table in content/score_tables.txt.
//
//   zorvane_calibrate_keyboard [--players N] [--seed S] [--check] [--write FILE] [slip] [rotate]
//
// --write replaces the level's keyboard lines in FILE (the score tables); --check plays a
// sample against the tables in the content folder and prints where the 25th, 50th and 90th
// percentile players land, exiting 1 when the median player is outside 45-55 % raw.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_object.h"
#include "core/level_system.h"
#include "core/score_to_rank.h"
#include "core/useful_assets.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "keyboard_speed_model.h"
#include "levels/register_levels.h"

namespace {

using keyboard_model::Test;

struct Target {
  const char* arg;
  const char* levelName;
  Test test;
};

constexpr Target kTargets[] = {{"slip", "滑动速度", Test::Slip},
                               {"rotate", "旋转速度", Test::Rotate}};

// One player's run through the real level; its score.
int PlayOne(const LevelSystem& catalogue, const Target& target, std::uint64_t seed) {
  zv::HeadlessDriver driver;
  RegisterLevels(catalogue);
  std::shared_ptr<LevelItem> item = catalogue.GetItemPtrByName(target.levelName);
  std::shared_ptr<zv::Node> root = zv::Templates::Build(item->config.levelPrefabPath);
  auto* level = root ? root->GetComponent<LevelObject>() : nullptr;
  if (!level) return -1;
  driver.scene().root()->AddChild(std::move(root));
  level->Init(item);
  const keyboard_model::Player player = keyboard_model::Draw(target.test, seed);
  const std::vector<keyboard_model::Press> presses =
      keyboard_model::Presses(target.test, player, level->timeLimit + 1.0, seed);
  auto& events = zv::EventSystem::Instance();
  std::size_t next = 0;
  std::vector<zv::Key> toRelease;
  // Frame f shows the time f / 60 s after the start: a press lands in the first frame at or
  // after it, one press a frame (a second in the same frame waits for the next).
  for (int frame = 1; !level->done && frame < 60 * 600; ++frame) {
    for (zv::Key key : toRelease) events.PostKey(key, false);
    toRelease.clear();
    const double now = frame * zv::HeadlessDriver::kFrameDelta;
    if (next < presses.size() && presses[next].at <= now) {
      events.PostKey(presses[next].key, true);
      toRelease.push_back(presses[next].key);
      ++next;
    }
    driver.RunFrames(1);
  }
  return level->score;
}

// The scores of `count` players of the seed, played on one worker process a core.
std::vector<int> PlayMany(const LevelSystem& catalogue, const Target& target, int count,
                          std::uint64_t seed) {
  const long cores = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
  const int workers = static_cast<int>(std::min<long>(cores, std::max(1, count / 50)));
  struct Worker {
    pid_t pid;
    int fd;
  };
  std::vector<Worker> running;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(2);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      std::string out;
      for (int i = w; i < count; i += workers)
        out += std::to_string(PlayOne(catalogue, target, seed * 1000003ull + i)) + "\n";
      for (std::size_t done = 0; done < out.size();) {
        const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
        if (n <= 0) ::_exit(2);
        done += static_cast<std::size_t>(n);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    running.push_back({pid, fds[0]});
  }
  std::vector<int> scores;
  for (const Worker& worker : running) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(worker.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(worker.fd);
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
    std::istringstream lines(text);
    for (int s; lines >> s;) scores.push_back(s);
    std::fprintf(stderr, "\r%s: %zu/%d", target.levelName, scores.size(), count);
  }
  std::fprintf(stderr, "\n");
  return scores;
}

// The level's keyboard table lines, one per score from the lowest reached to the highest.
std::string TableLines(const std::string& name, const std::vector<int>& scores) {
  std::map<int, int> counts;
  for (int s : scores) ++counts[s];
  std::string out;
  if (counts.empty()) return out;
  for (int s = counts.begin()->first; s <= counts.rbegin()->first; ++s)
    out += name + "得分/" + std::to_string(s) + "\t" + std::to_string(counts[s]) + "\n";
  return out;
}

// The file with the table's old lines taken out and the new ones after the level's own.
bool WriteTable(const std::string& path, const std::string& levelName, const std::string& name,
                const std::string& lines) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<std::string> kept;
  std::size_t after = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + "得分/", 0) == 0) continue;
    kept.push_back(line);
    if (line.rfind(levelName + "得分/", 0) == 0) after = kept.size();
  }
  if (after == 0) after = kept.size();
  std::string text;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    text += kept[i] + "\n";
    if (i + 1 == after) text += lines;
  }
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Where the 25th, 50th and 90th percentile players land on the table; false when the
// median player is outside 45-55 % raw.
bool Check(const std::string& name, std::vector<int> scores) {
  std::sort(scores.begin(), scores.end());
  bool ok = true;
  for (int place : {25, 50, 90}) {
    const int score = scores[scores.size() * static_cast<std::size_t>(place) / 100];
    const float raw = ScoreToRank::GetPercent(name, score);
    const float shown = ScoreToRank::ShapePercent(raw);
    std::printf("%s  P%d  score %d  raw %.1f %%  shown %d %%\n", name.c_str(), place, score,
                raw * 100.0f, ScoreToRank::WholePercent(shown));
    if (place == 50 && (raw < 0.45f || raw > 0.55f)) ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int players = 2000;
  std::uint64_t seed = 20270102;
  bool check = false;
  std::string write;
  std::vector<const Target*> chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--players" && i + 1 < argc) {
      players = std::max(10, std::atoi(argv[++i]));
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--write" && i + 1 < argc) {
      write = argv[++i];
    } else {
      const Target* found = nullptr;
      for (const Target& t : kTargets)
        if (arg == t.arg) found = &t;
      if (!found) {
        std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
        return 2;
      }
      chosen.push_back(found);
    }
  }
  if (chosen.empty())
    for (const Target& t : kTargets) chosen.push_back(&t);
  zv::Log::SetQuiet(true);
  LevelSystem catalogue;
  const UsefulAssets assets = UsefulAssets::LoadAuthored();
  catalogue.Init(assets.levelData ? assets.levelData->text : "[]");
  if (check) ScoreToRank::Init();
  bool ok = true;
  for (const Target* target : chosen) {
    const std::string name =
        std::string(target->levelName) + std::string(ScoreToRank::kKeyboardSuffix);
    const std::vector<int> scores = PlayMany(catalogue, *target, players, seed);
    if (scores.size() != static_cast<std::size_t>(players) ||
        std::count(scores.begin(), scores.end(), -1) > 0) {
      std::fprintf(stderr, "%s: the level could not be played\n", target->levelName);
      return 2;
    }
    if (!write.empty() && !WriteTable(write, target->levelName, name, TableLines(name, scores))) {
      std::fprintf(stderr, "cannot write %s\n", write.c_str());
      return 2;
    }
    if (check) ok = Check(name, scores) && ok;
  }
  return ok ? 0 : 1;
}

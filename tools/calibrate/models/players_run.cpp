// Builds score tables from simulated players who play the real level headless, frame by
// frame, their presses posted through the event system as the game receives them: the
// keyboard tables of 滑动速度 and 旋转速度 (keyboard_speed_model) and the tables of
// 时间精准 and 节奏精准 (timing_model, pressed at sub-frame times as the game stamps
// real presses).
//
//   zorvane_calibrate_players [--players N] [--seed S] [--check] [--write FILE] [TEST...]
//
// TEST is slip or rotate (their keyboard tables), click, slip-touch, rotate-touch, time or
// rhythm; all when none is given.
// --write replaces the test's lines in FILE (the score tables); --check plays a sample
// against the tables in the content folder and prints where the 25th, 50th and 90th
// percentile players land, exiting 1 when the median player is outside 45-55 % raw (see
// Check for scores many players share).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/level_object.h"
#include "core/level_system.h"
#include "core/score_to_rank.h"
#include "core/useful_assets.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/render/display.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "keyboard_speed_model.h"
#include "levels/click_speed/level_object_click_speed.h"
#include "levels/register_levels.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "levels/rotate_speed/level_object_rotate_speed.h"
#include "levels/slip_speed/level_object_slip_speed.h"
#include "levels/time/level_object_time.h"
#include "timing_model.h"

namespace {

constexpr double kFrame = zv::HeadlessDriver::kFrameDelta;
// No run of these tests lasts a minute.
constexpr int kMostFrames = 60 * 60;

// Presses for one simulated player and plays them; returns false when the level could not
// be driven as the model expects.
using Play = bool (*)(LevelObject& level, zv::HeadlessDriver& driver, std::uint64_t seed);

// Keyboard presses of a speed test, one a frame at most: a press lands in the first frame
// at or after its time (speed tests count presses, not their moments).
bool PlayKeys(keyboard_model::Test test, LevelObject& level, zv::HeadlessDriver& driver,
              std::uint64_t seed) {
  const keyboard_model::Player player = keyboard_model::Draw(test, seed);
  const std::vector<keyboard_model::Press> presses =
      keyboard_model::Presses(test, player, level.timeLimit + 1.0, seed);
  auto& events = zv::EventSystem::Instance();
  std::size_t next = 0;
  std::vector<zv::Key> toRelease;
  for (int frame = 1; !level.done && frame < kMostFrames; ++frame) {
    for (zv::Key key : toRelease) events.PostKey(key, false);
    toRelease.clear();
    if (next < presses.size() && presses[next].at <= frame * kFrame) {
      events.PostKey(presses[next].key, true);
      toRelease.push_back(presses[next].key);
      ++next;
    }
    driver.RunFrames(1);
  }
  return level.done;
}

bool PlaySlip(LevelObject& level, zv::HeadlessDriver& driver, std::uint64_t seed) {
  return PlayKeys(keyboard_model::Test::Slip, level, driver, seed);
}

bool PlayRotate(LevelObject& level, zv::HeadlessDriver& driver, std::uint64_t seed) {
  return PlayKeys(keyboard_model::Test::Rotate, level, driver, seed);
}

// The touch actions of a speed test (keyboard_model's touch players) on the time line of
// the run, the finger placed by `act` for the action due this frame (its index), else by
// `rest` (the frames in between, with the index of the next one).
template <typename Act>
bool PlayTouch(keyboard_model::Test test, LevelObject& level, zv::HeadlessDriver& driver,
               std::uint64_t seed, Act act) {
  const keyboard_model::Player player = keyboard_model::Draw(test, seed);
  const std::vector<keyboard_model::Press> actions =
      keyboard_model::Presses(test, player, level.timeLimit + 1.0, seed);
  std::size_t next = 0;
  for (int frame = 1; !level.done && frame < kMostFrames; ++frame) {
    const double now = frame * kFrame;
    const bool due = next < actions.size() && actions[next].at <= now;
    act(due, next, now, actions);
    if (due) ++next;
    driver.RunFrames(1);
  }
  return level.done;
}

// Taps on the ball: down in one frame, up in the next.
bool PlayTouchTap(LevelObject& base, zv::HeadlessDriver& driver, std::uint64_t seed) {
  auto& level = static_cast<LevelObject_ClickSpeed&>(base);
  auto& events = zv::EventSystem::Instance();
  bool down = false;
  zv::Vec2 at;
  return PlayTouch(keyboard_model::Test::TouchTap, level, driver, seed,
                   [&](bool due, std::size_t, double, const auto&) {
                     if (down) events.PostPointerUp(0, at);
                     down = false;
                     if (!due || !level.ball) return;
                     at = zv::UiRaycaster::ScreenCenter(*level.ball->node());
                     events.PostPointerDown(0, at);
                     down = true;
                   });
}

// Slides down the lit pad, alternately left and right, one finger each: down, three frames
// of movement, up.
bool PlayTouchSlide(LevelObject& base, zv::HeadlessDriver& driver, std::uint64_t seed) {
  auto& level = static_cast<LevelObject_SlipSpeed&>(base);
  auto& events = zv::EventSystem::Instance();
  struct Finger {
    int frames = -1;  // frames into its slide; -1 resting
    zv::Vec2 at;
  };
  Finger fingers[2];
  constexpr float kStep = 60.0f;
  return PlayTouch(keyboard_model::Test::TouchSlide, level, driver, seed,
                   [&](bool due, std::size_t index, double, const auto&) {
                     for (int id = 0; id < 2; ++id) {
                       Finger& f = fingers[id];
                       if (f.frames < 0) continue;
                       if (++f.frames <= 3) {
                         f.at.y -= kStep;
                         events.PostPointerMove(id + 1, f.at);
                       } else {
                         events.PostPointerUp(id + 1, f.at);
                         f.frames = -1;
                       }
                     }
                     if (!due) return;
                     const int id = static_cast<int>(index % 2);
                     zv::Node* marker = id == 0 ? level.left.get() : level.right.get();
                     // A finger still sliding starts its next slide when it is free.
                     if (!marker || fingers[id].frames >= 0) return;
                     fingers[id].at = zv::UiRaycaster::ScreenCenter(*marker->parent()) +
                                      zv::Vec2{0.0f, 2.0f * kStep};
                     fingers[id].frames = 0;
                     events.PostPointerDown(id + 1, fingers[id].at);
                   });
}

// A finger circling the dial, clockwise or not, at the quarter times of the model.
bool PlayTouchTurn(LevelObject& base, zv::HeadlessDriver& driver, std::uint64_t seed) {
  auto& level = static_cast<LevelObject_RotateSpeed&>(base);
  auto& events = zv::EventSystem::Instance();
  const bool clockwise = keyboard_model::Draw(keyboard_model::Test::TouchTurn, seed).clockwise;
  constexpr float kRadius = 150.0f;
  bool down = false;
  return PlayTouch(keyboard_model::Test::TouchTurn, level, driver, seed,
                   [&](bool due, std::size_t index, double now, const auto& quarters) {
                     if (!level.rotateObject) return;
                     // The angle round from the top, in quarters, between the last quarter
                     // reached and the next one.
                     std::size_t reached = due ? index + 1 : index;
                     double quarter = static_cast<double>(reached);
                     if (reached > 0 && reached < quarters.size()) {
                       const double from = quarters[reached - 1].at;
                       const double to = quarters[reached].at;
                       quarter += std::clamp((now - from) / (to - from), 0.0, 1.0) - 1.0;
                       quarter = std::max(quarter, static_cast<double>(reached) - 1.0);
                     }
                     if (reached == 0) return;
                     const double a = quarter * 1.5707963267948966 * (clockwise ? 1.0 : -1.0);
                     const zv::Vec2 centre = zv::UiRaycaster::ScreenCenter(*level.rotateObject);
                     const zv::Vec2 at =
                         centre + zv::Vec2{kRadius * static_cast<float>(std::sin(a)),
                                           kRadius * static_cast<float>(std::cos(a))};
                     if (!down) {
                       events.PostPointerDown(1, at);
                       down = true;
                     } else {
                       events.PostPointerMove(1, at);
                     }
                   });
}

// Space at the stop time, pre-aged so the game takes it at that moment within the frame.
void PressAt(double at, double frameEnd) {
  const double age = std::clamp(frameEnd - at, 0.0, kFrame);
  zv::EventSystem::Instance().PostKey(zv::Key::Space, true, age);
  zv::EventSystem::Instance().PostKey(zv::Key::Space, false, age);
}

bool PlayTime(LevelObject& base, zv::HeadlessDriver& driver, std::uint64_t seed) {
  auto& level = static_cast<LevelObject_Time&>(base);
  const double stop = std::max(kFrame, level.targetTime + timing_model::StopError(seed));
  bool pressed = false;
  for (int frame = 0; !level.done && frame < kMostFrames; ++frame) {
    // The timer reads up to the last frame; this frame ends one frame later.
    const double frameEnd = static_cast<double>(level.timer) + kFrame;
    const bool now = !pressed && stop <= frameEnd;
    if (now) PressAt(stop, frameEnd);
    driver.RunFrames(1);
    if (now) {
      pressed = true;
      // The event path must carry the press to its moment, or the table would be drawn on
      // frame-quantised stops again.
      if (!level.isClick || std::fabs(level.timer - stop) > 1e-4) return false;
    }
  }
  return level.done;
}

bool PlayRhythm(LevelObject& base, zv::HeadlessDriver& driver, std::uint64_t seed) {
  auto& level = static_cast<LevelObject_Rhythm&>(base);
  RhythmGameSceneController* beats = level.sceneController.get();
  if (!beats) return false;
  const timing_model::Tapper tapper = timing_model::DrawTapper(seed);
  const std::vector<double> offsets = timing_model::TapOffsets(tapper, beats->biteCount, seed);
  // The taps are planned on the first beat: the player follows the beat from there on.
  std::vector<double> taps;
  beats->OnBeat.Add([&](int index, double at) {
    if (index != 1) return;
    for (int k = 2; k < beats->biteCount; ++k) {
      const double offset = offsets[static_cast<std::size_t>(k)];
      if (!std::isnan(offset)) taps.push_back(at + (k - 1) * beats->biteTime + offset);
    }
  });
  std::size_t next = 0;
  for (int frame = 0; !level.done && frame < kMostFrames; ++frame) {
    const double frameEnd = zv::Engine::Instance().time().time + kFrame;
    if (next < taps.size() && taps[next] <= frameEnd) PressAt(taps[next++], frameEnd);
    driver.RunFrames(1);
  }
  return level.done;
}

struct Target {
  const char* arg;
  const char* levelName;
  // Empty for the level's own table; else the table's suffix (a keyboard table).
  std::string_view suffix;
  Play play;
};

const Target kTargets[] = {
    {"slip", "滑动速度", ScoreToRank::kKeyboardSuffix, &PlaySlip},
    {"rotate", "旋转速度", ScoreToRank::kKeyboardSuffix, &PlayRotate},
    {"click", "点击速度", "", &PlayTouchTap},
    {"slip-touch", "滑动速度", "", &PlayTouchSlide},
    {"rotate-touch", "旋转速度", "", &PlayTouchTurn},
    {"time", "时间精准", "", &PlayTime},
    {"rhythm", "节奏精准", "", &PlayRhythm},
};

// One player's run through the real level; its score, or -1 when it could not be played.
int PlayOne(const LevelSystem& catalogue, const Target& target, std::uint64_t seed) {
  zv::HeadlessDriver driver;
  RegisterLevels(catalogue);
  std::shared_ptr<LevelItem> item = catalogue.GetItemPtrByName(target.levelName);
  std::shared_ptr<zv::Node> root =
      item ? zv::Templates::Build(item->config.levelPrefabPath) : nullptr;
  auto* level = root ? root->GetComponent<LevelObject>() : nullptr;
  if (!level) return -1;
  // Touch goes through the raycaster: a display at the portrait window size and a canvas.
  if (!zv::Display::Instance().isOpen()) {
    zv::DisplayOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    if (!zv::Display::Instance().Open(options)) return -1;
  }
  zv::Node* canvas = driver.scene().root()->CreateRectChild("Canvas");
  canvas->AddComponent<zv::Canvas>();
  canvas->AddChild(std::move(root));
  level->Init(item);
  if (!target.play(*level, driver, seed)) return -1;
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

// The file with the table's old lines replaced by the new ones, where the old ones stood,
// else after the level's own table, else at the end.
bool WriteTable(const std::string& path, const std::string& levelName, const std::string& name,
                const std::string& lines) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<std::string> kept;
  std::optional<std::size_t> at;
  std::size_t afterLevel = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + "得分/", 0) == 0) {
      if (!at) at = kept.size();
      continue;
    }
    kept.push_back(line);
    if (line.rfind(levelName + "得分/", 0) == 0) afterLevel = kept.size();
  }
  const std::size_t insert = at ? *at : (afterLevel > 0 ? afterLevel : kept.size());
  std::string text;
  for (std::size_t i = 0; i <= kept.size(); ++i) {
    if (i == insert) text += lines;
    if (i < kept.size()) text += kept[i] + "\n";
  }
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The share of the table's people below a score and the share up to and with it: the band
// of percentiles the players of that score stand in.
std::pair<double, double> BandOf(const std::string& name, int score) {
  const std::map<int, int>* table = ScoreToRank::TableOf(name);
  if (!table) return {0.5, 0.5};
  double below = 0.0;
  double with = 0.0;
  double total = 0.0;
  for (auto [s, n] : *table) {
    total += n;
    if (s < score) below += n;
    if (s <= score) with += n;
  }
  return total > 0.0 ? std::pair{below / total, with / total} : std::pair{0.5, 0.5};
}

// Where the 25th, 50th and 90th percentile players land on the table. False when the
// median player is outside 45-55 % raw, unless its score is one that many players share
// and their band of percentiles reaches into 45-55 %: a coarse score (two points a burst,
// a whole turn) can put the median player's midpoint outside while the table agrees.
bool Check(const std::string& name, std::vector<int> scores) {
  std::sort(scores.begin(), scores.end());
  bool ok = true;
  for (int place : {25, 50, 90}) {
    const int score = scores[scores.size() * static_cast<std::size_t>(place) / 100];
    const float raw = ScoreToRank::GetPercent(name, score);
    const float shown = ScoreToRank::ShapePercent(raw);
    const auto [from, to] = BandOf(name, score);
    std::printf("%s  P%d  score %d  raw %.1f %% (its score %.0f-%.0f %%)  shown %d %%\n",
                name.c_str(), place, score, raw * 100.0f, from * 100.0, to * 100.0,
                ScoreToRank::WholePercent(shown));
    if (place == 50 && (raw < 0.45f || raw > 0.55f) && (to < 0.45 || from > 0.55)) ok = false;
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
    const std::string name = std::string(target->levelName) + std::string(target->suffix);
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

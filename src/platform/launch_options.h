#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::platform {

// How the simulated advertising SDK answers: fills at once, fills after a delay, has
// nothing to show, or fails the request.
enum class AdsMode { Ready, Slow, None, Fail };

std::string_view AdsModeName(AdsMode mode);

// The command line of the game, readable by every layer once main has parsed it.
struct LaunchOptions {
  bool headless = false;
  bool mute = false;
  bool fullscreen = false;
  bool stats = false;    // the frame-time overlay is shown from the start
  bool verbose = false;  // the terminal shows the whole log, not only errors
  AdsMode adsMode = AdsMode::Ready;
  bool adsGiven = false;  // --ads was on the command line: the simulated SDK is wanted
  std::string channel;
  std::string dataDir;     // empty: the user's data folder
  std::string scriptPath;  // empty: no automation script
  std::string sceneName;   // empty: the default scene
  // Where the online documents come from: "off", "bundled" or an http(s) URL. A program
  // that reads no command line (tests, tools) has none; the command line starts from the
  // documents that ship with the game.
  std::string onlineRoot = "off";
  std::optional<std::uint32_t> seed;
  int windowWidth = 540;
  int windowHeight = 960;

  // The options of this run (defaults until main sets them).
  static const LaunchOptions& Current();
  static void SetCurrent(LaunchOptions options);
  // The run's one seed: --seed's, or one drawn from the clock at the first call and kept
  // for the rest of the run, so every stream seeded from it is replayed by --seed.
  static std::uint32_t RunSeed();
};

// The result of reading a command line: options, or a request for help, or an error
// text naming the bad argument.
struct LaunchParseResult {
  LaunchOptions options;
  bool showHelp = false;
  std::string error;
  bool ok() const { return error.empty(); }
};

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args);
// The --help text.
std::string LaunchUsage(std::string_view program);

}  // namespace zv::platform

#pragma once

#include <string_view>

namespace zv::platform {

// What the game knows about itself and the platform it runs on.
class Application {
 public:
  // The package identifier other apps and stores know this game by.
  static constexpr std::string_view kPackageIdentifier = "com.zorvane.game";

  // "major.minor.patch" of this build.
  static std::string_view Version();
  static std::string_view PackageIdentifier() { return kPackageIdentifier; }
  // False on desktop builds: phone-only features (share sheet, Java side) stand down.
  static bool IsMobilePlatform();

  // Frames per second the main loop aims at (kept in the engine's clocks).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace zv::platform

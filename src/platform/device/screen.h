#pragma once

namespace zv::platform {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // Hz; 0 when unknown
};

// The screen the game is shown on. With a window these come from SDL; headless (or
// before the window opens) the screen is the design size of the interface, 1080 × 1920,
// or what SetResolution last asked for.
class Screen {
 public:
  static constexpr int kDesignWidth = 1080;
  static constexpr int kDesignHeight = 1920;

  // Size of the game's drawing area in pixels.
  static int Width();
  static int Height();
  // The display mode of the monitor the window is on (headless: the screen size, 60 Hz).
  static Resolution CurrentResolution();
  static bool IsFullscreen();
  // Resizes the window (or the headless screen) and switches full screen on or off.
  static void SetResolution(int width, int height, bool fullscreen);
};

}  // namespace zv::platform

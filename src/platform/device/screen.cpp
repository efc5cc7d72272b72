/*
 * Answers from SDL and the display while a real window is open, otherwise from one process-wide
 * record that starts at the design size. Window() makes that choice on every call, so the two sets
 * of values stay apart. The headless record has no lock.
 */
#include "platform/device/screen.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/display.h"

namespace zv::platform {
namespace {

struct HeadlessScreen {
  int width = Screen::kDesignWidth;
  int height = Screen::kDesignHeight;
  bool fullscreen = false;
};

HeadlessScreen& Headless() {
  static HeadlessScreen screen;
  return screen;
}

// The real window, when there is one.
SDL_Window* Window() {
  Display& d = Display::Instance();
  return d.isOpen() && !d.isHeadless() ? d.window() : nullptr;
}

}  // namespace

int Screen::Width() {
  return Window() != nullptr ? Display::Instance().pixelWidth() : Headless().width;
}

int Screen::Height() {
  return Window() != nullptr ? Display::Instance().pixelHeight() : Headless().height;
}

Resolution Screen::CurrentResolution() {
  if (SDL_Window* w = Window()) {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(w);
    // A negative index means SDL failed, so it is tested before being used to ask for the mode.
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0)
      return {mode.w, mode.h, mode.refresh_rate};
    Log::Errorf("Cannot read the display mode: {}", SDL_GetError());
    return {Width(), Height(), 0};
  }
  return {Headless().width, Headless().height, 60};
}

bool Screen::IsFullscreen() {
  // SDL's borderless desktop mode includes this bit, so it counts as full screen too.
  if (SDL_Window* w = Window()) return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
  return Headless().fullscreen;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
  if (width <= 0 || height <= 0) {
    Log::Errorf("Screen resolution {}x{} refused", width, height);
    return;
  }
  if (Window() != nullptr) {
    Display::Instance().SetFullscreen(fullscreen);
    // Runs after full screen is left; when full screen is entered, the requested width and height
    // go unused.
    if (!fullscreen) Display::Instance().Resize(width, height);
    return;
  }
  Headless() = {width, height, fullscreen};
}

}  // namespace zv::platform

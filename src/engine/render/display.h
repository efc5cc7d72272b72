#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/pixels.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;

namespace zv {

struct DisplayOptions {
  int width = 540;  // window points (headless: pixels)
  int height = 960;
  bool headless = false;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Zorvane";
};

// The output the game draws to: a resizable, high-DPI aware portrait window with SDL's
// accelerated renderer where there is a GPU and with our CPU drawing into the window's
// pixels where there is none, or, headless, an offscreen surface drawn the same CPU way,
// so a capture is what a window would show.
// Nothing is drawn until Render is called: the app calls it when it presents or captures.
class Display {
 public:
  static Display& Instance();

  // Opens the window or the headless target. Fails (logged, see lastError) when SDL cannot
  // or when no font with Chinese glyphs is installed.
  bool Open(const DisplayOptions& options);
  void Close();
  bool isOpen() const { return renderer_ != nullptr; }
  bool isHeadless() const { return headless_; }
  const std::string& lastError() const { return lastError_; }

  // Size of the drawing output in pixels (a high-DPI window has more pixels than points).
  int pixelWidth() const;
  int pixelHeight() const;
  // Size of the window in the points SDL reports mouse positions in.
  Vec2 windowSize() const;
  Vec2 pixelsPerPoint() const;
  // Resizes the window (points) or the headless target (pixels).
  void Resize(int width, int height);
  void SetFullscreen(bool on);
  // Full screen on the window's desktop; a headless target never is.
  bool isFullscreen() const;
  void ToggleFullscreen() { SetFullscreen(!isFullscreen()); }

  // Draws the frame: the world through the main camera, the canvases, then the overlays.
  // A frame that looks the same as the last one drawn is not drawn again.
  void Render();
  // Shows the drawn frame in the window; nothing when no new frame was drawn.
  void Present();
  // The next frame is drawn and shown even if unchanged (the window lost its contents).
  void Invalidate();
  // Drawn on top of everything, in output pixels, every frame.
  void AddOverlay(std::function<void(Renderer&)> draw) { overlays_.push_back(std::move(draw)); }
  // Draws the current frame and saves it as a PNG file.
  bool Capture(const std::string& pngPath);
  // Draws the current frame and reads it back.
  bool ReadPixels(Pixels& out);
  // Frames drawn (unchanged frames that were skipped do not count).
  std::uint64_t renderedFrames() const { return renderedFrames_; }

  // Window points to design units of the main canvas (1080 wide, y up) and back.
  Vec2 WindowToDesign(Vec2 windowPoint) const;
  Vec2 DesignToWindow(Vec2 designPoint) const;

  // Colour behind everything when no camera clears the world.
  void SetClearColor(Color c) { clearColor_ = c; }
  Renderer* renderer() const { return renderer_.get(); }
  SDL_Window* window() const { return window_; }

 private:
  Display() = default;
  bool CreateHeadlessTarget(int width, int height);
  // True when the renderer draws on the CPU anyway (a software GL, SDL's software one).
  static bool DrawsOnTheCpu(SDL_Renderer* sdl);
  // Draws straight into the window's own pixels; false when the window offers none.
  bool OpenWindowSurface();
  bool WindowSurfaceChanged() const;
  bool Fail(const std::string& message);

  std::unique_ptr<Renderer> renderer_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* windowSurface_ = nullptr;  // owned by the window
  bool headless_ = false;
  bool startedVideo_ = false;
  std::string lastError_;
  Color clearColor_ = Color::Black();
  std::uint64_t renderedFrames_ = 0;
  bool presentPending_ = false;
  PixelRect presentArea_;  // what the frames drawn since the last present changed
  bool surfaceLost_ = false;
  // Frames in a row kept back for pictures still being decoded; after the limit the next
  // frame waits for them.
  static constexpr int kMaxHeldFrames = 12;
  int heldFrames_ = 0;
  std::vector<std::function<void(Renderer&)>> overlays_;
};

}  // namespace zv

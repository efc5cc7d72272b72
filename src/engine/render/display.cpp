/*
 * Opens, feeds and closes the one output the game draws to. Open settles on an offscreen surface,
 * an accelerated SDL renderer or CPU drawing into the window's own pixels, with SDL's software
 * renderer as the last resort. Success leaves renderer_ set, and the drawing and reading methods
 * test that pointer first. Render draws a frame and merges the area it changed into presentArea_;
 * Present later sends the result to the window and clears presentPending_. The point conversions
 * ask the front root canvas and do the arithmetic themselves when there is none.
 */
#include "engine/render/display.h"

#include <SDL.h>

#include <algorithm>

#include "engine/assets/decode_worker.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/world/camera.h"
#include "engine/world/world_renderer.h"

namespace zv {

Display& Display::Instance() {
  static Display display;
  return display;
}

// Callers build the message, SDL_GetError included, before this runs, so the SDL calls in Close
// cannot overwrite the reason. Close leaves lastError_ alone.
bool Display::Fail(const std::string& message) {
  lastError_ = message;
  Log::Error(message);
  Close();
  return false;
}

// The old renderer goes before the surface it draws into. If no new surface can be made, surface_
// is null by then, so a later Close does not free the old one again.
bool Display::CreateHeadlessTarget(int width, int height) {
  renderer_.reset();
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return false;
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl) return false;
  renderer_ = std::make_unique<Renderer>(sdl, surface_);
  return true;
}

// A doubtful answer counts as accelerated: missing renderer info, a renderer that is neither SDL's
// software one nor GL, or a GL that does not name itself gives false.
bool Display::DrawsOnTheCpu(SDL_Renderer* sdl) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl, &info) != 0 || !info.name) return false;
  std::string name = info.name;
  if (name == "software") return true;
  // A prefix test, so "opengles2" goes on to the GL question just as "opengl" does.
  if (name.rfind("opengl", 0) != 0) return false;
  // The GL renderer's context is current: ask GL who draws.
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* who = getString ? getString(kGlRenderer) : nullptr;
  if (!who) return false;
  std::string renderer = reinterpret_cast<const char*>(who);
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

// Used by Open, and by Render after a resize. When a reopening fails, renderer_ stays empty while
// windowSurface_ keeps its old value, and that pair is what brings Render back here on the next
// frame.
bool Display::OpenWindowSurface() {
  renderer_.reset();
  // SDL would otherwise back the window's pixels with a GL texture: the software GL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  // The CPU drawing writes ARGB8888 pixels; XRGB8888 shares the layout.
  Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) return false;
  windowSurface_ = surface;
  renderer_ = std::make_unique<Renderer>(sdl, surface);
  return true;
}

bool Display::WindowSurfaceChanged() const {
  SDL_Surface* now = SDL_GetWindowSurface(window_);
  // The size is compared too because a new surface can land at the old one's address. Render calls
  // this only with windowSurface_ set, so a null surface already differs and now->w is not
  // reached. An empty renderer_ counts as a change, so a failed reopening is tried again.
  return now != windowSurface_ || !renderer_ || now->w != renderer_->width() ||
         now->h != renderer_->height();
}

bool Display::Open(const DisplayOptions& options) {
  Close();
  lastError_.clear();
  std::string fontError;
  // Asked before any window or surface is made, so a missing font ends Open with nothing to undo.
  if (!Fonts::Available(&fontError)) return Fail(fontError);
  headless_ = options.headless;
  int w = std::max(options.width, 1), h = std::max(options.height, 1);
  if (headless_) {
    if (!CreateHeadlessTarget(w, h))
      return Fail(std::string("Display: cannot create the offscreen target: ") + SDL_GetError());
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail(std::string("Display: cannot start video: ") + SDL_GetError());
      // Close stops video only when it was started here; a subsystem that was already running is
      // left to whoever started it.
      startedVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return Fail(std::string("Display: cannot open a window: ") + SDL_GetError());
    SDL_Renderer* sdl = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!sdl || DrawsOnTheCpu(sdl)) {
      // Without a GPU our own CPU drawing into the window's pixels is cheaper than a
      // software GL, and it sends the window only the part of a frame that changed.
      if (sdl) SDL_DestroyRenderer(sdl);
      sdl = nullptr;
      if (OpenWindowSurface()) {
        Log::Info("Display: no GPU, drawing on the CPU");
      } else {
        Log::Infof("Display: no accelerated renderer ({}), drawing in software", SDL_GetError());
        sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
    }
    // When the window's surface was taken, renderer_ is already set and sdl is null, which is no
    // failure. Only the other paths still need a Renderer around sdl.
    if (!renderer_) {
      if (!sdl) return Fail(std::string("Display: cannot create a renderer: ") + SDL_GetError());
      renderer_ = std::make_unique<Renderer>(sdl);
    }
  }
  Canvas::RefreshAll();
  return true;
}

// The renderer goes first, then the window or surface it drew into, and video last. windowSurface_
// is only forgotten, as it goes with the window. Handles are reset, so a second call finds nothing
// to free; overlays and the frame count stay.
void Display::Close() {
  renderer_.reset();
  windowSurface_ = nullptr;
  surfaceLost_ = false;
  presentPending_ = false;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  startedVideo_ = false;
}

int Display::pixelWidth() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
  return w;
}

int Display::pixelHeight() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
  return h;
}

Vec2 Display::windowSize() const {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  return {static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
}

// A window 540 points wide with 1080 output pixels gives 2. A headless target has no points apart
// from its pixels, and a window without size would divide by zero, so both give 1.
Vec2 Display::pixelsPerPoint() const {
  Vec2 points = windowSize();
  if (!window_ || points.x <= 0 || points.y <= 0) return {1.0f, 1.0f};
  return {pixelWidth() / points.x, pixelHeight() / points.y};
}

// A window is only asked to change, and CPU drawing picks up its new surface in the next Render.
// The headless target is replaced at once; a failure there closes the display through Fail.
void Display::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (window_) {
    SDL_SetWindowSize(window_, width, height);
  } else if (headless_ && !CreateHeadlessTarget(width, height)) {
    Fail(std::string("Display: cannot resize the offscreen target: ") + SDL_GetError());
    return;
  }
  Canvas::RefreshAll();
}

void Display::SetFullscreen(bool on) {
  if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Errorf("Display: cannot switch full screen: {}", SDL_GetError());
  Canvas::RefreshAll();
  // The window's old frame no longer fits it.
  Invalidate();
}

bool Display::isFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this sees the mode
  // SetFullscreen asks for.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Display::Render() {
  // A resized window has a new surface: draw into that (its textures are made again).
  // Should SDL refuse it, the next frames try again.
  if (windowSurface_ && WindowSurfaceChanged()) {
    if (!OpenWindowSurface()) {
      if (!surfaceLost_) Log::Errorf("Display: cannot draw into the window: {}", SDL_GetError());
      surfaceLost_ = true;
      return;
    }
    surfaceLost_ = false;
  }
  if (!renderer_) return;
  Canvas::RefreshAll();
  Camera* camera = Camera::main();
  // A window keeps its last frame while the decode worker still reads a picture the new
  // one shows (a screen just built), rather than the frame waiting for it; a headless
  // target, which draws for captures, waits. A picture that takes long is waited for too.
  const bool hold = window_ && heldFrames_ < kMaxHeldFrames;
  const std::uint64_t notReady = Sprite::notReady();
  Sprite::WaitForPixels(!hold);
  renderer_->BeginFrame(camera ? camera->backgroundColor() : clearColor_);
  if (camera) WorldRenderer::DrawAll(*renderer_, *camera);
  for (Canvas* c : Canvas::RootCanvases()) c->Draw(*renderer_);
  for (auto& overlay : overlays_) overlay(*renderer_);
  // Waiting is switched back on before the frame is judged, so both ways out of here leave it on.
  Sprite::WaitForPixels(true);
  // A discarded frame leaves presentPending_ and presentArea_ as they were. Twelve in a row bring
  // heldFrames_ to its limit, hold turns false, and the thirteenth waits for its pictures.
  if (Sprite::notReady() != notReady) {
    renderer_->DiscardFrame();
    ++heldFrames_;
    return;
  }
  heldFrames_ = 0;
  if (renderer_->EndFrame()) {
    ++renderedFrames_;
    DecodeWorker::FirstFrameDrawn();
    // Frames drawn since the last present (a capture draws one too) all go to the window.
    const PixelRect& a = renderer_->changedArea();
    if (!presentPending_) {
      presentArea_ = a;
    } else {
      // The smallest rectangle around both areas: {10, 10, 20, 20} pending and {25, 5, 10, 10} new
      // give corners (10, 5) and (35, 30), so {10, 5, 25, 25}.
      int x0 = std::min(presentArea_.x, a.x), y0 = std::min(presentArea_.y, a.y);
      int x1 = std::max(presentArea_.x + presentArea_.w, a.x + a.w);
      int y1 = std::max(presentArea_.y + presentArea_.h, a.y + a.h);
      presentArea_ = {x0, y0, x1 - x0, y1 - y0};
    }
    presentPending_ = true;
  }
}

void Display::Present() {
  if (!renderer_ || !presentPending_) return;
  presentPending_ = false;
  if (windowSurface_) {
    SDL_Rect rect{presentArea_.x, presentArea_.y, presentArea_.w, presentArea_.h};
    if (rect.w > 0 && rect.h > 0) SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    return;
  }
  // SDL's renderer presents the whole frame; presentArea_ only limits the update of a window
  // surface.
  SDL_RenderPresent(renderer_->sdl());
}

void Display::Invalidate() {
  if (renderer_) renderer_->Invalidate();
}

bool Display::ReadPixels(Pixels& out) {
  if (!renderer_) {
    Log::Error("Display: nothing to read, no display is open");
    out = {};
    return false;
  }
  // What is read back shows every picture, however long its decoding takes.
  heldFrames_ = kMaxHeldFrames;
  // An unchanged frame is not drawn again, so the pixels read are then those of the last one
  // drawn. A newly drawn frame stays pending for the next Present.
  Render();
  return renderer_->ReadPixels(out);
}

bool Display::Capture(const std::string& pngPath) {
  Pixels px;
  return ReadPixels(px) && WritePng(px, pngPath);
}

// Without a canvas, the scale is output width over reference width, and y is flipped. For a 540 by
// 960 output at one pixel per point and a reference width of 1080, s is 0.5, and (270, 240)
// becomes (540, 1440).
Vec2 Display::WindowToDesign(Vec2 windowPoint) const {
  auto canvases = Canvas::RootCanvases();
  if (!canvases.empty()) return canvases.front()->WindowToCanvas(windowPoint);
  Vec2 px = windowPoint.Scale(pixelsPerPoint());
  Vec2 out = Canvas::OutputPixels();
  float s = out.x / Canvas::kReferenceWidth;
  return {px.x / s, (out.y - px.y) / s};
}

// The inverse of WindowToDesign, so the two must change together: with the same sizes, (540, 1440)
// gives x = 540 * 0.5 = 270 and y = 960 - 720 = 240.
Vec2 Display::DesignToWindow(Vec2 designPoint) const {
  auto canvases = Canvas::RootCanvases();
  if (!canvases.empty()) return canvases.front()->CanvasToWindow(designPoint);
  Vec2 out = Canvas::OutputPixels();
  float s = out.x / Canvas::kReferenceWidth;
  Vec2 ppp = pixelsPerPoint();
  return {designPoint.x * s / ppp.x, (out.y - designPoint.y * s) / ppp.y};
}

}  // namespace zv

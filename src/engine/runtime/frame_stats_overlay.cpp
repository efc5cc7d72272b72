/*
 * Averages frame timings over short windows and draws them as a text plate through a callback
 * registered with the display. RecordFrame adds up the timings and publishes a new text_ when a
 * window closes; Draw turns that text into a texture and reuses it until the text, font size or
 * renderer changes. Recording does not depend on the overlay being shown, so the text is current
 * as soon as it is switched on.
 */
#include "engine/runtime/frame_stats_overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace zv {

namespace {

constexpr double kRefreshSeconds = 0.5;
constexpr float kMargin = 8.0f;
constexpr int kPad = 6;

}  // namespace

FrameStatsOverlay& FrameStatsOverlay::Instance() {
  static FrameStatsOverlay overlay;
  return overlay;
}

void FrameStatsOverlay::Attach() {
  if (attached_) return;
  attached_ = true;
  Display::Instance().AddOverlay([this](Renderer& r) { Draw(r); });
}

void FrameStatsOverlay::RecordFrame(double wallSeconds, double logicSeconds, double drawSeconds) {
  // The environment is read on the first call only, so a path that cannot be opened is reported
  // once and not retried.
  if (!logOpened_) {
    logOpened_ = true;
    if (const char* path = std::getenv("ZORVANE_FRAME_LOG"); path && *path) {
      log_.open(path, std::ios::trunc);
      if (!log_) Log::Errorf("FrameStatsOverlay: cannot write the frame log {}", path);
    }
  }
  if (log_.is_open())
    log_ << fmt::format("{:.3f} {:.3f} {:.3f}{}{}\n", wallSeconds * 1000.0, logicSeconds * 1000.0,
                        drawSeconds * 1000.0, screenName_ ? " " : "",
                        screenName_ ? screenName_() : "");
  windowSeconds_ += wallSeconds;
  logicSeconds_ += logicSeconds;
  drawSeconds_ += drawSeconds;
  ++frames_;
  // The first frame publishes at once because text_ is still empty. After that, frames of 0.125 s
  // publish on every fourth: 4 / 0.5 gives 8 fps. frames_ is at least 1 here, so the averages
  // below never divide by zero.
  if (windowSeconds_ < kRefreshSeconds && !text_.empty()) return;
  double fps = windowSeconds_ > 0.0 ? frames_ / windowSeconds_ : 0.0;
  text_ = fmt::format("{:.0f} fps  logic {:.2f} ms  draw {:.2f} ms\n{} textures  {:.1f} MB", fps,
                      logicSeconds_ * 1000.0 / frames_, drawSeconds_ * 1000.0 / frames_,
                      Texture::live(), Texture::liveBytes() / (1024.0 * 1024.0));
  windowSeconds_ = logicSeconds_ = drawSeconds_ = 0.0;
  frames_ = 0;
}

void FrameStatsOverlay::Draw(Renderer& renderer) {
  if (!shown_ || text_.empty()) return;
  // Readable at any window size: a fortieth of the output's width.
  const int fontPixels = std::clamp(renderer.width() / 40, 12, 40);
  if (!texture_ || !texture_->valid() || rasterized_ != text_ || fontPixels != fontPixels_) {
    // Dropped before rebuilding, so a failure below leaves no outdated plate and the next Draw
    // tries again.
    texture_.reset();
    rasterized_ = text_;
    fontPixels_ = fontPixels;
    TTF_Font* font = Fonts::Get(fontPixels);
    SDL_Surface* glyphs =
        font ? TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), {255, 255, 255, 255}, 0)
             : nullptr;
    // RGBA32 fixes the byte order in memory, which lets the loop below read alpha at offset 3.
    SDL_Surface* rgba =
        glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (glyphs) SDL_FreeSurface(glyphs);
    if (!rgba) return;
    // White glyphs on a dark plate, so the figures read over any screen.
    int w = rgba->w + 2 * kPad, h = rgba->h + 2 * kPad;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
      px[i] = px[i + 1] = px[i + 2] = 0;
      px[i + 3] = 170;
    }
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, since a surface row may be padded beyond its pixels.
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        float a = row[x * 4 + 3] / 255.0f;
        std::uint8_t* p = &px[(static_cast<std::size_t>(y + kPad) * w + x + kPad) * 4];
        auto v = static_cast<std::uint8_t>(255.0f * a);
        p[0] = p[1] = p[2] = v;
        // Coverage blends plate into glyph: alpha 51 gives a = 0.2, so grey 51 at opacity 187.
        p[3] = static_cast<std::uint8_t>(170.0f + 85.0f * a);
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture_ = renderer.CreateTexture(w, h, px.data());
    if (!texture_) return;
  }
  // Output pixels, y down: the plate's top-left corner sits kMargin from the output's.
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // Flips y: with height 720 and h 40, the plate's upper edge at 712 lands on output row 8.
  Affine toPixels{1, 0, 0, -1, 0, static_cast<float>(renderer.height())};
  renderer.DrawTexture(toPixels, {kMargin, renderer.height() - kMargin - h, w, h}, texture_.get(),
                       {0, 0, 1, 1}, Color::White());
}

}  // namespace zv

#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/log.h"
#include "engine/render/geometry.h"
#include "engine/render/software_blitter.h"

namespace zv {

namespace {

Renderer* gCurrent = nullptr;
std::uint64_t gGeneration = 0;
// Only counts up, so a generation number is not used twice; gGeneration is 0 while no renderer is
// current.
std::uint64_t gNextGeneration = 0;

// Applies to the circle cache and the rounded-corner cache separately.
constexpr std::size_t kShapeCacheLimit = 96;

bool AxisAligned(const Affine& m) {
  // Scaling and mirroring pass this test, but a quarter turn does not: its scale sits in b and c,
  // so it is drawn as a mesh.
  return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f;
}

Uint8 Byte(float v) {
  // Clamping comes first so that colours above 1 do not wrap around in the byte; 0.5 becomes 127.5
  // and rounds to 128.
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

software::Rgba8 ToRgba8(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The clear is opaque whatever its alpha, as a full clear is.
software::Rgba8 OpaqueRgba8(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), 255};
}

SDL_FRect PixelBox(const Affine& m, const Rect& r) {
  // Two opposite corners are enough only because callers draw with this box when the matrix is
  // axis-aligned. They are sorted again because the flip from y up to y down swaps them, so the
  // size is never negative.
  Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.width, r.y + r.height});
  float x0 = std::min(p0.x, p1.x), y0 = std::min(p0.y, p1.y);
  return {x0, y0, std::max(p0.x, p1.x) - x0, std::max(p0.y, p1.y) - y0};
}

float PixelScale(const Affine& m) {
  Vec2 s = m.ScaleFactors();
  // The mean of both axis scales, so an uneven scale gets one compromise corner resolution.
  return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Whether texels drawn over pixels are drawn scaled (beyond what float error makes of
// one to one).
bool Scaled(float texels, float pixels) {
  return std::fabs(texels - pixels) > 1e-3f * std::max(1.0f, pixels);
}

// The bytes of resampled sprites kept between frames.
constexpr std::size_t kResampleCacheBytes = 16u << 20;
// The resampling one frame does before it puts the rest off, in ResampleCache::Cost's
// units: about 3 ms of one core (a screen of new cards fills a few frames instead of
// stalling one).
constexpr std::uint64_t kResampleFrameBudget = 1'500'000;

// The largest side of a shape texture, in pixels.
constexpr int kMaxShapeSide = 2048;

// Output pixels as local units with y up: the pixel box [x0, x1) × [y0, y1) is the local
// rectangle {x0, -y1, x1 - x0, y1 - y0}. Shapes are put together in these, piece by piece,
// each texture drawn one texel to one pixel.
constexpr Affine kOutputPixels{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f};

Rect PixelArea(int x0, int y0, int x1, int y1) {
  return {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(x1 - x0),
          static_cast<float>(y1 - y0)};
}

// A pixel box's edges moved to the nearest pixel boundaries.
void SnapToPixels(const SDL_FRect& box, int& x0, int& y0, int& x1, int& y1) {
  x0 = static_cast<int>(std::lround(box.x));
  y0 = static_cast<int>(std::lround(box.y));
  x1 = static_cast<int>(std::lround(box.x + box.w));
  y1 = static_cast<int>(std::lround(box.y + box.h));
}

}  // namespace

Renderer* Renderer::Current() {
  return gCurrent;
}
std::uint64_t Renderer::CurrentGeneration() {
  return gGeneration;
}

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* cpuTarget)
    : sdl_(sdl),
      cpu_(cpuTarget),
      generation_(++gNextGeneration),
      resampled_(kResampleCacheBytes, kResampleFrameBudget) {
  gCurrent = this;
  gGeneration = generation_;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_GetRendererOutputSize(sdl_, &width_, &height_);
}

Renderer::~Renderer() {
  // The cached textures are let go while the SDL renderer that made them still exists.
  circles_.clear();
  rounded_.clear();
  // A renderer created later has already replaced these globals, and they must then stay as they
  // are.
  if (gCurrent == this) {
    gCurrent = nullptr;
    gGeneration = 0;
  }
  SDL_DestroyRenderer(sdl_);
}

bool Renderer::Command::operator==(const Command& o) const {
  // Textures are compared by id and not by pointer, because a new texture can land at the address
  // of a freed one. This also means the pointers kept in last_ are not followed after their frame,
  // when their textures may be gone.
  return op == o.op && m == o.m && r == o.r && uv == o.uv && color == o.color &&
         radius == o.radius && textureId == o.textureId && srcBorder == o.srcBorder &&
         dstBorder == o.dstBorder && clip == o.clip && vertices == o.vertices &&
         indices == o.indices && points == o.points;
}

Renderer::Command& Renderer::Record(Op op, const Affine& m, const Texture* texture) {
  // The returned reference holds only until the next Record, which may move the vector's storage.
  Command& c = commands_.emplace_back();
  c.op = op;
  c.m = m;
  c.texture = texture;
  c.textureId = texture ? texture->id() : 0;
  return c;
}

void Renderer::BeginFrame(Color clear) {
  // The size is read again each frame so that EndFrame notices a resized output and draws all of
  // it.
  SDL_GetRendererOutputSize(sdl_, &width_, &height_);
  commands_.clear();
  clearColor_ = clear;
  recording_ = true;
}

void Renderer::DiscardFrame() {
  recording_ = false;
  commands_.clear();
  retired_.clear();
}

PixelRect Renderer::CommandBounds(const Command& c) const {
  // The pixel box of a list of points (or of items holding one), read in place: this runs
  // for every command of the changed span of a frame.
  auto box = [&](const auto& items, auto positionOf) {
    // The limits start inside out, so an empty list leaves x0 above x1 and yields an empty box.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& item : items) {
      Vec2 q = c.m.Apply(positionOf(item));
      x0 = std::min(x0, q.x);
      y0 = std::min(y0, q.y);
      x1 = std::max(x1, q.x);
      y1 = std::max(y1, q.y);
    }
    if (x0 > x1) return PixelRect{};
    // Rounds outwards so that partly covered pixels belong to the box.
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    return PixelRect{ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0,
                     static_cast<int>(std::ceil(y1)) - iy0};
  };
  const auto same = [](Vec2 p) { return p; };
  switch (c.op) {
    case Op::PushClip:
      return c.clip;
    case Op::PopClip:
      return {};
    case Op::FillPolygon:
      return box(c.points, same);
    case Op::DrawMesh:
      return box(c.vertices, [](const Vertex& v) { return v.position; });
    default:
      // All four corners are mapped, since a rotated rectangle can reach its extremes at any of
      // them. Clips in force are ignored, which can make the area too large but not too small.
      return box(std::array<Vec2, 4>{Vec2{c.r.x, c.r.y},
                                     {c.r.x + c.r.width, c.r.y},
                                     {c.r.x, c.r.y + c.r.height},
                                     {c.r.x + c.r.width, c.r.y + c.r.height}},
                 same);
  }
}

std::optional<PixelRect> Renderer::ChangedArea() const {
  // Commands alike at the start and at the end of both frames draw alike; what lies
  // between covers every pixel that can differ, unless it moves the clip stack for the
  // commands after it.
  const std::size_t n = std::min(commands_.size(), last_.size());
  std::size_t head = 0;
  while (head < n && commands_[head] == last_[head]) ++head;
  std::size_t tail = 0;
  // The tail stops where the head ended in the shorter list, so no command is counted twice. With
  // one command inserted at index 2 of five, head is 2 and tail is 3, leaving one new command and
  // no old one between them.
  while (tail < n - head &&
         commands_[commands_.size() - 1 - tail] == last_[last_.size() - 1 - tail])
    ++tail;
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  // Both lists count: the old commands mark pixels to wipe, the new ones pixels to draw.
  for (const auto* list : {&commands_, &last_}) {
    int depth = 0;
    for (std::size_t i = head; i < list->size() - tail; ++i) {
      const Command& c = (*list)[i];
      if (c.op == Op::PushClip) ++depth;
      // A pop without its push inside the span changes the clip of the shared commands after it,
      // so the area cannot be trusted and everything is redrawn. The depth check after the loop
      // catches the opposite case.
      if (c.op == Op::PopClip && --depth < 0) return std::nullopt;
      PixelRect b = CommandBounds(c);
      if (b.w <= 0 || b.h <= 0) continue;
      // A pixel of margin for edges that round outwards.
      x0 = std::min(x0, b.x - 1);
      y0 = std::min(y0, b.y - 1);
      x1 = std::max(x1, b.x + b.w + 1);
      y1 = std::max(y1, b.y + b.h + 1);
    }
    if (depth != 0) return std::nullopt;
  }
  // Limits the area to the output. If nothing in the span had a box, x1 - x0 is negative and the
  // width becomes 0.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Renderer::EndFrame() {
  if (!recording_) {
    if (cpu_) ResolveClear();
    return false;
  }
  recording_ = false;
  bool sameOutput =
      lastValid_ && width_ == lastWidth_ && height_ == lastHeight_ && clearColor_ == lastClear_;
  bool same = sameOutput && commands_ == last_;
  // A CPU target keeps its pixels, so only the part that changed is drawn again.
  std::optional<PixelRect> area;
  if (!same && sameOutput && cpu_) area = ChangedArea();
  // Sprites the last frame drew while they changed size are drawn again, resampled, once
  // they hold it.
  if (sameOutput && cpu_ && settling_.w > 0) {
    const int x0 = std::max(settling_.x, 0), y0 = std::max(settling_.y, 0);
    settling_ = {x0, y0, std::min(settling_.x + settling_.w, width_) - x0,
                 std::min(settling_.y + settling_.h, height_) - y0};
    if (same)
      area = settling_;
    else if (area)
      area = Union(*area, settling_);
    same = false;
  }
  settling_ = {};
  changed_ = same ? PixelRect{} : area ? *area : PixelRect{0, 0, width_, height_};
  if (!same) Replay(area);
  std::swap(commands_, last_);
  commands_.clear();
  retired_.clear();
  lastValid_ = true;
  lastWidth_ = width_;
  lastHeight_ = height_;
  lastClear_ = clearColor_;
  return !same;
}

void Renderer::Replay(const std::optional<PixelRect>& area) {
  StartOutput(clearColor_);
  if (area) {
    // Only the changed area: cleared, then everything drawn again clipped to it.
    clearArea_ = *area;
    clips_.push_back(*area);
    baseClips_ = 1;
    ApplyClip();
  }
  for (const Command& c : commands_) {
    switch (c.op) {
      case Op::FillRect:
        FillRect(c.m, c.r, c.color);
        break;
      case Op::FillRoundedRect:
        FillRoundedRect(c.m, c.r, c.radius, c.color);
        break;
      case Op::FillEllipse:
        FillEllipse(c.m, c.r, c.color);
        break;
      case Op::FillPolygon:
        FillPolygon(c.m, c.points, c.color);
        break;
      case Op::DrawTexture:
        DrawTexture(c.m, c.r, c.texture, c.uv, c.color);
        break;
      case Op::DrawSliced:
        DrawSliced(c.m, c.r, c.texture, c.srcBorder, c.dstBorder, c.color);
        break;
      case Op::DrawMesh:
        DrawMesh(c.m, c.vertices, c.indices, c.texture, c.color);
        break;
      case Op::PushClip:
        PushClip(c.clip);
        break;
      case Op::PopClip:
        PopClip();
        break;
    }
  }
  if (cpu_) ResolveClear();
  baseClips_ = 0;
  ++drawnFrames_;
  resampled_.EndFrame();
  // A drawn frame asks for every shape it shows, even outside a partial redraw's area:
  // the ones it did not ask for belong to screens that are gone (a large corner is
  // megabytes), and are made again if those come back.
  for (auto* cache : {&circles_, &rounded_})
    for (auto it = cache->begin(); it != cache->end();) {
      if (!it->second.used) {
        retired_.push_back(std::move(it->second.texture));
        it = cache->erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
}

void Renderer::StartOutput(Color clear) {
  clips_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  if (cpu_) {
    // SDL drawing queued earlier has to land before the clear, not on top of it.
    Sync();
    clearPending_ = true;
    clearColor_ = clear;
    clearArea_ = {0, 0, width_, height_};
    return;
  }
  SDL_Color c = ToSdl(clear);
  // Alpha 255 without blending makes the output opaque; blending is then restored for the drawing
  // that follows.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 255);
  SDL_RenderClear(sdl_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

TexturePtr Renderer::CreateTexture(int w, int h, const std::uint8_t* rgba) {
  // Input rows must be tightly packed, 4 bytes per pixel. Failure is logged and returns nullptr,
  // which the draw methods accept: DrawTexture and DrawSliced skip it, DrawMesh draws untextured.
  if (w <= 0 || h <= 0 || !rgba) {
    Log::Errorf("Renderer: cannot create a {}x{} texture", w, h);
    return nullptr;
  }
  // The output is ARGB8888; matching it keeps the software blitters on their fast path.
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888,
                    argb.data(), w * 4);
  // A CPU target draws from these pixels alone: an SDL texture would be a second copy.
  if (cpu_) return std::make_shared<Texture>(nullptr, w, h, generation_, std::move(argb));
  SDL_Texture* t =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::Errorf("Renderer: cannot create a {}x{} texture: {}", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return std::make_shared<Texture>(t, w, h, generation_);
}

// Negative widths and heights are allowed, as PixelBox sorts the corners; only exact zeros are
// dropped.
void Renderer::FillRect(const Affine& m, const Rect& r, Color c) {
  if (recording_) {
    Command& cmd = Record(Op::FillRect, m);
    cmd.r = r;
    cmd.color = c;
    return;
  }
  if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f || ClippedAway()) return;
  if (!AxisAligned(m)) {
    // A rotated rectangle becomes two triangles that share the diagonal from the first to the
    // third corner.
    std::vector<Vertex> v{{{r.x, r.y}, c, {}},
                          {{r.x, r.y + r.height}, c, {}},
                          {{r.x + r.width, r.y + r.height}, c, {}},
                          {{r.x + r.width, r.y}, c, {}}};
    DrawMesh(m, v, {0, 1, 2, 0, 2, 3}, nullptr, Color::White());
    return;
  }
  SDL_FRect box = PixelBox(m, r);
  ++drawCalls_;
  if (cpu_) {
    Sync();
    software::Rgba8 rgba = ToRgba8(c);
    // A screen's opaque background hides the clear entirely.
    const PixelRect& a = clearArea_;
    // The clear may be skipped only when the fill is opaque and both the clip and the box contain
    // the whole area to clear. Opacity is judged on the rounded byte, so an alpha of 0.999 counts
    // as 255. In every other case the clear is done first, so that the fill blends over it.
    if (rgba.a == 255 && Covers(CurrentClip()) && box.x <= a.x && box.y <= a.y &&
        box.x + box.w >= a.x + a.w && box.y + box.h >= a.y + a.h)
      clearPending_ = false;
    ResolveClear();
    software::FillRect(cpu_, CurrentClip(), box.x, box.y, box.x + box.w, box.y + box.h, rgba);
    return;
  }
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(sdl_, s.r, s.g, s.b, s.a);
  SDL_RenderFillRectF(sdl_, &box);
  sdlPending_ = true;
}

void Renderer::FillRoundedRect(const Affine& m, const Rect& r, float radius, Color c) {
  if (recording_) {
    Command& cmd = Record(Op::FillRoundedRect, m);
    cmd.r = r;
    cmd.radius = radius;
    cmd.color = c;
    return;
  }
  float limit = std::min(std::fabs(r.width), std::fabs(r.height)) * 0.5f;
  radius = std::clamp(radius, 0.0f, limit);
  if (AxisAligned(m)) {
    int x0, y0, x1, y1;
    SnapToPixels(PixelBox(m, r), x0, y0, x1, y1);
    FillRoundedPixels(x0, y0, x1, y1, static_cast<int>(std::lround(2.0f * radius * PixelScale(m))),
                      c);
    return;
  }
  int rp = static_cast<int>(std::lround(radius * PixelScale(m)));
  if (rp < 1) {
    FillRect(m, r, c);
    return;
  }
  rp = std::min(rp, kMaxShapeSide / 2 - 1);
  const Texture* t = RoundedTexture(rp);
  float src = static_cast<float>(rp);
  DrawSliced(m, r, t, {src, src, src, src}, {radius, radius, radius, radius}, c);
}

void Renderer::FillRoundedPixels(int x0, int y0, int x1, int y1, int halfPixels, Color c) {
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  // The radius is at most half the shorter side: a pill of odd height has its arcs' centre
  // on the middle row, half a pixel off the grid.
  halfPixels = std::clamp(halfPixels, 0, std::min({w, h, kMaxShapeSide - 2}));
  const int b = halfPixels / 2;  // the corner pieces' side
  if (b < 1) {
    FillRect(kOutputPixels, PixelArea(x0, y0, x1, y1), c);
    return;
  }
  const Texture* t = CornerTexture(halfPixels);
  if (!t) return;
  const float side = static_cast<float>(t->width());
  const float u = b / side, far = (side - b) / side;
  DrawTexture(kOutputPixels, PixelArea(x0, y0, x0 + b, y0 + b), t, {0, 0, u, u}, c);
  DrawTexture(kOutputPixels, PixelArea(x1 - b, y0, x1, y0 + b), t, {far, 0, u, u}, c);
  DrawTexture(kOutputPixels, PixelArea(x0, y1 - b, x0 + b, y1), t, {0, far, u, u}, c);
  DrawTexture(kOutputPixels, PixelArea(x1 - b, y1 - b, x1, y1), t, {far, far, u, u}, c);
  // Between the corners the edges lie on pixel boundaries: plain fills, no seams.
  if (w > 2 * b) {
    FillRect(kOutputPixels, PixelArea(x0 + b, y0, x1 - b, y0 + b), c);
    FillRect(kOutputPixels, PixelArea(x0 + b, y1 - b, x1 - b, y1), c);
  }
  if (h > 2 * b) FillRect(kOutputPixels, PixelArea(x0, y0 + b, x1, y1 - b), c);
}

void Renderer::FillEllipse(const Affine& m, const Rect& r, Color c) {
  if (recording_) {
    Command& cmd = Record(Op::FillEllipse, m);
    cmd.r = r;
    cmd.color = c;
    return;
  }
  SDL_FRect box = PixelBox(m, r);
  if (!AxisAligned(m)) {
    int d = static_cast<int>(std::ceil(std::max(box.w, box.h)));
    if (d < 1) return;
    DrawTexture(m, r, CircleTexture(d), {0, 0, 1, 1}, c);
    return;
  }
  int x0, y0, x1, y1;
  SnapToPixels(box, x0, y0, x1, y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  // A circle (or one a pixel off round) is a rounded square of half its side: its four
  // quarters drawn one to one, whatever its size.
  if (std::abs(w - h) <= 1) {
    FillRoundedPixels(x0, y0, x1, y1, std::min(w, h), c);
    return;
  }
  if (const Texture* t = EllipseTexture(w, h))
    DrawTexture(kOutputPixels, PixelArea(x0, y0, x1, y1), t, {0, 0, 1, 1}, c);
}

void Renderer::FillPolygon(const Affine& m, const std::vector<Vec2>& points, Color c) {
  if (recording_) {
    Command& cmd = Record(Op::FillPolygon, m);
    cmd.points = points;
    cmd.color = c;
    return;
  }
  if (points.size() < 3) return;
  std::vector<Vertex> v;
  v.reserve(points.size());
  // Vertices keep the order of points, so the indices from Triangulate fit them unchanged. The
  // triangulation runs again at each drawing.
  for (Vec2 p : points) v.push_back({p, c, {}});
  DrawMesh(m, v, geometry::Triangulate(points), nullptr, Color::White());
}

void Renderer::DrawTexture(const Affine& m, const Rect& r, const Texture* texture, const Rect& uv,
                           Color tint) {
  if (recording_) {
    Command& cmd = Record(Op::DrawTexture, m, texture);
    cmd.r = r;
    cmd.uv = uv;
    cmd.color = tint;
    return;
  }
  if (!texture || !texture->valid() || tint.a <= 0.0f || ClippedAway()) return;
  if (!AxisAligned(m)) {
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    std::vector<Vertex> v{{{r.x, r.y}, Color::White(), {u0, v1}},
                          {{r.x, r.y + r.height}, Color::White(), {u0, v0}},
                          {{r.x + r.width, r.y + r.height}, Color::White(), {u1, v0}},
                          {{r.x + r.width, r.y}, Color::White(), {u1, v1}}};
    DrawMesh(m, v, {0, 1, 2, 0, 2, 3}, texture, tint);
    return;
  }
  const int tw = texture->width(), th = texture->height();
  SDL_FRect dst = PixelBox(m, r);
  if (dst.w <= 0 || dst.h <= 0) return;
  bool flipX = (m.a < 0) != (r.width < 0), flipY = (m.d > 0) != (r.height < 0);
  if (cpu_) ResolveClear();
  if (cpu_ && texture->pixels()) {
    Sync();
    const float sx = uv.x * tw, sy = uv.y * th, sw = uv.width * tw, sh = uv.height * th;
    if (!Scaled(sw, dst.w) && !Scaled(sh, dst.h)) {
      resampled_.DrawnUnscaled({texture->id(), sx, sy, sw, sh, static_cast<int>(std::lround(sw)),
                                static_cast<int>(std::lround(sh))});
      software::Blit(cpu_, CurrentClip(), texture->pixels(), tw, th, sx, sy, sw, sh, dst.x, dst.y,
                     dst.x + dst.w, dst.y + dst.h, flipX, flipY, ToRgba8(tint));
      ++drawCalls_;
      return;
    }
    BlitResampled(*texture, sx, sy, sw, sh, dst, flipX, flipY, tint);
    return;
  }
  SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
               static_cast<int>(std::lround(uv.width * tw)),
               static_cast<int>(std::lround(uv.height * th))};
  if (src.w <= 0 || src.h <= 0) return;
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_Color s = ToSdl(tint);
  SDL_Texture* sdlTexture = texture->get();
  SDL_SetTextureColorMod(sdlTexture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(sdlTexture, s.a);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(sdl_, sdlTexture, &src, &dst);
  else
    SDL_RenderCopyExF(sdl_, sdlTexture, &src, &dst, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  sdlPending_ = true;
  ++drawCalls_;
}

void Renderer::BlitResampled(const Texture& texture, float sx, float sy, float sw, float sh,
                             const SDL_FRect& dst, bool flipX, bool flipY, Color tint) {
  // The pixels whose centres lie in the box, as a one-to-one blit of them draws them.
  const int x0 = static_cast<int>(std::ceil(dst.x - 0.5f));
  const int x1 = static_cast<int>(std::ceil(dst.x + dst.w - 0.5f));
  const int y0 = static_cast<int>(std::ceil(dst.y - 0.5f));
  const int y1 = static_cast<int>(std::ceil(dst.y + dst.h - 0.5f));
  if (x1 <= x0 || y1 <= y0) return;
  const software::ResampleCache::Key key{texture.id(), sx, sy, sw, sh, x1 - x0, y1 - y0};
  const PixelRect clip = CurrentClip();
  if (x1 <= std::max(clip.x, 0) || x0 >= std::min(clip.x + clip.w, width_) ||
      y1 <= std::max(clip.y, 0) || y0 >= std::min(clip.y + clip.h, height_)) {
    resampled_.Touch(key);
    return;
  }
  ++drawCalls_;
  const software::ResampleCache::Lookup found =
      resampled_.Get(key, texture.pixels(), texture.width(), texture.height());
  const software::Resampled* picture = found.picture;
  if (!picture) {  // changing size, put off or larger than the whole cache: sampled as drawn
    software::Blit(cpu_, clip, texture.pixels(), texture.width(), texture.height(), sx, sy, sw, sh,
                   dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, flipX, flipY, ToRgba8(tint));
    if (found.changing || found.putOff) {
      const PixelRect box{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
      settling_ = settling_.w > 0 ? Union(settling_, box) : box;
    }
    return;
  }
  const float w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
  software::Blit(cpu_, clip, picture->pixels.data(), picture->width, picture->height, 0.0f, 0.0f, w,
                 h, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                 static_cast<float>(y1), flipX, flipY, ToRgba8(tint));
}

void Renderer::DrawSliced(const Affine& m, const Rect& r, const Texture* texture,
                          SpriteBorder srcBorder, SpriteBorder dstBorder, Color tint) {
  if (recording_) {
    Command& cmd = Record(Op::DrawSliced, m, texture);
    cmd.r = r;
    cmd.srcBorder = srcBorder;
    cmd.dstBorder = dstBorder;
    cmd.color = tint;
    return;
  }
  if (!texture || !texture->valid()) return;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  if (tw <= 0 || th <= 0) return;
  // Borders that do not fit shrink together, as the corners would otherwise overlap.
  float w = std::fabs(r.width), h = std::fabs(r.height);
  // Left and right borders of 30 in a width of 40 give sx = 40 / 60, so each takes 20 and the
  // centre column vanishes. The two axes shrink independently.
  float sx = dstBorder.left + dstBorder.right > w ? w / (dstBorder.left + dstBorder.right) : 1.0f;
  float sy = dstBorder.bottom + dstBorder.top > h ? h / (dstBorder.bottom + dstBorder.top) : 1.0f;
  float xs[4] = {r.x, r.x + dstBorder.left * sx, r.x + r.width - dstBorder.right * sx,
                 r.x + r.width};
  float ys[4] = {r.y, r.y + dstBorder.bottom * sy, r.y + r.height - dstBorder.top * sy,
                 r.y + r.height};
  float us[4] = {0.0f, srcBorder.left / tw, 1.0f - srcBorder.right / tw, 1.0f};
  // Runs from 1 down to 0 because ys climbs from the bottom of the rectangle while v starts at the
  // top of the texture.
  float vs[4] = {1.0f, 1.0f - srcBorder.bottom / th, srcBorder.top / th, 0.0f};
  if (AxisAligned(m)) {
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        // Borders of zero and fully squeezed centres give empty cells.
        if (cell.width <= 0 || cell.height <= 0) continue;
        DrawTexture(m, cell, texture, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]},
                    tint);
      }
    return;
  }
  // When rotated, a shared grid of 4 by 4 vertices draws the nine cells as 18 triangles in one
  // mesh.
  std::vector<Vertex> v;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) v.push_back({{xs[i], ys[j]}, Color::White(), {us[i], vs[j]}});
  std::vector<int> idx;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Rows hold four vertices, so a + 4 is the vertex one row up and a + 5 its right neighbour.
      int a = j * 4 + i;
      idx.insert(idx.end(), {a, a + 4, a + 5, a, a + 5, a + 1});
    }
  DrawMesh(m, v, idx, texture, tint);
}

void Renderer::DrawMesh(const Affine& m, const std::vector<Vertex>& vertices,
                        const std::vector<int>& indices, const Texture* texture, Color tint) {
  if (recording_) {
    Command& cmd = Record(Op::DrawMesh, m, texture);
    cmd.vertices = vertices;
    cmd.indices = indices;
    cmd.color = tint;
    return;
  }
  if (vertices.empty() || indices.size() < 3 || ClippedAway()) return;
  // One bad index rejects the whole mesh before any vertex is read through it.
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
      Log::Error("Renderer: a mesh index points past its vertices");
      return;
    }
  // Needed on both paths: a texture without CPU pixels still goes through SDL, and a later clear
  // would wipe it.
  if (cpu_) ResolveClear();
  if (cpu_ && (!texture || texture->pixels())) {
    Sync();
    std::vector<software::MeshVertex> mv;
    mv.reserve(vertices.size());
    for (const Vertex& src : vertices) {
      Vec2 p = m.Apply(src.position);
      Color c = src.color * tint;
      mv.push_back({p.x, p.y, c.r, c.g, c.b, c.a, src.uv.x, src.uv.y});
    }
    software::FillTriangles(cpu_, CurrentClip(), mv.data(), indices.data(),
                            static_cast<int>(indices.size()), texture ? texture->pixels() : nullptr,
                            texture ? texture->width() : 0, texture ? texture->height() : 0);
    ++drawCalls_;
    return;
  }
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex& src : vertices) {
    Vec2 p = m.Apply(src.position);
    v.push_back({{p.x, p.y}, ToSdl(src.color * tint), {src.uv.x, src.uv.y}});
  }
  SDL_Texture* sdlTexture = texture ? texture->get() : nullptr;
  if (sdlTexture) {
    // The tint is already in the vertex colours; a colour left on the texture by DrawTexture would
    // be multiplied in as well.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
  }
  SDL_RenderGeometry(sdl_, sdlTexture, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
  sdlPending_ = true;
  ++drawCalls_;
}

const Texture* Renderer::ShapeTexture(std::map<int, ShapeEntry>& cache, int key, int width,
                                      int height, const ShapeDistance& distance,
                                      const ShapeBand& band) {
  if (auto it = cache.find(key);
      it != cache.end() && it->second.texture && it->second.texture->valid()) {
    it->second.used = true;
    return it->second.texture.get();
  }
  if (cache.size() >= kShapeCacheLimit) {
    for (auto& [k, entry] : cache) retired_.push_back(std::move(entry.texture));
    cache.clear();
  }
  // White, its alpha the coverage. A shape growing frame by frame (a dial scaling in) makes
  // one of these every frame: only the pixels near the edge are worked out, and the
  // quarters mirror one another, as the offsets from the centre do exactly.
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height, 0x00FFFFFFu);
  const float hx = width * 0.5f, hy = height * 0.5f;
  const int halfW = (width + 1) / 2, halfH = (height + 1) / 2;
  for (int y = 0; y < halfH; ++y) {
    const float qy = std::fabs(y + 0.5f - hy);
    const ShapeRow row = band(qy);
    std::uint32_t* top = argb.data() + static_cast<std::size_t>(y) * width;
    std::uint32_t* bottom = argb.data() + static_cast<std::size_t>(height - 1 - y) * width;
    for (int x = 0; x < halfW; ++x) {
      const float qx = std::fabs(x + 0.5f - hx);
      // Coverage from the distance of the pixel's centre to the edge: a pixel half inside
      // is half covered.
      const Uint8 a = qx < row.inside    ? Uint8{255}
                      : qx > row.outside ? Uint8{0}
                                         : Byte(0.5f - distance(qx, qy));
      const std::uint32_t p = (std::uint32_t{a} << 24) | 0x00FFFFFFu;
      top[x] = top[width - 1 - x] = bottom[x] = bottom[width - 1 - x] = p;
    }
  }
  TexturePtr t;
  if (cpu_) {
    t = std::make_shared<Texture>(nullptr, width, height, generation_, std::move(argb));
  } else {
    std::vector<std::uint8_t> rgba(argb.size() * 4, 255);
    for (std::size_t i = 0; i < argb.size(); ++i)
      rgba[i * 4 + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
    t = CreateTexture(width, height, rgba.data());
  }
  cache[key] = {t, true};
  return t.get();
}

namespace {

// Where a row crosses a circle of the given radius about (centre, centre) from the
// texture's middle, as offsets along it: the pixels nearer than inside are covered, those
// beyond outside are clear (with a margin far above float error, the rest are worked out).
Renderer::ShapeRow CircleRow(float qy, float centre, float radius) {
  constexpr double kMargin = 0.05;
  const double oy = std::max(0.0, static_cast<double>(qy) - centre);
  const double in = radius - 0.5 - kMargin, out = radius + 0.5 + kMargin;
  Renderer::ShapeRow row;
  row.inside = in > oy ? static_cast<float>(centre + std::sqrt(in * in - oy * oy)) : -1.0f;
  row.outside = out > oy ? static_cast<float>(centre + std::sqrt(out * out - oy * oy)) : -1.0f;
  // A row nearer the middle than the circle's centre runs straight: its edge is the side.
  if (qy <= centre) {
    row.inside = static_cast<float>(centre + in);
    row.outside = static_cast<float>(centre + out);
  }
  return row;
}

}  // namespace

const Texture* Renderer::CircleTexture(int diameter) {
  const int d = std::clamp(diameter, 1, kMaxShapeSide);
  const float radius = d * 0.5f;
  return ShapeTexture(
      circles_, d, d, d, [radius](float qx, float qy) { return std::hypot(qx, qy) - radius; },
      [radius](float qy) { return CircleRow(qy, 0.0f, radius); });
}

const Texture* Renderer::EllipseTexture(int width, int height) {
  width = std::clamp(width, 1, kMaxShapeSide);
  height = std::clamp(height, 1, kMaxShapeSide);
  const float a = width * 0.5f, b = height * 0.5f;
  // Ellipses share the circles' cache under keys no diameter takes.
  return ShapeTexture(
      circles_, -(width * (kMaxShapeSide + 1) + height), width, height,
      [a, b](float qx, float qy) {
        // The distance to the edge, to first order: near the edge, where the coverage is
        // decided, it is exact enough.
        float k0 = std::hypot(qx / a, qy / b);
        float k1 = std::hypot(qx / (a * a), qy / (b * b));
        return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(a, b);
      },
      [](float) { return ShapeRow{}; });  // every pixel worked out
}

const Texture* Renderer::RoundedTexture(int radius) {
  return CornerTexture(2 * std::clamp(radius, 1, kMaxShapeSide / 2 - 1));
}

const Texture* Renderer::CornerTexture(int halfPixels) {
  const int b = halfPixels / 2;
  const float radius = halfPixels * 0.5f;
  // Corners of b pixels, then two pixels of straight edge: the arcs' centres lie radius
  // in from each side, on a pixel boundary or, for an odd halfPixels, a pixel's centre.
  const int side = 2 * b + 2;
  const float inner = side * 0.5f - radius;
  return ShapeTexture(
      rounded_, halfPixels, side, side,
      [inner, radius](float qx, float qy) {
        float ox = std::max(qx - inner, 0.0f), oy = std::max(qy - inner, 0.0f);
        return std::hypot(ox, oy) + std::min(std::max(qx - inner, qy - inner), 0.0f) - radius;
      },
      [inner, radius](float qy) { return CircleRow(qy, inner, radius); });
}

PixelRect Renderer::Bounds(const Affine& m, const Rect& r) {
  Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                 m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Rounds to the nearest pixel, unlike CommandBounds, so rectangles that share an edge get boxes
  // that meet without a gap or overlap.
  int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
  return {ix0, iy0, static_cast<int>(std::lround(x1)) - ix0,
          static_cast<int>(std::lround(y1)) - iy0};
}

void Renderer::PushClip(const PixelRect& r) {
  if (recording_) {
    Record(Op::PushClip, {}).clip = r;
    return;
  }
  PixelRect c = r;
  if (!clips_.empty()) {
    const PixelRect& p = clips_.back();
    // For example, {80, 80, 50, 50} inside {0, 0, 100, 100} becomes {80, 80, 20, 20}.
    int x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    int x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
    c = {x0, y0, x1 - x0, y1 - y0};
  }
  // An empty result is still pushed so that its PopClip finds a match; the fixed zero form lets
  // ClippedAway test the width alone.
  if (c.w <= 0 || c.h <= 0) c = {0, 0, 0, 0};
  clips_.push_back(c);
  ApplyClip();
}

void Renderer::PopClip() {
  if (recording_) {
    Record(Op::PopClip, {});
    return;
  }
  if (clips_.size() > baseClips_) clips_.pop_back();
  ApplyClip();
}

void Renderer::ResolveClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  Sync();
  // A partial redraw fills just its own area, so the kept pixels around it survive; an empty area
  // needs no clear.
  if (clearArea_ == PixelRect{0, 0, width_, height_})
    software::Clear(cpu_, ToRgba8(clearColor_));
  else if (clearArea_.w > 0 && clearArea_.h > 0)
    software::FillRect(cpu_, clearArea_, 0.0f, 0.0f, static_cast<float>(width_),
                       static_cast<float>(height_), OpaqueRgba8(clearColor_));
}

bool Renderer::Covers(const PixelRect& clip) const {
  const PixelRect& a = clearArea_;
  return clip.x <= a.x && clip.y <= a.y && clip.x + clip.w >= a.x + a.w &&
         clip.y + clip.h >= a.y + a.h;
}

void Renderer::Sync() {
  if (!sdlPending_) return;
  // SDL batches its drawing, so without a flush older SDL draws would land over pixels written
  // directly afterwards.
  SDL_RenderFlush(sdl_);
  sdlPending_ = false;
}

PixelRect Renderer::CurrentClip() const {
  return clips_.empty() ? PixelRect{0, 0, width_, height_} : clips_.back();
}

bool Renderer::ClippedAway() const {
  return !clips_.empty() && clips_.back().w <= 0;
}

void Renderer::ApplyClip() {
  // An empty clip turns SDL clipping off; nothing gets through because the drawing methods return
  // early on ClippedAway.
  if (clips_.empty() || clips_.back().w <= 0) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  const PixelRect& c = clips_.back();
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::Settle() {
  if (!cpu_ || settling_.w <= 0 || !lastValid_) return;
  const int x0 = std::max(settling_.x, 0), y0 = std::max(settling_.y, 0);
  const PixelRect area{x0, y0, std::min(settling_.x + settling_.w, width_) - x0,
                       std::min(settling_.y + settling_.h, height_) - y0};
  settling_ = {};
  if (area.w <= 0 || area.h <= 0) return;
  // The last frame once more, where it sampled sprites as drawn: a reader sees them as the
  // next frame would show them.
  const std::uint64_t drawn = drawnFrames_;
  std::swap(commands_, last_);
  Replay(area);
  std::swap(commands_, last_);
  commands_.clear();
  drawnFrames_ = drawn;
  settling_ = {};
}

bool Renderer::ReadPixels(Pixels& out) {
  // What is read back shows every sprite resampled, as the frames after it would.
  resampled_.SetBudgeted(false);
  EndFrame();
  Settle();
  resampled_.SetBudgeted(true);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Log::Errorf("Renderer: cannot read the frame: {}", SDL_GetError());
    out = {};
    return false;
  }
  return true;
}

}  // namespace zv

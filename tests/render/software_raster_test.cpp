// The software rasterizer's fast paths against plain per-pixel reference drawing, and the
// put-off clear of a software frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/software_blitter.h"
#include "render/render_fixture.h"

namespace zv::test {
namespace {

using software::MeshVertex;
using software::Rgba8;

constexpr int kW = 96;
constexpr int kH = 80;

std::uint32_t Div255(std::uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// Straight-alpha "over", one pixel at a time, with no shortcuts.
std::uint32_t RefOver(std::uint32_t d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                      std::uint32_t a) {
  std::uint32_t inv = 255 - a;
  std::uint32_t dr = Div255(r * a + ((d >> 16) & 0xFF) * inv);
  std::uint32_t dg = Div255(g * a + ((d >> 8) & 0xFF) * inv);
  std::uint32_t db = Div255(b * a + (d & 0xFF) * inv);
  std::uint32_t da = a + Div255((d >> 24) * inv);
  return (da << 24) | (dr << 16) | (dg << 8) | db;
}

class Surface {
 public:
  Surface() : s_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s_); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  SDL_Surface* get() const { return s_; }
  std::uint32_t& At(int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s_->pixels) +
                                            y * s_->pitch)[x];
  }
  void Fill(std::uint32_t v) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) At(x, y) = v;
  }

 private:
  SDL_Surface* s_;
};

// Texture pixels of every kind the fast paths tell apart: clear, opaque white, opaque
// colours and partly transparent ones.
std::vector<std::uint32_t> MixedTexture(int w, int h, std::mt19937& rng) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (auto& p : px) {
    switch (rng() % 5) {
      case 0:
        p = 0;
        break;
      case 1:
        p = 0xFFFFFFFFu;
        break;
      case 2:
        p = 0xFF000000u | (rng() & 0xFFFFFF);
        break;
      case 3:
        p = ((rng() % 254 + 1) << 24) | 0xFFFFFF;
        break;
      default:
        p = rng();
    }
  }
  return px;
}

TEST(SoftwareBlitTest, MatchesPerPixelReferenceForEveryTintScaleAndMirror) {
  std::mt19937 rng(7);
  const int tw = 13, th = 11;
  std::vector<std::uint32_t> tex = MixedTexture(tw, th, rng);
  struct Case {
    float x0, y0, x1, y1;
    bool flipX, flipY;
    Rgba8 tint;
  };
  const Case cases[] = {
      {10, 10, 23, 21, false, false, {255, 255, 255, 255}},           // 1:1, plain
      {10.4f, 9.6f, 23.4f, 20.6f, false, false, {200, 90, 30, 255}},  // 1:1, tinted
      {5, 5, 70, 60, false, false, {255, 255, 255, 128}},             // stretched, faded
      {-8, -6, 40, 30, true, false, {20, 200, 255, 255}},             // past the edge, mirrored
      {60, 50, 100, 90, false, true, {255, 255, 255, 255}},           // past the far edge
      {30, 30, 36, 34, true, true, {120, 120, 120, 60}},              // shrunk
  };
  for (const Case& c : cases) {
    Surface fast, ref;
    fast.Fill(0xFF336699u);
    ref.Fill(0xFF336699u);
    PixelRect clip{2, 3, kW - 6, kH - 5};
    software::Blit(fast.get(), clip, tex.data(), tw, th, 0, 0, tw, th, c.x0, c.y0, c.x1, c.y1,
                   c.flipX, c.flipY, c.tint);
    const float kx = tw / (c.x1 - c.x0), ky = th / (c.y1 - c.y0);
    for (int y = clip.y; y < clip.y + clip.h; ++y)
      for (int x = clip.x; x < clip.x + clip.w; ++x) {
        if (x + 0.5f < c.x0 || x + 0.5f >= c.x1 || y + 0.5f < c.y0 || y + 0.5f >= c.y1) continue;
        float u = (x + 0.5f - c.x0) * kx, v = (y + 0.5f - c.y0) * ky;
        int sx = std::clamp(static_cast<int>(std::floor(c.flipX ? tw - u : u)), 0, tw - 1);
        int sy = std::clamp(static_cast<int>(std::floor(c.flipY ? th - v : v)), 0, th - 1);
        std::uint32_t s = tex[sy * tw + sx];
        std::uint32_t a = Div255((s >> 24) * c.tint.a);
        std::uint32_t r = Div255(((s >> 16) & 0xFF) * c.tint.r);
        std::uint32_t g = Div255(((s >> 8) & 0xFF) * c.tint.g);
        std::uint32_t b = Div255((s & 0xFF) * c.tint.b);
        ref.At(x, y) = RefOver(ref.At(x, y), r, g, b, a);
      }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(fast.At(x, y), ref.At(x, y))
            << "at " << x << "," << y << " for the box at " << c.x0 << "," << c.y0;
  }
}

MeshVertex V(float x, float y, float u = 0, float v = 0) {
  return {x, y, 1.0f, 1.0f, 1.0f, 0.5f, u, v};
}

// The pixels whose centres a triangle covers, by the top-left rule, tested one by one.
bool RefInside(const MeshVertex& p0, const MeshVertex& p1, const MeshVertex& p2, int x, int y) {
  MeshVertex a = p0, b = p1, c = p2;
  float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (std::fabs(area) < 1e-6f) return false;
  if (area < 0) std::swap(b, c);
  const MeshVertex* v[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const MeshVertex& p = *v[(i + 1) % 3];
    const MeshVertex& q = *v[(i + 2) % 3];
    float ea = p.y - q.y, eb = q.x - p.x, ec = p.x * q.y - p.y * q.x;
    bool inclusive = ea > 0 || (ea == 0 && eb < 0);
    float w = ea * (x + 0.5f) + (eb * (y + 0.5f) + ec);
    if (w < 0 || (w == 0 && !inclusive)) return false;
  }
  return true;
}

TEST(SoftwareTriangleTest, CoversExactlyThePixelsOfThePerPixelTest) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-10.0f, 105.0f);
  const std::uint32_t background = 0xFF000000u;
  for (int t = 0; t < 300; ++t) {
    MeshVertex tri[3] = {V(coord(rng), coord(rng)), V(coord(rng), coord(rng)),
                         V(coord(rng), coord(rng))};
    if (t % 10 == 0) tri[1].y = tri[0].y;  // flat tops and bottoms
    if (t % 10 == 1) tri[2].x = tri[0].x;  // upright edges
    if (t % 10 == 2) {                     // vertices on pixel centres and corners
      for (auto& v : tri) {
        v.x = std::round(v.x) + (t % 20 < 10 ? 0.5f : 0.0f);
        v.y = std::round(v.y);
      }
    }
    const int idx[3] = {0, 1, 2};
    Surface s;
    s.Fill(background);
    software::FillTriangles(s.get(), {0, 0, kW, kH}, tri, idx, 3, nullptr, 0, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(s.At(x, y) != background, RefInside(tri[0], tri[1], tri[2], x, y))
            << "triangle " << t << " at " << x << "," << y;
  }
}

TEST(SoftwareTriangleTest, SharedEdgesAreDrawnOnceAndTexturesSampledInPlace) {
  // A quad of two half-transparent triangles over black: a pixel drawn twice would be
  // brighter than one drawn once.
  MeshVertex quad[4] = {V(7.3f, 5.1f, 0, 0), V(83.7f, 9.9f, 1, 0), V(70.2f, 71.6f, 1, 1),
                        V(4.4f, 60.5f, 0, 1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  Surface s;
  s.Fill(0xFF000000u);
  software::FillTriangles(s.get(), {0, 0, kW, kH}, quad, idx, 6, nullptr, 0, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t p = s.At(x, y) & 0xFF;
      ASSERT_TRUE(p == 0 || p == 128) << x << "," << y << " holds " << p;
    }
  // A 2 x 2 texture over an upright square: each quarter shows its texel, tinted.
  const std::uint32_t tex[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  MeshVertex sq[4] = {V(0, 0, 0, 0), V(40, 0, 1, 0), V(40, 40, 1, 1), V(0, 40, 0, 1)};
  for (auto& v : sq) v.a = 1.0f;
  s.Fill(0xFF000000u);
  software::FillTriangles(s.get(), {0, 0, kW, kH}, sq, idx, 6, tex, 2, 2);
  EXPECT_EQ(s.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(s.At(35, 5), 0xFF00FF00u);
  EXPECT_EQ(s.At(5, 35), 0xFF0000FFu);
  EXPECT_EQ(s.At(35, 35), 0xFFFFFFFFu);
}

class DeferredClearTest : public RenderTest {};

TEST_F(DeferredClearTest, FramesStartFromTheClearColourWhateverCoversThem) {
  Display::Instance().SetClearColor(Color::FromRgba8(0, 0, 255, 255));
  Canvas* canvas = MakeCanvas();
  // Nothing drawn: the clear colour.
  EXPECT_TRUE(Near(Frame().At(10, 10), Color::FromRgba8(0, 0, 255, 255)));
  // An opaque background over everything hides the clear.
  Image* bg = MakeImage(canvas->node(), "bg", {0, 0}, {4000, 8000}, Color::FromRgba8(255, 0, 0));
  EXPECT_TRUE(Near(Frame().At(10, 10), Color::FromRgba8(255, 0, 0)));
  // A half-transparent one blends with the clear colour, not with the last frame.
  bg->SetColor(Color::FromRgba8(255, 0, 0, 128));
  EXPECT_TRUE(Near(Frame().At(10, 10), Color::FromRgba8(128, 0, 127), 0.02f));
  // A background that stops short leaves the clear colour beside it.
  bg->SetColor(Color::FromRgba8(255, 0, 0));
  bg->node()->SetSizeDelta({540, 8000});
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480), Color::FromRgba8(255, 0, 0)));
  EXPECT_TRUE(Near(px.At(10, 480), Color::FromRgba8(0, 0, 255)));
}

}  // namespace
}  // namespace zv::test

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/renderer.h"
#include "render_fixture.h"

namespace zv::test {
namespace {

// At 1600 × 900 the canvas is 1080 × 607.5 units filling the output: 40 pixels for every 27
// units, the page's centre on the pixel corner (800, 450).
constexpr float kUnitsPerPixel = 27.0f / 40.0f;

struct PixelBox {
  int x, y, w, h;
};

// The share of a pixel inside a rounded rectangle of the given pixel box and radius,
// counted on a fine grid of sample points.
float IdealCoverage(const PixelBox& b, float radius, int px, int py) {
  constexpr int kSamples = 8;
  const float cx = b.x + b.w * 0.5f, cy = b.y + b.h * 0.5f;
  const float inner_x = b.w * 0.5f - radius, inner_y = b.h * 0.5f - radius;
  int inside = 0;
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i) {
      float qx = std::fabs(px + (i + 0.5f) / kSamples - cx) - inner_x;
      float qy = std::fabs(py + (j + 0.5f) / kSamples - cy) - inner_y;
      float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      float d = std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
      inside += d <= 0.0f ? 1 : 0;
    }
  return static_cast<float>(inside) / (kSamples * kSamples);
}

class ShapePixelsTest : public RenderTest {
 protected:
  void SetUp() override { Open(1600, 900); }

  // A white shape over black whose edges lie on the given pixel box.
  Image* Place(const PixelBox& b, Shape shape, float radiusPixels, Color c = Color::White()) {
    Canvas* canvas = MakeCanvas();
    Vec2 centre{(b.x + b.w * 0.5f - 800.0f) * kUnitsPerPixel,
                (450.0f - (b.y + b.h * 0.5f)) * kUnitsPerPixel};
    Image* img =
        MakeImage(canvas->node(), "shape", centre, {b.w * kUnitsPerPixel, b.h * kUnitsPerPixel}, c);
    img->SetShape(shape);
    img->SetCornerRadius(radiusPixels * kUnitsPerPixel);
    return img;
  }
};

// Each texel's coverage from its centre's distance to the edge, worked out for every texel:
// what the shape textures must hold, whichever texels they leave out as plainly covered or
// clear.
std::uint32_t CountTexelsOff(const Texture* t, const std::function<float(float, float)>& distance) {
  std::uint32_t off = 0;
  const float hx = t->width() * 0.5f, hy = t->height() * 0.5f;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) {
      const float d = distance(std::fabs(x + 0.5f - hx), std::fabs(y + 0.5f - hy));
      const auto a =
          static_cast<std::uint32_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
      off += t->pixels()[static_cast<std::size_t>(y) * t->width() + x] != ((a << 24) | 0xFFFFFFu);
    }
  return off;
}

TEST_F(ShapePixelsTest, CircleAndCornerTexturesHoldEveryTexelsCoverageAtAnySize) {
  Renderer& r = *Display::Instance().renderer();
  for (int d : {1, 2, 3, 4, 7, 50, 51, 333, 1080, 2047, 2048}) {
    const Texture* t = r.CircleTexture(d);
    ASSERT_TRUE(t && t->pixels()) << d;
    const float radius = d * 0.5f;
    EXPECT_EQ(CountTexelsOff(t, [&](float qx, float qy) { return std::hypot(qx, qy) - radius; }),
              0u)
        << "circle " << d;
  }
  for (int halfPixels : {2, 3, 4, 5, 17, 100, 101, 999, 1500, 2046}) {
    const Texture* t = r.CornerTexture(halfPixels);
    ASSERT_TRUE(t && t->pixels()) << halfPixels;
    const float radius = halfPixels * 0.5f, inner = t->width() * 0.5f - radius;
    EXPECT_EQ(CountTexelsOff(t,
                             [&](float qx, float qy) {
                               float ox = std::max(qx - inner, 0.0f),
                                     oy = std::max(qy - inner, 0.0f);
                               return std::hypot(ox, oy) +
                                      std::min(std::max(qx - inner, qy - inner), 0.0f) - radius;
                             }),
              0u)
        << "corner " << halfPixels;
  }
}

TEST_F(ShapePixelsTest, CornersPillEndsAndCirclesAreSmoothAndSymmetric) {
  struct Case {
    const char* name;
    PixelBox box;
    Shape shape;
    float radius;  // pixels asked for
    float drawn;   // the radius the shape must have: at most half the shorter side
  };
  const Case cases[] = {
      {"tile, whole-pixel radius", {500, 300, 300, 300}, Shape::RoundedRect, 30.0f, 30.0f},
      {"tile, half-pixel radius", {500, 300, 300, 300}, Shape::RoundedRect, 24.5f, 24.5f},
      {"pill, even height", {500, 300, 240, 80}, Shape::RoundedRect, 200.0f, 40.0f},
      {"pill, odd height", {500, 300, 240, 81}, Shape::RoundedRect, 200.0f, 40.5f},
      {"circle, odd diameter", {500, 300, 101, 101}, Shape::Circle, 0.0f, 50.5f},
      {"circle, even diameter", {500, 300, 64, 64}, Shape::Circle, 0.0f, 32.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Instance().Reset();
    Place(c.box, c.shape, c.radius);
    Pixels px = Frame();
    const PixelBox& b = c.box;
    float worst = 0.0f;
    int soft = 0;
    for (int y = b.y - 2; y < b.y + b.h + 2; ++y)
      for (int x = b.x - 2; x < b.x + b.w + 2; ++x) {
        float v = px.At(x, y).g;
        worst = std::max(worst, std::fabs(v - IdealCoverage(b, c.drawn, x, y)));
        soft += v > 0.1f && v < 0.9f ? 1 : 0;
        // The same picture mirrored left to right and top to bottom.
        ASSERT_EQ(px.At(x, y), px.At(2 * b.x + b.w - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(px.At(x, y), px.At(x, 2 * b.y + b.h - 1 - y)) << x << "," << y;
      }
    // Each pixel is covered as much as the ideal shape covers it: no steps, no squeezed
    // corners; and the edges of the arcs are soft.
    EXPECT_LE(worst, 0.12f);
    EXPECT_GE(soft, static_cast<int>(4 * c.drawn));
  }
}

TEST_F(ShapePixelsTest, ATranslucentShapeHasOneColourWherePiecesMeet) {
  const PixelBox b{500, 300, 301, 121};
  Display::Instance().SetClearColor(Color::FromRgba8(40, 60, 80, 255));
  Place(b, Shape::RoundedRect, 33.5f, {1.0f, 0.5f, 0.25f, 0.6f});
  Pixels px = Frame();
  const Color inside = px.At(b.x + b.w / 2, b.y + b.h / 2);
  // Every pixel a pixel or more inside the edge, corner pieces and fills alike.
  auto wellInside = [&](int x, int y) {
    for (int dy : {-1, 1})
      for (int dx : {-1, 1})
        if (IdealCoverage(b, 33.5f, x + dx, y + dy) < 1.0f) return false;
    return true;
  };
  int checked = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x)
      if (wellInside(x, y)) {
        ASSERT_EQ(px.At(x, y), inside) << x << "," << y;
        ++checked;
      }
  EXPECT_GT(checked, b.w * b.h * 9 / 10);
}

}  // namespace
}  // namespace zv::test

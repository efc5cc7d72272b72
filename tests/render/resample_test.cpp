// Sprites drawn scaled on the CPU target: resampled to the size they are drawn at (areas
// averaged when shrinking, bilinear when enlarging, in premultiplied alpha), kept in a
// bounded cache, and drawn one to one; sprites drawn at their own size are blitted as before.
#include "engine/render/resample.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/pixel_rows.h"
#include "engine/render/renderer.h"
#include "engine/render/software_blitter.h"
#include "render/render_fixture.h"

namespace zv::test {
namespace {

using software::Resample;
using software::ResampleCache;
using software::Resampled;

constexpr int kSide = 74;

// A hard-edged disc of one colour on clear texels, with a colour ramp across it: every
// texel is either clear or opaque, so any partly covered pixel comes from the resampling.
std::vector<std::uint32_t> Disc() {
  std::vector<std::uint32_t> px(kSide * kSide, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double dx = x + 0.5 - kSide / 2.0, dy = y + 0.5 - kSide / 2.0;
      if (std::hypot(dx, dy) > kSide * 0.45) continue;
      const std::uint32_t r = 40 + x * 2, g = 200 - y, b = 90;
      px[y * kSide + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  return px;
}

// The weight texel t has for output pixel i of an axis mapped from [0, size) to n pixels,
// written out plainly: the overlap with the pixel's footprint when shrinking, the tent
// around its centre (texels outside clamped to the edge) when enlarging.
double RefWeight(int t, int i, int size, int n) {
  const double k = static_cast<double>(size) / n;
  if (k > 1.0) {
    const double a = i * k, b = a + k;
    double w = std::max(0.0, std::min(b, t + 1.0) - std::max(a, static_cast<double>(t)));
    // Footprints reaching past the edge count the edge texel again.
    if (t == 0) w += std::max(0.0, std::min(b, 0.0) - a);
    if (t == size - 1) w += std::max(0.0, b - std::max(a, static_cast<double>(size)));
    return w / k;
  }
  const double p = std::clamp((i + 0.5) * k - 0.5, 0.0, size - 1.0);
  return std::max(0.0, 1.0 - std::fabs(p - t));
}

Resampled Reference(const std::vector<std::uint32_t>& src, int n) {
  Resampled out{n, n, std::vector<std::uint32_t>(static_cast<std::size_t>(n) * n)};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double acc[4] = {0, 0, 0, 0};
      for (int y = 0; y < kSide; ++y) {
        const double wy = RefWeight(y, j, kSide, n);
        if (wy == 0) continue;
        for (int x = 0; x < kSide; ++x) {
          const double w = wy * RefWeight(x, i, kSide, n);
          const std::uint32_t p = src[y * kSide + x];
          const double a = p >> 24;
          acc[0] += w * ((p >> 16) & 0xFF) * a / 255.0;
          acc[1] += w * ((p >> 8) & 0xFF) * a / 255.0;
          acc[2] += w * (p & 0xFF) * a / 255.0;
          acc[3] += w * a;
        }
      }
      const auto a = static_cast<std::uint32_t>(std::lround(acc[3]));
      auto ch = [&](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v * 255.0 / acc[3], 0.0, 255.0)));
      };
      out.pixels[j * n + i] =
          a == 0 ? 0 : (a << 24) | (ch(acc[0]) << 16) | (ch(acc[1]) << 8) | ch(acc[2]);
    }
  return out;
}

int Channel(std::uint32_t p, int c) {
  return static_cast<int>((p >> (8 * c)) & 0xFF);
}

TEST(Resample, ShrunkAndEnlargedSpritesHaveSoftEdgesAndMatchAReferenceWithinOne) {
  const std::vector<std::uint32_t> disc = Disc();
  struct Case {
    const char* name;
    int side;
  };
  // 74 / 20 = 3.7 times smaller; twice as large.
  for (const Case& c : {Case{"shrunk 3.7x", 20}, Case{"enlarged 2x", 2 * kSide}}) {
    SCOPED_TRACE(c.name);
    const Resampled got = Resample(disc.data(), kSide, kSide, 0, 0, kSide, kSide, c.side, c.side);
    const Resampled want = Reference(disc, c.side);
    ASSERT_EQ(got.width, c.side);
    ASSERT_EQ(got.height, c.side);
    int worst = 0, partial = 0, darkened = 0;
    for (std::size_t k = 0; k < got.pixels.size(); ++k) {
      for (int ch = 0; ch < 4; ++ch)
        worst = std::max(worst, std::abs(Channel(got.pixels[k], ch) - Channel(want.pixels[k], ch)));
      const int a = Channel(got.pixels[k], 3);
      if (a == 0 || a == 255) continue;
      ++partial;
      // Straight colour at the edge stays the disc's (its blue is 90 everywhere): clear
      // texels must not pull it towards black.
      if (std::abs(Channel(got.pixels[k], 0) - 90) > 1) ++darkened;
    }
    EXPECT_LE(worst, 1);
    // The edge is a ring of partly covered pixels, not a staircase of whole ones.
    EXPECT_GE(partial, c.side);
    EXPECT_EQ(darkened, 0);
  }
}

TEST(Resample, APartOfATextureReadsNoTexelOutsideIt) {
  // Three columns: red | green | blue; the middle one drawn four times as wide and tall.
  std::vector<std::uint32_t> px = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  const Resampled got = Resample(px.data(), 3, 1, 1, 0, 1, 1, 4, 4);
  for (std::uint32_t p : got.pixels) EXPECT_EQ(p, 0xFF00FF00u);
}

TEST(ResampleCache, APictureChangingSizeEveryFrameIsResampledOnceItHoldsASize) {
  const std::vector<std::uint32_t> disc = Disc();
  ResampleCache cache(1 << 20);
  auto key = [](int side) { return ResampleCache::Key{3, 0, 0, kSide, kSide, side, side}; };
  // New: resampled at once, as are other sizes in the same frame (a medal large and small).
  EXPECT_TRUE(cache.Get(key(30), disc.data(), kSide, kSide).picture);
  EXPECT_TRUE(cache.Get(key(20), disc.data(), kSide, kSide).picture);
  cache.EndFrame();
  // Growing frame by frame: sampled as drawn, nothing made.
  for (int side : {32, 34, 36}) {
    const ResampleCache::Lookup found = cache.Get(key(side), disc.data(), kSide, kSide);
    EXPECT_EQ(found.picture, nullptr) << side;
    EXPECT_TRUE(found.changing) << side;
    cache.EndFrame();
  }
  EXPECT_EQ(cache.made(), 2u);
  // Held for a second frame: resampled.
  const ResampleCache::Lookup held = cache.Get(key(36), disc.data(), kSide, kSide);
  EXPECT_TRUE(held.picture);
  EXPECT_FALSE(held.changing);

  // Drawn at its own size, then scaled in the next frame (a text that starts to grow):
  // that is a change of size too, not a new picture to make at once.
  const ResampleCache::Key own{4, 0, 0, kSide, kSide, kSide, kSide};
  const ResampleCache::Key grown{4, 0, 0, kSide, kSide, kSide + 4, kSide + 4};
  cache.DrawnUnscaled(own);
  cache.EndFrame();
  const ResampleCache::Lookup starting = cache.Get(grown, disc.data(), kSide, kSide);
  EXPECT_EQ(starting.picture, nullptr);
  EXPECT_TRUE(starting.changing);
}

TEST(ResampleCache, GivesTheSamePictureForTheSameSizeAndStaysUnderItsCap) {
  const std::vector<std::uint32_t> disc = Disc();
  const std::size_t cap = 64 * 1024;
  ResampleCache cache(cap);
  auto key = [](int side) { return ResampleCache::Key{7, 0, 0, kSide, kSide, side, side}; };
  const Resampled* first = cache.Get(key(40), disc.data(), kSide, kSide).picture;
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.Get(key(40), disc.data(), kSide, kSide).picture, first);
  EXPECT_EQ(cache.made(), 1u);
  // Many sizes: the oldest go, the newest stays, the bytes never pass the cap.
  for (int side = 20; side < 100; side += 3) {
    ASSERT_TRUE(cache.Get(key(side), disc.data(), kSide, kSide).picture);
    EXPECT_LE(cache.bytes(), cap);
  }
  EXPECT_LT(cache.size(), 27u);
  const std::uint64_t made = cache.made();
  cache.Get(key(98), disc.data(), kSide, kSide);
  EXPECT_EQ(cache.made(), made);
  // Larger than the whole cache: not kept.
  EXPECT_EQ(cache.Get(key(200), disc.data(), kSide, kSide).picture, nullptr);
  // A frame that asked for one picture keeps only that one.
  cache.EndFrame();
  cache.Get(key(41), disc.data(), kSide, kSide);
  cache.EndFrame();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 41u * 41u * 4u);
}

TEST(ResampleCache, AFrameMakesPicturesUpToItsBudgetAndPutsTheRestOffToTheNext) {
  const std::vector<std::uint32_t> disc = Disc();
  auto key = [](int side) { return ResampleCache::Key{5, 0, 0, kSide, kSide, side, side}; };
  // Room for two of the four.
  ResampleCache cache(1 << 20, ResampleCache::Cost(key(40)) + ResampleCache::Cost(key(41)));
  const int sides[] = {40, 41, 42, 43};
  auto frame = [&] {
    int putOff = 0;
    for (int side : sides) {
      const ResampleCache::Lookup found = cache.Get(key(side), disc.data(), kSide, kSide);
      EXPECT_EQ(found.putOff, found.picture == nullptr) << side;
      EXPECT_FALSE(found.changing) << side;
      putOff += found.putOff;
    }
    cache.EndFrame();
    return putOff;
  };
  EXPECT_EQ(frame(), 2);  // 40 and 41 spend it
  EXPECT_EQ(cache.made(), 2u);
  EXPECT_EQ(frame(), 0);  // 42 and 43 fit in the next (40 and 41 are kept)
  EXPECT_EQ(cache.made(), 4u);
  // What it makes is what an unbudgeted cache makes.
  ResampleCache unbudgeted(1 << 20);
  for (int side : sides)
    EXPECT_EQ(cache.Get(key(side), disc.data(), kSide, kSide).picture->pixels,
              unbudgeted.Get(key(side), disc.data(), kSide, kSide).picture->pixels)
        << side;
  // Unbudgeted for a frame read back: all at once.
  cache.EndFrame();
  cache.EndFrame();
  ASSERT_EQ(cache.size(), 0u);
  cache.SetBudgeted(false);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(cache.made(), 8u);
}

class ScaledBlitTest : public RenderTest {
 protected:
  Renderer& renderer() { return *Display::Instance().renderer(); }
  TexturePtr DiscTexture() {
    const std::vector<std::uint32_t> disc = Disc();
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : disc)
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                   static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
    return renderer().CreateTexture(kSide, kSide, rgba.data());
  }
  // Output pixels as local units with y up, as the renderer's callers pass them.
  static constexpr Affine kPixels{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f};
  static Rect Box(float x, float y, float w, float h) { return {x, -(y + h), w, h}; }
  // The output as drawn, without a scene frame drawn over it.
  Pixels Output() {
    Pixels px;
    EXPECT_TRUE(renderer().ReadPixels(px));
    return px;
  }
  std::vector<std::uint32_t> Argb(const Pixels& px) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(px.width) * px.height);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::uint8_t* p = &px.rgba[i * 4];
      out[i] = (std::uint32_t{p[3]} << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    }
    return out;
  }
};

TEST_F(ScaledBlitTest, AScaledDrawIsTheResampledPictureBlittedOneToOneAndCached) {
  TexturePtr t = DiscTexture();
  ASSERT_TRUE(t);
  renderer().BeginFrame(Color::Black());
  renderer().DrawTexture(kPixels, Box(10, 10, 20, 20), t.get(), {0, 0, 1, 1}, Color::White());
  renderer().EndFrame();
  const Pixels px = Output();
  const std::vector<std::uint32_t> argb = Argb(px);
  const Resampled want = Resample(t->pixels(), kSide, kSide, 0, 0, kSide, kSide, 20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const std::uint32_t s = want.pixels[y * 20 + x];
      const std::uint32_t expected =
          software::Over(0xFF000000u, (s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF, s >> 24);
      ASSERT_EQ(argb[(10 + y) * px.width + 10 + x], expected) << x << "," << y;
    }
  EXPECT_EQ(renderer().resampled().size(), 1u);
  const std::uint64_t made = renderer().resampled().made();
  // The same size elsewhere is the same picture; a screen without it lets it go.
  renderer().BeginFrame(Color::Black());
  renderer().DrawTexture(kPixels, Box(200, 300, 20, 20), t.get(), {0, 0, 1, 1}, Color::White());
  renderer().EndFrame();
  EXPECT_EQ(renderer().resampled().made(), made);
  renderer().BeginFrame(Color::Black());
  renderer().FillRect(kPixels, Box(0, 0, 5, 5), Color::White());
  renderer().EndFrame();
  EXPECT_EQ(renderer().resampled().size(), 0u);
}

TEST_F(ScaledBlitTest, ASpriteThatStopsChangingSizeIsDrawnResampledInTheNextFrame) {
  TexturePtr t = DiscTexture();
  ASSERT_TRUE(t);
  auto frame = [&](float side) {
    renderer().BeginFrame(Color::Black());
    renderer().DrawTexture(kPixels, Box(10, 10, side, side), t.get(), {0, 0, 1, 1}, Color::White());
    return renderer().EndFrame();
  };
  frame(18);
  frame(19);
  EXPECT_TRUE(frame(20));  // still growing: sampled as drawn
  // The same frame again is drawn anew, now from the resampled picture.
  EXPECT_TRUE(frame(20));
  const Pixels px = Output();
  const std::vector<std::uint32_t> argb = Argb(px);
  const Resampled want = Resample(t->pixels(), kSide, kSide, 0, 0, kSide, kSide, 20, 20);
  int differ = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const std::uint32_t s = want.pixels[y * 20 + x];
      differ += argb[(10 + y) * px.width + 10 + x] !=
                software::Over(0xFF000000u, (s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF, s >> 24);
    }
  EXPECT_EQ(differ, 0);
  // And then it is left alone.
  EXPECT_FALSE(frame(20));
  // Read back (a screenshot) while it grows, it reads as the next frame would show it.
  frame(22);
  frame(24);
  const std::vector<std::uint32_t> read = Argb(Output());
  const Resampled grown = Resample(t->pixels(), kSide, kSide, 0, 0, kSide, kSide, 24, 24);
  differ = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const std::uint32_t s = grown.pixels[y * 24 + x];
      differ += read[(10 + y) * px.width + 10 + x] !=
                software::Over(0xFF000000u, (s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF, s >> 24);
    }
  EXPECT_EQ(differ, 0);
}

TEST_F(ScaledBlitTest,
       ManyNewSpritesInOneFrameAreDrawnResampledOverTheNextFramesAndAtOnceWhenRead) {
  TexturePtr t = DiscTexture();
  ASSERT_TRUE(t);
  // A screen of new sprites, each at a size of its own: more than one frame's budget.
  constexpr int kSprites = 24;
  auto draw = [&] {
    renderer().BeginFrame(Color(0.1f, 0.2f, 0.3f, 1));
    for (int i = 0; i < kSprites; ++i) {
      const float side = 150.0f + i;
      renderer().DrawTexture(kPixels, Box((i % 3) * 175.0f, (i / 3) * 110.0f, side, side), t.get(),
                             {0, 0, 1, 1}, Color::White());
    }
  };
  auto raw = [&] {  // the output as the window would show it, not settled as a read is
    std::vector<std::uint32_t> px(static_cast<std::size_t>(renderer().width()) *
                                  renderer().height());
    EXPECT_EQ(SDL_RenderReadPixels(renderer().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                                   renderer().width() * 4),
              0);
    return px;
  };
  // Read back, the frame resamples them all.
  draw();
  const std::vector<std::uint32_t> want = Argb(Output());
  EXPECT_EQ(renderer().resampled().made(), std::uint64_t{kSprites});
  // A screen without them lets them go.
  renderer().BeginFrame(Color::Black());
  renderer().EndFrame();
  ASSERT_EQ(renderer().resampled().size(), 0u);

  draw();
  ASSERT_TRUE(renderer().EndFrame());
  const std::uint64_t first = renderer().resampled().made() - kSprites;
  EXPECT_GE(first, 1u);
  EXPECT_LT(first, std::uint64_t{kSprites});
  EXPECT_NE(raw(), want);  // the rest sampled as drawn
  // The same frame again makes the rest, a budget a frame, until it is left alone.
  int frames = 0;
  for (draw(); renderer().EndFrame(); draw()) ASSERT_LE(++frames, kSprites);
  EXPECT_GE(frames, 1);
  EXPECT_EQ(renderer().resampled().made(), 2u * kSprites);
  EXPECT_EQ(raw(), want);
}

TEST_F(ScaledBlitTest, AnUnscaledDrawIsTheNearestSampleBlitAsBefore) {
  TexturePtr t = DiscTexture();
  ASSERT_TRUE(t);
  // Whole and fractional positions, mirrored and not: the texture's own size each time.
  struct Case {
    float x, y;
    bool mirrored;
  };
  for (const Case& c :
       {Case{12, 30, false}, Case{40.4f, 7.6f, false}, Case{100.5f, 60.25f, true}}) {
    SCOPED_TRACE(c.x);
    renderer().BeginFrame(Color(0.1f, 0.2f, 0.3f, 1));
    // A mirrored draw is a box of negative width.
    Rect box = Box(c.x, c.y, kSide, kSide);
    if (c.mirrored) box = {box.x + box.width, box.y, -box.width, box.height};
    renderer().DrawTexture(kPixels, box, t.get(), {0, 0, 1, 1}, Color(1, 1, 1, 0.8f));
    renderer().EndFrame();
    const Pixels px = Output();
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    software::Clear(s, {26, 51, 77, 255});
    software::Blit(s, {0, 0, px.width, px.height}, t->pixels(), kSide, kSide, 0, 0, kSide, kSide,
                   c.x, c.y, c.x + kSide, c.y + kSide, c.mirrored, false, {255, 255, 255, 204});
    const std::vector<std::uint32_t> got = Argb(px);
    int differ = 0;
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x)
        differ +=
            got[y * px.width + x] != reinterpret_cast<std::uint32_t*>(
                                         static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
    SDL_FreeSurface(s);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(renderer().resampled().size(), 0u);
  }
}

}  // namespace
}  // namespace zv::test

// The vector kernels of the software blitter against its scalar one: the same bytes for
// every width (tails included), alpha, tint, scale, mirror and clip.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/pixel_rows.h"
#include "engine/render/software_blitter.h"

namespace zv::test {
namespace {

using software::Rgba8;
using software::RowKernel;

constexpr int kW = 83;  // odd, so rows end in a tail shorter than a vector
constexpr int kH = 41;

// An ARGB8888 surface with pixels of every kind: clear, opaque, partly transparent.
struct Target {
  explicit Target(std::uint32_t seed)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)) {
    std::mt19937 rng(seed);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint32_t v = rng();
        if (x % 7 == 0) v |= 0xFF000000u;
        if (x % 11 == 0) v &= 0x00FFFFFFu;
        Row(y)[x] = v;
      }
  }
  ~Target() { SDL_FreeSurface(surface); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            y * surface->pitch);
  }
  bool SameAs(const Target& o) const {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Row(y)[x] != o.Row(y)[x]) return false;
    return true;
  }
  SDL_Surface* surface;
};

// Runs draw once with the scalar kernel and once with each wider one the processor has,
// on the same starting pixels, and expects the same bytes.
template <typename Draw>
void ExpectKernelsAgree(const Draw& draw, const std::string& what) {
  const RowKernel best = software::BestRowKernel();
  Target reference(3);
  software::UseRowKernel(RowKernel::Scalar);
  draw(reference.surface);
  for (RowKernel k : {RowKernel::Sse2, RowKernel::Avx2}) {
    if (static_cast<int>(k) > static_cast<int>(best)) continue;
    Target wide(3);
    software::UseRowKernel(k);
    draw(wide.surface);
    EXPECT_TRUE(wide.SameAs(reference)) << what << " with kernel " << static_cast<int>(k);
  }
  software::UseRowKernel(best);
}

// Source art as the game has it: clear and opaque runs, white shape pixels, soft edges.
std::vector<std::uint32_t> Art(int w, int h) {
  std::mt19937 rng(11);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < px.size(); ++i) {
    const std::size_t run = i / 9 % 5;
    px[i] = run == 0   ? 0u
            : run == 1 ? 0xFFFFFFFFu
            : run == 2 ? 0xFF000000u | (rng() & 0xFFFFFF)
            : run == 3 ? ((rng() % 254 + 1) << 24) | 0xFFFFFF
                       : static_cast<std::uint32_t>(rng());
  }
  return px;
}

const Rgba8 kTints[] = {{255, 255, 255, 255}, {255, 255, 255, 1},  {255, 255, 255, 128},
                        {200, 90, 30, 255},   {20, 200, 255, 254}, {0, 0, 0, 77}};
const PixelRect kClips[] = {{0, 0, kW, kH}, {3, 2, 17, 30}, {-10, -10, 500, 500}, {40, 5, 1, 1}};

TEST(BlitKernelTest, BlitMatchesTheScalarKernel) {
  const int tw = 37, th = 19;
  const std::vector<std::uint32_t> art = Art(tw, th);
  struct Box {
    float x0, y0, x1, y1;
    bool flipX, flipY;
  };
  const Box boxes[] = {
      {0, 0, 37, 19, false, false},                // 1:1
      {1.5f, 2.25f, 38.5f, 21.25f, false, false},  // 1:1 between pixels
      {-5, -3, 80, 40, false, false},              // stretched past the edges
      {4, 4, 9, 30, true, false},                  // narrow, mirrored
      {10, 3, 70, 8, false, true},                 // squashed, flipped
      {0, 0, 83, 41, true, true},                  // the whole target
  };
  for (const Box& b : boxes)
    for (const Rgba8& tint : kTints)
      for (const PixelRect& clip : kClips)
        ExpectKernelsAgree(
            [&](SDL_Surface* s) {
              software::Blit(s, clip, art.data(), tw, th, 0, 0, tw, th, b.x0, b.y0, b.x1, b.y1,
                             b.flipX, b.flipY, tint);
            },
            "a blit to " + std::to_string(b.x0) + "," + std::to_string(b.y0) + " tinted alpha " +
                std::to_string(tint.a) + " clipped at " + std::to_string(clip.x));
}

TEST(BlitKernelTest, FillMatchesTheScalarKernelForEveryWidthAndAlpha) {
  for (int width = 1; width <= 20; ++width)
    for (std::uint8_t alpha : {1, 2, 64, 127, 128, 200, 254, 255})
      for (const PixelRect& clip : kClips)
        ExpectKernelsAgree(
            [&](SDL_Surface* s) {
              software::FillRect(s, clip, 2.0f, 1.0f, 2.0f + width * 3.7f, 40.0f,
                                 {30, 160, 250, alpha});
            },
            "a fill " + std::to_string(width) + " wide, alpha " + std::to_string(alpha));
}

}  // namespace
}  // namespace zv::test

// Resampling a sprite to the size it is drawn at, which a scaled sprite costs once, on the
// first frame that shows it at that size: a 480 x 480 tile shrunk 3.7 times and to 76
// pixels, a 128 x 128 icon enlarged twice, and a full-screen picture to half its size.
#include "engine/render/resample.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint32_t> Picture(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 5;
      px[static_cast<std::size_t>(y) * w + x] =
          inside ? 0xFF000000u | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x80 : 0;
    }
  return px;
}

void BM_Resample(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int ow = static_cast<int>(state.range(2)), oh = static_cast<int>(state.range(3));
  const std::vector<std::uint32_t> px = Picture(w, h);
  for (auto _ : state) {
    zv::software::Resampled r = zv::software::Resample(px.data(), w, h, 0, 0, static_cast<float>(w),
                                                       static_cast<float>(h), ow, oh);
    benchmark::DoNotOptimize(r.pixels.data());
  }
  state.counters["out_pixels"] = static_cast<double>(ow) * oh;
}
BENCHMARK(BM_Resample)
    ->Args({480, 480, 130, 130})
    ->Args({480, 480, 76, 76})
    ->Args({128, 128, 256, 256})
    ->Args({1080, 1920, 540, 960})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

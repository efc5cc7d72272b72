#include "engine/render/resample.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zv::software {

namespace {

// The texels one output pixel of an axis reads: weights (summing to one) of the texels
// from first on.
struct Taps {
  std::vector<int> first;
  std::vector<int> offset;  // into weights; one more entry than pixels
  std::vector<float> weights;
};

// The taps of n output pixels over texels [start, start + length) of an axis of size
// texels, reading none outside the rectangle's texels.
Taps AxisTaps(double start, double length, int size, int n) {
  const int lo = std::clamp(static_cast<int>(std::floor(start)), 0, size - 1);
  const int hi = std::clamp(static_cast<int>(std::ceil(start + length)) - 1, lo, size - 1);
  const double k = length / n;
  Taps taps;
  taps.first.reserve(static_cast<std::size_t>(n));
  taps.offset.reserve(static_cast<std::size_t>(n) + 1);
  std::vector<double> w;
  for (int i = 0; i < n; ++i) {
    int first = 0;
    w.clear();
    if (k > 1.0) {
      // Shrinking: the share of the pixel's footprint each texel covers.
      const double a = start + i * k, b = a + k;
      const int t0 = static_cast<int>(std::floor(a)), t1 = static_cast<int>(std::ceil(b)) - 1;
      first = std::clamp(t0, lo, hi);
      w.assign(static_cast<std::size_t>(std::clamp(t1, lo, hi) - first + 1), 0.0);
      for (int t = t0; t <= t1; ++t) {
        const double overlap = std::min(b, t + 1.0) - std::max(a, static_cast<double>(t));
        if (overlap > 0) w[static_cast<std::size_t>(std::clamp(t, lo, hi) - first)] += overlap / k;
      }
    } else {
      // Enlarging (or one to one): between the two texels whose centres are nearest.
      const double p = start + (i + 0.5) * k - 0.5;
      const int t0 = static_cast<int>(std::floor(p));
      const double f = p - t0;
      const int a = std::clamp(t0, lo, hi), b = std::clamp(t0 + 1, lo, hi);
      first = a;
      w.assign(static_cast<std::size_t>(b - a + 1), 0.0);
      w[0] += 1.0 - f;
      w[static_cast<std::size_t>(b - a)] += f;
    }
    taps.first.push_back(first);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    for (double v : w) taps.weights.push_back(static_cast<float>(v));
  }
  taps.offset.push_back(static_cast<int>(taps.weights.size()));
  return taps;
}

// Rounds a value in [0, 255] to the nearest byte.
inline std::uint32_t RoundByte(float v) {
  return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

inline std::uint32_t Straight(float r, float g, float b, float alpha) {
  const std::uint32_t a = RoundByte(alpha);
  if (a == 0) return 0;
  const float k = 255.0f / alpha;
  auto channel = [k](float v) { return RoundByte(v * k); };
  return (a << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// A premultiplied texel or sum, red, green, blue and alpha: each operation works on the
// four at once, exactly as it would on each alone.
using Quad = float __attribute__((vector_size(16)));

// A row of premultiplied texels (or of sums of them) as four planes, red, green, blue and
// alpha, so that the loops over it work on many texels at once.
class Planes {
 public:
  explicit Planes(int n) : n_(n), values_(static_cast<std::size_t>(n) * 4) {}
  float* plane(int c) { return values_.data() + static_cast<std::size_t>(c) * n_; }
  const float* plane(int c) const { return values_.data() + static_cast<std::size_t>(c) * n_; }
  int size() const { return n_; }
  void Clear() { std::fill(values_.begin(), values_.end(), 0.0f); }

 private:
  int n_;
  std::vector<float> values_;
};

void Premultiply(const std::uint32_t* src, Planes& out) {
  float* __restrict r = out.plane(0);
  float* __restrict g = out.plane(1);
  float* __restrict b = out.plane(2);
  float* __restrict a = out.plane(3);
  for (int x = 0; x < out.size(); ++x) {
    const std::uint32_t p = src[x];
    const float alpha = static_cast<float>(static_cast<int>(p >> 24));
    const float s = alpha * (1.0f / 255.0f);
    r[x] = static_cast<float>(static_cast<int>((p >> 16) & 0xFF)) * s;
    g[x] = static_cast<float>(static_cast<int>((p >> 8) & 0xFF)) * s;
    b[x] = static_cast<float>(static_cast<int>(p & 0xFF)) * s;
    a[x] = alpha;
  }
}

// The premultiplied columns [x0, x0 + n) of the source rows the output rows read, each
// worked out once however many output rows read it (an enlarged picture reads each row
// twice). Rows are asked for in rising order, at most slots of them at once.
class PremultipliedRows {
 public:
  PremultipliedRows(const std::uint32_t* pixels, int width, int x0, int n, int slots)
      : pixels_(pixels),
        width_(width),
        x0_(x0),
        rows_(static_cast<std::size_t>(slots), Planes(n)),
        held_(static_cast<std::size_t>(slots), -1) {}

  const Planes& Row(int y) {
    const std::size_t slot = static_cast<std::size_t>(y) % held_.size();
    if (held_[slot] != y) {
      Premultiply(pixels_ + static_cast<std::size_t>(y) * width_ + x0_, rows_[slot]);
      held_[slot] = y;
    }
    return rows_[slot];
  }

 private:
  const std::uint32_t* pixels_;
  int width_, x0_;
  std::vector<Planes> rows_;
  std::vector<int> held_;
};

}  // namespace

Resampled Resample(const std::uint32_t* pixels, int width, int height, float sx, float sy, float sw,
                   float sh, int outWidth, int outHeight) {
  Resampled out;
  if (!pixels || width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || outWidth <= 0 || outHeight <= 0)
    return out;
  out.width = outWidth;
  out.height = outHeight;
  out.pixels.resize(static_cast<std::size_t>(outWidth) * outHeight);
  const Taps across = AxisTaps(sx, sw, width, outWidth);
  const Taps down = AxisTaps(sy, sh, height, outHeight);
  // The columns any output pixel reads.
  const int x0 = across.first.front();
  const int x1 = across.first.back() + (across.offset.back() - across.offset[outWidth - 1]);
  const int n = x1 - x0;
  int slots = 1;
  for (int j = 0; j < outHeight; ++j) slots = std::max(slots, down.offset[j + 1] - down.offset[j]);
  PremultipliedRows source(pixels, width, x0, n, slots);
  Planes row(n);
  std::vector<Quad> sums(static_cast<std::size_t>(n));
  // Rows first, one output row at a time: a row of sums is all the scratch it needs, with
  // the few source rows it reads.
  for (int j = 0; j < outHeight; ++j) {
    row.Clear();
    for (int t = down.offset[j]; t < down.offset[j + 1]; ++t) {
      const float w = down.weights[t];
      if (w == 0.0f) continue;
      const Planes& src = source.Row(down.first[j] + (t - down.offset[j]));
      for (int c = 0; c < 4; ++c) {
        float* __restrict d = row.plane(c);
        const float* __restrict s = src.plane(c);
        for (int x = 0; x < n; ++x) d[x] += s[x] * w;
      }
    }
    // Then across, from each column's four sums side by side.
    const float *r = row.plane(0), *g = row.plane(1), *b = row.plane(2), *a = row.plane(3);
    for (int x = 0; x < n; ++x) sums[static_cast<std::size_t>(x)] = Quad{r[x], g[x], b[x], a[x]};
    std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(j) * outWidth;
    for (int i = 0; i < outWidth; ++i) {
      Quad q{0, 0, 0, 0};
      const Quad* src = sums.data() + (across.first[i] - x0);
      for (int t = across.offset[i]; t < across.offset[i + 1]; ++t, ++src)
        q += *src * across.weights[t];
      dst[i] = Straight(q[0], q[1], q[2], q[3]);
    }
  }
  return out;
}

ResampleCache::Lookup ResampleCache::Get(const Key& key, const std::uint32_t* pixels, int width,
                                         int height) {
  const bool resized = Resized(key);
  if (auto it = entries_.find(key); it != entries_.end()) {
    MarkUsed(it->second);
    return {&it->second->picture, false};
  }
  if (resized) return {nullptr, true};
  const std::size_t need = static_cast<std::size_t>(key.width) * key.height * 4;
  if (need > cap_) return {};
  // The first picture of a frame is always made, so every put-off one is made in time.
  if (budgeted_ && budget_ > 0 && spent_ >= budget_) return {nullptr, false, true};
  // A new picture means a new screen, most likely: what this frame has not asked for yet
  // belonged to the last one, and goes before the new one is made (the two screens' pictures
  // are not held at once).
  for (auto it = order_.begin(); it != order_.end();) {
    if (it->used) {
      ++it;
      continue;
    }
    bytes_ -= it->picture.bytes();
    entries_.erase(it->key);
    it = order_.erase(it);
  }
  while (bytes_ + need > cap_ && !order_.empty()) {
    bytes_ -= order_.back().picture.bytes();
    entries_.erase(order_.back().key);
    order_.pop_back();
  }
  order_.push_front(
      {key, Resample(pixels, width, height, key.sx, key.sy, key.sw, key.sh, key.width, key.height),
       true});
  ++made_;
  spent_ += Cost(key);
  bytes_ += order_.front().picture.bytes();
  entries_[key] = order_.begin();
  return {&order_.front().picture, false};
}

std::uint64_t ResampleCache::Cost(const Key& key) {
  // Each output row reads the source rows it covers (one more where it straddles two)
  // across the part's width; each output pixel then adds up its taps and is written.
  const double rows = std::ceil(key.sh) + key.height;
  const double perPixel = 3.0 + std::ceil(key.sw / key.width);
  return static_cast<std::uint64_t>(rows * std::ceil(key.sw) +
                                    perPixel * key.width * static_cast<double>(key.height));
}

bool ResampleCache::Resized(const Key& key) {
  Seen& seen = seen_[key.textureId];
  if (seen.frame != frame_) {
    if (seen.frame + 1 == frame_)
      seen.before.swap(seen.keys);
    else
      seen.before.clear();
    seen.keys.clear();
    seen.frame = frame_;
  }
  if (std::find(seen.keys.begin(), seen.keys.end(), key) == seen.keys.end())
    seen.keys.push_back(key);
  return !seen.before.empty() &&
         std::find(seen.before.begin(), seen.before.end(), key) == seen.before.end();
}

void ResampleCache::Touch(const Key& key) {
  if (auto it = entries_.find(key); it != entries_.end()) MarkUsed(it->second);
}

void ResampleCache::MarkUsed(Order::iterator it) {
  it->used = true;
  order_.splice(order_.begin(), order_, it);
}

void ResampleCache::EndFrame() {
  // What was not drawn in this frame or the last tells nothing about the next.
  for (auto it = seen_.begin(); it != seen_.end();)
    it = it->second.frame + 1 < frame_ ? seen_.erase(it) : std::next(it);
  ++frame_;
  spent_ = 0;
  for (auto it = order_.begin(); it != order_.end();) {
    if (it->used) {
      it->used = false;
      ++it;
      continue;
    }
    bytes_ -= it->picture.bytes();
    entries_.erase(it->key);
    it = order_.erase(it);
  }
}

void ResampleCache::Clear() {
  spent_ = 0;
  seen_.clear();
  order_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace zv::software

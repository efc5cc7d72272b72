#include "engine/render/pixel_row_kernels.h"

// Built with AVX2 enabled for this file alone (see src/CMakeLists.txt).
#ifdef __AVX2__
#include <immintrin.h>

namespace zv::software::kernels {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// "over" on 16-bit lanes (b, g, r, a of four pixels per register), exactly as the scalar
// kernel computes it: every sum stays below 65536.
struct Avx2 {
  __m256i zero = _mm256_setzero_si256();
  __m256i one = _mm256_set1_epi16(1);
  __m256i c255 = _mm256_set1_epi16(255);
  __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  __m256i colorMask = Lo(_mm256_set1_epi32(0x00FFFFFF));
  __m256i alphaMask = Lo(alphaBits);

  static __m256i Load(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void Store(std::uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  static bool All(__m256i a, __m256i b) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
  }
  // The first n (1..7) lanes: masked loads and stores touch no pixel past a row's end.
  static __m256i Lanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static __m256i Load(const std::uint32_t* p, __m256i lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
  }
  static void Store(std::uint32_t* p, __m256i lanes, __m256i v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
  }
  static __m256i Lo(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static __m256i Hi(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  __m256i Div255(__m256i x) const {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)),
                             8);
  }
  __m256i Over(__m256i s, __m256i d) const {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, colorMask), a),
                                       _mm256_mullo_epi16(d, _mm256_sub_epi16(c255, a)));
    return _mm256_add_epi16(Div255(x), _mm256_and_si256(a, alphaMask));
  }
};

// Eight pixels of s (tinted first if asked) over d.
template <bool Tinted>
__m256i Blend(const Avx2& k, __m256i s, __m256i d, __m256i tint16) {
  __m256i sl = Avx2::Lo(s), sh = Avx2::Hi(s);
  if constexpr (Tinted) {
    sl = k.Div255(_mm256_mullo_epi16(sl, tint16));
    sh = k.Div255(_mm256_mullo_epi16(sh, tint16));
  }
  return _mm256_packus_epi16(k.Over(sl, Avx2::Lo(d)), k.Over(sh, Avx2::Hi(d)));
}

template <bool Tinted>
void Row(std::uint32_t* __restrict out, const std::uint32_t* __restrict src, int n,
         std::uint32_t tint) {
  const Avx2 k;
  const __m256i white = _mm256_set1_epi32(-1);
  const __m256i tint16 = Avx2::Lo(_mm256_set1_epi32(static_cast<int>(tint)));
  const std::uint32_t solid = (tint >> 24) == 255 ? tint : 0;
  const __m256i solidV = _mm256_set1_epi32(static_cast<int>(solid));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = Avx2::Load(src + i);
    const __m256i alpha = _mm256_and_si256(s, k.alphaBits);
    if (Avx2::All(alpha, k.zero)) continue;
    if constexpr (Tinted) {
      if (solid && Avx2::All(s, white)) {
        Avx2::Store(out + i, solidV);
        continue;
      }
    } else {
      if (Avx2::All(alpha, k.alphaBits)) {
        Avx2::Store(out + i, s);
        continue;
      }
    }
    Avx2::Store(out + i, Blend<Tinted>(k, s, Avx2::Load(out + i), tint16));
  }
  // The tail too, a part of a vector: rows narrower than one (small corner pieces, glyphs)
  // are common. A clear texel's lane blends to the pixel as it was.
  if (i < n) {
    const __m256i lanes = Avx2::Lanes(n - i);
    const __m256i s = Avx2::Load(src + i, lanes);
    Avx2::Store(out + i, lanes, Blend<Tinted>(k, s, Avx2::Load(out + i, lanes), tint16));
  }
}

}  // namespace

void Avx2BlendRow(std::uint32_t* out, const std::uint32_t* src, int n, std::uint32_t tint) {
  if (tint == kOpaqueWhite)
    Row<false>(out, src, n, tint);
  else
    Row<true>(out, src, n, tint);
}

void Avx2BlendColorRow(std::uint32_t* out, int n, std::uint32_t color) {
  const Avx2 k;
  const std::uint32_t a = color >> 24;
  const auto r = static_cast<short>(((color >> 16) & 0xFF) * a);
  const auto g = static_cast<short>(((color >> 8) & 0xFF) * a);
  const auto b = static_cast<short>((color & 0xFF) * a);
  // b * a, g * a, r * a and 0 per pixel; a joins the alpha lane after the divide.
  const __m256i source = _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
  const __m256i inv = _mm256_set1_epi16(static_cast<short>(255 - a));
  const __m256i alphaAdd = _mm256_and_si256(_mm256_set1_epi16(static_cast<short>(a)), k.alphaMask);
  auto blend = [&](__m256i d) {
    const __m256i lo = _mm256_add_epi16(
        k.Div255(_mm256_add_epi16(source, _mm256_mullo_epi16(Avx2::Lo(d), inv))), alphaAdd);
    const __m256i hi = _mm256_add_epi16(
        k.Div255(_mm256_add_epi16(source, _mm256_mullo_epi16(Avx2::Hi(d), inv))), alphaAdd);
    return _mm256_packus_epi16(lo, hi);
  };
  int i = 0;
  for (; i + 8 <= n; i += 8) Avx2::Store(out + i, blend(Avx2::Load(out + i)));
  if (i < n) {
    const __m256i lanes = Avx2::Lanes(n - i);
    Avx2::Store(out + i, lanes, blend(Avx2::Load(out + i, lanes)));
  }
}

}  // namespace zv::software::kernels
#endif

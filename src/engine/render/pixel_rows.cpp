/*
 * Blends rows of 32-bit ARGB pixels over a destination row, from source pixels times a tint or
 * from one flat colour. BlendRow and BlendColorRow call through a pair of function pointers,
 * chosen on first use from what the processor runs and replaced by UseRowKernel. The SSE2 kernels
 * take four pixels at a time and hand the rest of the row to the scalar ones, so both must round
 * alike or a seam would show. Source colour is not premultiplied: the blend itself multiplies it
 * by alpha.
 */
#include "engine/render/pixel_rows.h"

#include <atomic>

#include "engine/render/pixel_row_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZV_X86_KERNELS 1
#endif

namespace zv::software {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The tint as an opaque pixel when it is opaque, else 0: opaque white source pixels (shape
// textures) then become that colour without arithmetic.
inline std::uint32_t SolidTint(std::uint32_t tint) {
  return (tint >> 24) == 255 ? tint : 0;
}

inline std::uint32_t TintedOver(std::uint32_t d, std::uint32_t s, std::uint32_t tint) {
  std::uint32_t a = Div255((s >> 24) * (tint >> 24));
  std::uint32_t r = Div255(((s >> 16) & 0xFF) * ((tint >> 16) & 0xFF));
  std::uint32_t g = Div255(((s >> 8) & 0xFF) * ((tint >> 8) & 0xFF));
  std::uint32_t b = Div255((s & 0xFF) * (tint & 0xFF));
  return Over(d, r, g, b, a);
}

inline std::uint32_t PlainOver(std::uint32_t d, std::uint32_t s) {
  return Over(d, (s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF, s >> 24);
}

// The scalar row, from index i on. Most pixels of UI art are clear or opaque, and shape
// textures are white, so those runs skip the arithmetic.
template <bool Tinted>
void ScalarRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict src, int i, int n,
               std::uint32_t tint) {
  // Here n is the index where the row ends, not a count from i. The runs below may reach it, hence
  // the second check before a single pixel is blended.
  const std::uint32_t solid = SolidTint(tint);
  while (i < n) {
    // Text and icons leave long clear runs: step over four clear pixels at a time.
    while (i + 4 <= n && ((src[i] | src[i + 1] | src[i + 2] | src[i + 3]) >> 24) == 0) i += 4;
    if constexpr (Tinted) {
      if (solid)
        while (i < n && src[i] == kOpaqueWhite) out[i++] = solid;
    } else {
      for (std::uint32_t s; i < n && ((s = src[i]) >> 24) == 0xFFu; ++i) out[i] = s;
    }
    if (i >= n) break;
    const std::uint32_t s = src[i];
    if (s >> 24) out[i] = Tinted ? TintedOver(out[i], s, tint) : PlainOver(out[i], s);
    ++i;
  }
}

// Adapts the scalar kernel to the signature in Kernels, which has no start index.
void ScalarFromStart(std::uint32_t* out, const std::uint32_t* src, int n, std::uint32_t tint) {
  kernels::ScalarBlendRow(out, src, 0, n, tint);
}

void ScalarColorFromStart(std::uint32_t* out, int n, std::uint32_t color) {
  kernels::ScalarBlendColorRow(out, 0, n, color);
}

#ifdef ZV_X86_KERNELS

// The same "over" on 16-bit lanes (b, g, r, a of two pixels per register). Every sum stays
// below 65536 (255 * a + 255 * (255 - a) at most), so the lanes compute exactly what the
// scalar code does.
struct Sse2 {
  __m128i zero = _mm_setzero_si128();
  __m128i one = _mm_set1_epi16(1);
  __m128i c255 = _mm_set1_epi16(255);
  __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Per pixel: the colour lanes, and the alpha lane.
  __m128i colorMask = Lo(_mm_set1_epi32(0x00FFFFFF));
  // Members are initialised in the order they are declared, so alphaBits must stay above this
  // line.
  __m128i alphaMask = Lo(alphaBits);

  static __m128i Load(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void Store(std::uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
  // True only when all four pixels match: each equal pixel sets four of the sixteen mask bits.
  static bool All(__m128i a, __m128i b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
  }
  static __m128i Lo(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static __m128i Hi(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // Division by 255 rounding down, without leaving 16 bits. For 38300 it is (38300 + 1 + 149) >> 8
  // = 150; the largest input, 65025, reaches 65280 before the shift and gives 255.
  __m128i Div255(__m128i x) const {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  }
  // s (already tinted) over d, two pixels.
  __m128i Over(__m128i s, __m128i d) const {
    // Copies each pixel's alpha into all four of its lanes. The source's own alpha lane is masked
    // out of the product and a is added after the divide, so an opaque destination stays opaque:
    // with a = 128, 255 * 127 / 255 + 128 = 255.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, colorMask), a),
                                    _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
    return _mm_add_epi16(Div255(x), _mm_and_si128(a, alphaMask));
  }
};

template <bool Tinted>
void Sse2Row(std::uint32_t* __restrict out, const std::uint32_t* __restrict src, int n,
             std::uint32_t tint) {
  const Sse2 k;
  const __m128i white = _mm_set1_epi32(-1);
  const __m128i tint16 = Sse2::Lo(_mm_set1_epi32(static_cast<int>(tint)));
  const std::uint32_t solid = SolidTint(tint);
  const __m128i solidV = _mm_set1_epi32(static_cast<int>(solid));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = Sse2::Load(src + i);
    const __m128i alpha = _mm_and_si128(s, k.alphaBits);
    // A mixed group takes the full path below and still matches the scalar shortcuts: alpha 0
    // gives d * 255 / 255 = d, and alpha 255 gives the source colour.
    if (Sse2::All(alpha, k.zero)) continue;
    if constexpr (Tinted) {
      if (solid && Sse2::All(s, white)) {
        Sse2::Store(out + i, solidV);
        continue;
      }
    } else {
      if (Sse2::All(alpha, k.alphaBits)) {
        Sse2::Store(out + i, s);
        continue;
      }
    }
    const __m128i d = Sse2::Load(out + i);
    __m128i sl = Sse2::Lo(s), sh = Sse2::Hi(s);
    if constexpr (Tinted) {
      // The tint scales alpha along with the colours: 128 times 128 is 16384, which divides down
      // to 64.
      sl = k.Div255(_mm_mullo_epi16(sl, tint16));
      sh = k.Div255(_mm_mullo_epi16(sh, tint16));
    }
    // Each lane is at most 255 by now, so the saturating pack clips nothing.
    Sse2::Store(out + i, _mm_packus_epi16(k.Over(sl, Sse2::Lo(d)), k.Over(sh, Sse2::Hi(d))));
  }
  // Finishes the up to three pixels left, starting at i. The tint is passed on unchanged, so the
  // scalar side picks the same tinted or plain variant.
  kernels::ScalarBlendRow(out, src, i, n, tint);
}

void Sse2BlendRow(std::uint32_t* out, const std::uint32_t* src, int n, std::uint32_t tint) {
  if (tint == kOpaqueWhite)
    Sse2Row<false>(out, src, n, tint);
  else
    Sse2Row<true>(out, src, n, tint);
}

// The source term is the same for each pixel, so it is worked out once. 0x80000000 over opaque
// white gives 255 * 127 / 255 = 127 per colour and 127 + 128 = 255 for alpha, so 0xFF7F7F7F.
void Sse2BlendColorRow(std::uint32_t* out, int n, std::uint32_t color) {
  const Sse2 k;
  const std::uint32_t a = color >> 24;
  const std::uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  // b * a, g * a, r * a and 0 per pixel; a joins the alpha lane after the divide.
  const __m128i source = _mm_set_epi16(0, static_cast<short>(r * a), static_cast<short>(g * a),
                                       static_cast<short>(b * a), 0, static_cast<short>(r * a),
                                       static_cast<short>(g * a), static_cast<short>(b * a));
  // Products up to 65025 do not fit a signed short, but the cast keeps their bits and the lanes
  // are treated as unsigned.
  const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - a));
  const __m128i alphaAdd = _mm_and_si128(_mm_set1_epi16(static_cast<short>(a)), k.alphaMask);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i d = Sse2::Load(out + i);
    const __m128i lo =
        _mm_add_epi16(k.Div255(_mm_add_epi16(source, _mm_mullo_epi16(Sse2::Lo(d), inv))), alphaAdd);
    const __m128i hi =
        _mm_add_epi16(k.Div255(_mm_add_epi16(source, _mm_mullo_epi16(Sse2::Hi(d), inv))), alphaAdd);
    Sse2::Store(out + i, _mm_packus_epi16(lo, hi));
  }
  kernels::ScalarBlendColorRow(out, i, n, color);
}

#endif

struct Kernels {
  void (*blend)(std::uint32_t*, const std::uint32_t*, int, std::uint32_t);
  void (*color)(std::uint32_t*, int, std::uint32_t);
};

Kernels KernelsOf(RowKernel k) {
#ifdef ZV_X86_KERNELS
  if (k == RowKernel::Avx2) return {kernels::Avx2BlendRow, kernels::Avx2BlendColorRow};
  if (k == RowKernel::Sse2) return {Sse2BlendRow, Sse2BlendColorRow};
#endif
  (void)k;
  return {ScalarFromStart, ScalarColorFromStart};
}

std::atomic<RowKernel>& Active() {
  static std::atomic<RowKernel> active{BestRowKernel()};
  return active;
}

// Holds the resolved pointers so that a blend need not choose a kernel per row. It is filled from
// Active once; after that only UseRowKernel changes it.
Kernels& Current() {
  static Kernels current = KernelsOf(Active().load());
  return current;
}

}  // namespace

RowKernel BestRowKernel() {
#ifdef ZV_X86_KERNELS
  static const RowKernel best = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return RowKernel::Avx2;
    if (__builtin_cpu_supports("sse2")) return RowKernel::Sse2;
    return RowKernel::Scalar;
  }();
  return best;
#else
  return RowKernel::Scalar;
#endif
}

RowKernel ActiveRowKernel() {
  return Active().load();
}

void UseRowKernel(RowKernel kernel) {
  const RowKernel best = BestRowKernel();
  // Keeps a kernel the processor cannot run from being installed. The comparison works only while
  // RowKernel's values rise from the narrowest kernel to the widest.
  if (static_cast<int>(kernel) > static_cast<int>(best)) kernel = best;
  // Both are set together: ActiveRowKernel reports the first, and the blends call through the
  // second.
  Active().store(kernel);
  Current() = KernelsOf(kernel);
}

void BlendRow(std::uint32_t* out, const std::uint32_t* src, int n, std::uint32_t tint) {
  Current().blend(out, src, n, tint);
}

void BlendColorRow(std::uint32_t* out, int n, std::uint32_t color) {
  Current().color(out, n, color);
}

namespace kernels {

void ScalarBlendRow(std::uint32_t* out, const std::uint32_t* src, int from, int n,
                    std::uint32_t tint) {
  if (tint == kOpaqueWhite)
    ScalarRow<false>(out, src, from, n, tint);
  else
    ScalarRow<true>(out, src, from, n, tint);
}

// Starting at from lets the SSE2 kernel pass its leftover pixels; with from equal to n nothing is
// written.
void ScalarBlendColorRow(std::uint32_t* out, int from, int n, std::uint32_t color) {
  const std::uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  const std::uint32_t a = color >> 24;
  for (int i = from; i < n; ++i) out[i] = Over(out[i], r, g, b, a);
}

}  // namespace kernels

}  // namespace zv::software

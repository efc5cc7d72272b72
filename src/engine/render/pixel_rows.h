#pragma once

#include <cstdint>

namespace zv::software {

// The per-pixel loops of the software blitter: rows of ARGB8888 pixels blended with the
// straight-alpha "over" the blitter defines. Every kernel gives the same bytes as the
// scalar one; the widest the processor runs is picked at the first call.

inline std::uint32_t Div255(std::uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// Straight-alpha "over"; a = 0 leaves the pixel as it was and a = 255 replaces it.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                          std::uint32_t a) {
  std::uint32_t inv = 255 - a;
  std::uint32_t dr = Div255(r * a + ((d >> 16) & 0xFF) * inv);
  std::uint32_t dg = Div255(g * a + ((d >> 8) & 0xFF) * inv);
  std::uint32_t db = Div255(b * a + (d & 0xFF) * inv);
  std::uint32_t da = a + Div255((d >> 24) * inv);
  return (da << 24) | (dr << 16) | (dg << 8) | db;
}

enum class RowKernel { Scalar, Sse2, Avx2 };

// The kernel in use, and a way to pick another (the scalar one is the reference the others
// are tested against); asking for one the processor lacks picks the best it has.
RowKernel ActiveRowKernel();
void UseRowKernel(RowKernel kernel);
// The best kernel this processor runs.
RowKernel BestRowKernel();

// src[0..n) multiplied channel by channel by the tint (an ARGB pixel; opaque white leaves
// the source as it is) and blended over out[0..n).
void BlendRow(std::uint32_t* out, const std::uint32_t* src, int n, std::uint32_t tint);

// One colour (ARGB, alpha 1..254) blended over out[0..n).
void BlendColorRow(std::uint32_t* out, int n, std::uint32_t color);

}  // namespace zv::software

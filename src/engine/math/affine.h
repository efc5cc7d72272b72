/*
 * Stores a 2D affine transform as a 2x2 matrix with a translation, and composes, applies, inverts
 * and decomposes it. A product applies its right-hand operand first, so a parent's transform
 * stands to the left of its child's.
 */
#pragma once

#include <cmath>

#include "engine/math/vec2.h"

namespace zv {

// A 2D affine transform: p' = [a c; b d] p + [tx ty].
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Identity() { return {}; }
  constexpr bool operator==(const Affine&) const = default;
  // Scale, then rotate (degrees, counter-clockwise), then translate.
  static Affine TRS(Vec2 t, float rotationDeg, Vec2 s) {
    float r = rotationDeg * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine Inverse() const {
    float det = a * d - b * c;
    // A matrix with almost no determinant, such as one with a zero scale, gives the identity
    // instead of a division by nearly zero.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  float RotationDeg() const { return std::atan2(b, a) * kRad2Deg; }
  Vec2 ScaleFactors() const {
    float sx = std::sqrt(a * a + b * b);
    // The determinant carries mirroring into y: scale (-2, 3) has determinant -6 and sx 2, so the
    // factors are (2, -3).
    float det = a * d - b * c;
    return {sx, sx > 1e-12f ? det / sx : 0.0f};
  }
};

}  // namespace zv

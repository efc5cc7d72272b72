/*
 * Measures colour difference by decoding both colours to linear light, converting them to CIELAB
 * and taking the straight-line distance there.
 */
#include "perception.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace calibrate {
namespace {

double Linear(float channel) {
  const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  // The linear branch meets the cube root at t = (6/29)^3, about 0.0089, where both give 6/29.
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

// sRGB (D65) to CIELAB.
std::array<double, 3> Lab(const zv::Color& c) {
  const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  // Dividing x and z by the D65 white point brings white to about (1, 1, 1), hence L near 100 and
  // a, b near 0.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

}  // namespace

double DeltaE(const zv::Color& a, const zv::Color& b) {
  const auto la = Lab(a), lb = Lab(b);
  return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                   (la[2] - lb[2]) * (la[2] - lb[2]));
}

}  // namespace calibrate

#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace zv {

// A read-back frame: RGBA bytes, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) from the top-left; transparent black outside the frame.
  Color At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return Color::FromRgba8(p[0], p[1], p[2], p[3]);
  }
};

}  // namespace zv

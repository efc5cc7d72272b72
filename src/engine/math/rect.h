#pragma once

#include <iterator>

#include "engine/math/vec2.h"

namespace zv {

// An axis-aligned rectangle: x, y is the lower-left corner (y up).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;

  // The smallest rectangle holding every point of a non-empty list.
  template <typename Points>
  static constexpr Rect Enclosing(const Points& points) {
    auto it = std::begin(points);
    Vec2 lo = *it;
    Vec2 hi = *it;
    for (; it != std::end(points); ++it) {
      lo = {lo.x < it->x ? lo.x : it->x, lo.y < it->y ? lo.y : it->y};
      hi = {hi.x > it->x ? hi.x : it->x, hi.y > it->y ? hi.y : it->y};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace zv

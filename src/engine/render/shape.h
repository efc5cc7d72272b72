#pragma once

namespace zv {

// What an image or sprite renderer without a sprite fills its rectangle with.
enum class Shape { Rect, RoundedRect, Circle, Polygon };

}  // namespace zv

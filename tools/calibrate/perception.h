#pragma once

#include "engine/math/color.h"

namespace calibrate {

// CIE76 colour difference (Delta E*ab) between two sRGB colours as a screen shows them
// (channels clamped to [0, 1]); about 2.3 is one just-noticeable difference.
double DeltaE(const zv::Color& a, const zv::Color& b);

}  // namespace calibrate

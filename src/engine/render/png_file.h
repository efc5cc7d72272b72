#pragma once

#include <string>

#include "engine/render/pixels.h"

namespace zv {

// Writes pixels as a PNG file (SDL2_image), making its folder when missing. False, with
// the reason logged, when the pixels are empty or the file cannot be written.
bool WritePng(const Pixels& pixels, const std::string& path);

}  // namespace zv

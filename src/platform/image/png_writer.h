#pragma once

#include <string>

#include "platform/image/image_decoder.h"

namespace zv::platform {

// Writes an RGBA image as a PNG file (SDL2_image), making its folder when missing. False,
// with the reason logged, when the image is empty or the file cannot be written.
bool WritePng(const RgbaImage& image, const std::string& path);

}  // namespace zv::platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv::platform {

// Decoded pixels: rows top to bottom, 4 bytes (R, G, B, A) per pixel, no padding.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// PNG and JPEG from bytes in memory (SDL2_image). Garbage, other formats, images
// larger than kMaxImageSide on a side and images of more than kMaxImagePixels are
// refused (logged, nullopt). The size is read from the header before decoding, so a tiny
// file claiming a huge picture costs nothing.
class ImageDecoder {
 public:
  static constexpr int kMaxImageSide = 8192;
  // 64 MiB of RGBA: decoding holds a few copies of it, so a full 8192 x 8192 is too much.
  static constexpr std::uint64_t kMaxImagePixels = 4096ull * 4096ull;

  static std::optional<RgbaImage> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace zv::platform

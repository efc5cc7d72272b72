/*
 * Turns PNG or JPEG bytes into tightly packed RGBA. The size is first read from the header by
 * PngSize or JpegSize and held against the limits; only then does SDL_image decode, after which
 * the surface is converted and copied out. A failed step logs and ends the decode with nullopt.
 */
#include "platform/image/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string_view>

#include "engine/core/log.h"

namespace zv::platform {
namespace {

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Most significant byte first, as PNG stores it: 00 00 04 38 gives 1080.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}
std::uint32_t Be16(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}

// PNG: the signature, then IHDR as the first chunk with width and height.
std::optional<Size> PngSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // so the reads below stay in bounds.
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return std::nullopt;
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return Size{Be32(b.data() + 16), Be32(b.data() + 20)};
}

// JPEG: walk the marker segments up to the first start-of-frame.
std::optional<Size> JpegSize(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    const std::uint32_t length = Be16(b.data() + i + 2);
    // The length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie in the same range but are not frame headers, so they carry no picture
    // size.
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // From i: marker (2), length (2), precision (1), height (2), width (2), nine bytes in all.
      if (i + 9 > b.size()) return std::nullopt;
      return Size{Be16(b.data() + i + 7), Be16(b.data() + i + 5)};
    }
    // The marker's two bytes are not in length: at i = 2 a length of 16 leads to 20.
    i += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<RgbaImage> ImageDecoder::Decode(std::span<const std::uint8_t> bytes) {
  std::optional<Size> size = PngSize(bytes);
  if (!size) size = JpegSize(bytes);
  if (!size) {
    Log::Errorf("Image data of {} bytes is neither PNG nor JPEG", bytes.size());
    return std::nullopt;
  }
  if (size->width == 0 || size->height == 0 || size->width > kMaxImageSide ||
      size->height > kMaxImageSide) {
    Log::Errorf("Image of {}x{} refused: each side must be 1 to {}", size->width, size->height,
                kMaxImageSide);
    return std::nullopt;
  }
  // 8192x2048 is exactly the limit and passes; 8192x2049 does not.
  if (std::uint64_t{size->width} * size->height > kMaxImagePixels) {
    Log::Errorf("Image of {}x{} refused: more than {} pixels", size->width, size->height,
                kMaxImagePixels);
    return std::nullopt;
  }
  // SDL takes the length as an int, so the cast below needs this bound.
  if (bytes.size() > static_cast<std::size_t>(SDL_MAX_SINT32)) {
    Log::Errorf("Image data of {} bytes is too large", bytes.size());
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    Log::Errorf("Cannot read image data: {}", SDL_GetError());
    return std::nullopt;
  }
  // The 1 makes SDL_image close rw, even when decoding fails.
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (decoded == nullptr) {
    Log::Errorf("Cannot decode image: {}", IMG_GetError());
    return std::nullopt;
  }
  // RGBA32 means the byte order R, G, B, A in memory on either endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    Log::Errorf("Cannot convert image to RGBA: {}", SDL_GetError());
    return std::nullopt;
  }
  RgbaImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  image.pixels.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad rows, so pitch can exceed width * 4 and one copy of the whole block would skew
    // the picture.
    std::memcpy(image.pixels.data() + row * static_cast<std::size_t>(y),
                src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace zv::platform

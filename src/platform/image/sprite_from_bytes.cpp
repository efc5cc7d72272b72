/*
 * Decodes the bytes and builds the sprite from the pixels, whose buffer is freed when the function
 * returns.
 */
#include "platform/image/sprite_from_bytes.h"

#include "platform/image/image_decoder.h"

namespace zv::platform {

SpritePtr SpriteFromBytes(std::span<const std::uint8_t> bytes) {
  std::optional<RgbaImage> image = ImageDecoder::Decode(bytes);
  if (!image) return nullptr;
  return Sprite::FromRgba(image->width, image->height, image->pixels.data());
}

}  // namespace zv::platform

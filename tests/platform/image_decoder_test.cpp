/*
 * Writes a tiny known picture with SDL_image, reads the file back as bytes and feeds those to the
 * decoder and to the sprite builder on top of it. PNG has to return the exact pixels, JPEG just
 * the size and full opacity. The refusal test damages the same PNG or rewrites its header, and
 * expects no image and a single logged error each time.
 */
#include "platform/image/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/image/sprite_from_bytes.h"
#include "platform/storage/file_system.h"
#include "platform_test_support.h"

namespace zv::platform {
namespace {

class ImageDecoderTest : public test::PlatformTest {
 protected:
  // A 3 × 2 picture with a distinct colour (and alpha) in every pixel, rows from the top.
  static std::vector<std::uint8_t> Pattern() {
    return {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 255,
            10,  20, 30, 128, 40, 50,  60, 0,   255, 255, 255, 255};
  }

  std::vector<std::uint8_t> Encode(bool jpeg) {
    std::vector<std::uint8_t> pixels = Pattern();
    // The surface borrows the pixel memory instead of copying it, so the vector must live until
    // the surface is freed. The pitch of 12 is 3 pixels of 4 bytes.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 3, 2, 32, 12, SDL_PIXELFORMAT_RGBA32);
    const std::string file = Path(jpeg ? "p.jpg" : "p.png");
    const int rc = jpeg ? IMG_SaveJPG(s, file.c_str(), 95) : IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << IMG_GetError();
    return FileSystem::ReadBytes(file).value_or(std::vector<std::uint8_t>{});
  }
};

TEST_F(ImageDecoderTest, PngDecodesToTheSameRgbaPixels) {
  std::optional<RgbaImage> image = ImageDecoder::Decode(Encode(false));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  // PNG is lossless, so even the fully transparent pixel must keep its 40, 50, 60; a decoder that
  // premultiplied alpha would lose them.
  EXPECT_EQ(image->pixels, Pattern());

  SpritePtr sprite = SpriteFromBytes(Encode(false));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 3);
  EXPECT_EQ(sprite->rgba(), Pattern());
}

TEST_F(ImageDecoderTest, JpegDecodesToItsSizeOpaque) {
  std::optional<RgbaImage> image = ImageDecoder::Decode(Encode(true));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  ASSERT_EQ(image->pixels.size(), 24u);
  // Every fourth byte from index 3 is alpha. Colours are left out because JPEG changes them.
  for (std::size_t i = 3; i < 24; i += 4) EXPECT_EQ(image->pixels[i], 255);
}

TEST_F(ImageDecoderTest, GarbageTruncatedAndAbsurdImagesAreRefused) {
  const std::vector<std::uint8_t> png = Encode(false);
  // Rewrites the size in the PNG header: after the 8-byte signature and 8 bytes of chunk length
  // and type, width sits at bytes 16 to 19 and height at 20 to 23, highest byte first. 8193
  // becomes 0, 0, 32, 1. The pixel data stays that of the 3 × 2 picture.
  auto withSize = [&](std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = png;
    for (int i = 0; i < 4; ++i) {
      b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
      b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return b;
  };
  const std::string text = "<html>not an image</html>";
  // The last two rows keep both sides below the 8193 of the "too wide" row, so it is the product
  // that is too large: 67,108,864 pixels, and 16,781,312, which is 4096 more than 4096 × 4096.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"jpeg start only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}},
      {"too wide", withSize(8193, 1)},
      {"too tall", withSize(1, 100000)},
      {"zero", withSize(0, 5)},
      {"too many pixels", withSize(8192, 8192)},
      {"just over the pixel cap", withSize(4097, 4096)},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so the count of one below belongs to this image alone.
    errors_.clear();
    EXPECT_FALSE(ImageDecoder::Decode(c.bytes)) << c.what;
    EXPECT_EQ(errors_.size(), 1u) << c.what;
  }
  EXPECT_EQ(SpriteFromBytes({}), nullptr);
}

}  // namespace
}  // namespace zv::platform

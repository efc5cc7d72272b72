#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace zv {

// Nine-slice borders in pixels of the sprite image.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

// An image: RGBA pixels until its texture is made on first draw, so sprites can be loaded
// before any renderer exists and survive a renderer being replaced. A sprite read from a
// PNG file decodes it on first draw (or read of its pixels), lets the pixels go once its
// texture holds them, and decodes the file again when they are asked for.
class Sprite {
 public:
  // An image file (PNG, JPEG); nullptr (logged) when it cannot be read. A PNG is only
  // checked here; damaged pixel data is logged when first drawn and draws nothing.
  static std::shared_ptr<Sprite> LoadFile(const std::string& path);
  // Copies w × h RGBA pixels, rows from the top; nullptr for an empty or missing image.
  static std::shared_ptr<Sprite> FromRgba(int w, int h, const std::uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels, rows from the top (empty when a dropped file's pixels cannot be read).
  const std::vector<std::uint8_t>& rgba() const;
  // True while the sprite holds a CPU copy of its pixels.
  bool holdsPixels() const { return !rgba_.empty(); }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // World sprites measure pixelsPerUnit pixels to one world unit.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1.0f; }
  const SpriteBorder& border() const { return border_; }
  void SetBorder(SpriteBorder b) { border_ = b; }

  // The texture on the current renderer (made on demand); nullptr without a renderer.
  Texture* texture();

 private:
  Sprite(int w, int h, std::vector<std::uint8_t> rgba);
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> rgba_;
  std::string source_;  // the file the pixels came from, empty for pixels made in memory
  mutable bool unreadable_ = false;
  std::string name_;
  float pixelsPerUnit_ = 100.0f;
  SpriteBorder border_;
  TexturePtr texture_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace zv

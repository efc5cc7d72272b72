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
// PNG file has it decoded on the decode worker as soon as it is loaded (a screen or level
// being built), lets the pixels go once its texture holds them, and decodes the file
// again (on the thread that asks) when they are asked for after that.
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
  // While the decode worker still reads the file, the texture waits for it (or, when the
  // worker has not begun it yet, reads it here), unless waiting is off (see
  // WaitForPixels): then nullptr, and notReady() counts it.
  Texture* texture();
  // False while the decode worker has not yet read the file it was given.
  bool ready() const;
  // Whether texture() waits for the worker (on unless the display turns it off, for a
  // window that keeps showing its last frame until a new one's pictures are all there).
  static void WaitForPixels(bool wait);

  // Sprites asked for a texture without waiting before their pixels were ready.
  static std::uint64_t notReady();
  // Files decoded on the decode worker, and decoded where a caller waited for them (a
  // sprite whose pixels were let go and are asked for again, or needed before the
  // worker's turn came).
  static std::uint64_t decodesAhead();
  static std::uint64_t decodesInPlace();

 private:
  Sprite(int w, int h, std::vector<std::uint8_t> rgba);
  struct Ahead;
  void DecodeAhead();
  // Takes the worker's pixels once it has them (waiting for it when asked to).
  bool CollectAhead(bool wait) const;
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> rgba_;
  std::string source_;  // the file the pixels came from, empty for pixels made in memory
  mutable bool unreadable_ = false;
  mutable std::shared_ptr<Ahead> ahead_;  // the decode the worker has not handed over
  std::string name_;
  float pixelsPerUnit_ = 100.0f;
  SpriteBorder border_;
  TexturePtr texture_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace zv

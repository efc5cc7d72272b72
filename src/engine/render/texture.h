#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace zv {

// An SDL texture tied to the renderer that made it. When that renderer is gone SDL has
// already freed the texture, so a stale one reads as null and is never freed twice.
class Texture {
 public:
  // pixels: ARGB8888 pixels for renderers that draw on the CPU, which need no SDL
  // texture (texture may then be null).
  Texture(SDL_Texture* texture, int width, int height, std::uint64_t generation,
          std::vector<std::uint32_t> pixels = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Textures that exist now, and the bytes of pixels they hold.
  static std::size_t live();
  static std::size_t liveBytes();

  // The SDL texture, or nullptr once its renderer has been destroyed.
  SDL_Texture* get() const;
  bool valid() const;
  // Unique for the run: a texture made later never takes an older one's id.
  std::uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes of pixels the texture holds on the CPU or in SDL.
  std::size_t bytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }
  const std::uint32_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
  std::uint64_t generation_;
  std::uint64_t id_;
  std::vector<std::uint32_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace zv

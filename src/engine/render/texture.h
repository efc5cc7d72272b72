#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace zv {

// An SDL texture tied to the renderer that made it. When that renderer is gone SDL has
// already freed the texture, so a stale one reads as null and is never freed twice.
class Texture {
 public:
  // pixels: an ARGB8888 copy for renderers that draw on the CPU (may be empty).
  Texture(SDL_Texture* texture, int width, int height, std::uint64_t generation,
          std::vector<std::uint32_t> pixels = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The SDL texture, or nullptr once its renderer has been destroyed.
  SDL_Texture* get() const;
  bool valid() const { return get() != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint32_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
  std::uint64_t generation_;
  std::vector<std::uint32_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace zv

#pragma once

#include <cstdint>
#include <memory>

struct SDL_Texture;

namespace zv {

// An SDL texture tied to the renderer that made it. When that renderer is gone SDL has
// already freed the texture, so a stale one reads as null and is never freed twice.
class Texture {
 public:
  Texture(SDL_Texture* texture, int width, int height, std::uint64_t generation);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The SDL texture, or nullptr once its renderer has been destroyed.
  SDL_Texture* get() const;
  bool valid() const { return get() != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
  std::uint64_t generation_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace zv

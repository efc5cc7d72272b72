#include "engine/render/texture.h"

#include <SDL.h>

#include "engine/render/renderer.h"

namespace zv {

Texture::Texture(SDL_Texture* texture, int width, int height, std::uint64_t generation,
                 std::vector<std::uint32_t> pixels)
    : texture_(texture),
      width_(width),
      height_(height),
      generation_(generation),
      pixels_(std::move(pixels)) {}

Texture::~Texture() {
  if (SDL_Texture* t = get()) SDL_DestroyTexture(t);
}

SDL_Texture* Texture::get() const {
  return generation_ == Renderer::CurrentGeneration() ? texture_ : nullptr;
}

}  // namespace zv

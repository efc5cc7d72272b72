/*
 * Ties each texture to the renderer generation it was made under, while the constructor and
 * destructor raise and lower shared totals by equal amounts.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include "engine/render/renderer.h"

namespace zv {

namespace {
// Incremented before use, so the first id is 1.
std::uint64_t gNextTextureId = 0;
std::size_t gLive = 0;
std::size_t gLiveBytes = 0;
}  // namespace

Texture::Texture(SDL_Texture* texture, int width, int height, std::uint64_t generation,
                 std::vector<std::uint32_t> pixels)
    : texture_(texture),
      width_(width),
      height_(height),
      generation_(generation),
      id_(++gNextTextureId),
      pixels_(std::move(pixels)) {
  ++gLive;
  gLiveBytes += bytes();
}

Texture::~Texture() {
  --gLive;
  gLiveBytes -= bytes();
  if (SDL_Texture* t = get()) SDL_DestroyTexture(t);
}

std::size_t Texture::live() {
  return gLive;
}

std::size_t Texture::liveBytes() {
  return gLiveBytes;
}

bool Texture::valid() const {
  // A texture drawn on the CPU may have a null SDL handle and still be valid through its pixels.
  return generation_ == Renderer::CurrentGeneration() && (texture_ || !pixels_.empty());
}

SDL_Texture* Texture::get() const {
  return generation_ == Renderer::CurrentGeneration() ? texture_ : nullptr;
}

}  // namespace zv

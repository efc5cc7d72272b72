#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace zv {

Sprite::Sprite(int w, int h, std::vector<std::uint8_t> rgba)
    : width_(w), height_(h), rgba_(std::move(rgba)) {}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Errorf("Sprite: cannot read {}: {}", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Errorf("Sprite: cannot convert {}: {}", path, SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&bytes[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  auto sprite = std::shared_ptr<Sprite>(new Sprite(rgba->w, rgba->h, std::move(bytes)));
  SDL_FreeSurface(rgba);
  auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  sprite->SetName(file.substr(0, file.find_last_of('.')));
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromRgba(int w, int h, const std::uint8_t* rgba) {
  if (w <= 0 || h <= 0 || !rgba) {
    Log::Error("Sprite: empty image");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
  return std::shared_ptr<Sprite>(new Sprite(w, h, std::move(bytes)));
}

Texture* Sprite::texture() {
  if (texture_ && texture_->valid()) return texture_.get();
  Renderer* r = Renderer::Current();
  if (!r) return nullptr;
  texture_ = r->CreateTexture(width_, height_, rgba_.data());
  return texture_ && texture_->valid() ? texture_.get() : nullptr;
}

}  // namespace zv

#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace zv {

Sprite::Sprite(int w, int h, std::vector<std::uint8_t> rgba)
    : width_(w), height_(h), rgba_(std::move(rgba)) {}

namespace {

// RGBA pixels of an image file, rows from the top; false (logged) when it cannot be read.
bool Decode(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& bytes) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Errorf("Sprite: cannot read {}: {}", path, IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Errorf("Sprite: cannot convert {}: {}", path, SDL_GetError());
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  bytes.resize(static_cast<std::size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y)
    std::memcpy(&bytes[static_cast<std::size_t>(y) * w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> bytes;
  if (!Decode(path, w, h, bytes)) return nullptr;
  auto sprite = std::shared_ptr<Sprite>(new Sprite(w, h, std::move(bytes)));
  sprite->source_ = path;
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
  texture_ = r->CreateTexture(width_, height_, rgba().data());
  if (!texture_ || !texture_->valid()) return nullptr;
  // The texture now holds the pixels; a sprite read from a file can read them again.
  if (!source_.empty()) std::vector<std::uint8_t>().swap(rgba_);
  return texture_.get();
}

const std::vector<std::uint8_t>& Sprite::rgba() const {
  if (rgba_.empty() && !source_.empty()) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bytes;
    if (Decode(source_, w, h, bytes) && w == width_ && h == height_) rgba_ = std::move(bytes);
  }
  return rgba_;
}

}  // namespace zv

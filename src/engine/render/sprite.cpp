#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <fstream>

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

// The size a PNG file states in its header, read without decoding it.
bool PngSize(const std::string& path, int& w, int& h) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
      std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return false;
  auto be32 = [&](int at) {
    return static_cast<std::uint32_t>(head[at]) << 24 |
           static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
  };
  std::uint32_t pw = be32(16), ph = be32(20);
  if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> bytes;
  // A PNG is decoded when it is first drawn or read, so screens built and not yet shown
  // cost no decoding; other files are decoded at once.
  if (!PngSize(path, w, h) && !Decode(path, w, h, bytes)) return nullptr;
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
  if (rgba().empty()) return nullptr;
  texture_ = r->CreateTexture(width_, height_, rgba().data());
  if (!texture_ || !texture_->valid()) return nullptr;
  // The texture now holds the pixels; a sprite read from a file can read them again.
  if (!source_.empty()) std::vector<std::uint8_t>().swap(rgba_);
  return texture_.get();
}

const std::vector<std::uint8_t>& Sprite::rgba() const {
  if (rgba_.empty() && !source_.empty() && !unreadable_) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bytes;
    bool read = Decode(source_, w, h, bytes);
    if (read && w == width_ && h == height_) {
      rgba_ = std::move(bytes);
    } else {
      // Tried once: a damaged file draws nothing rather than failing every frame.
      if (read) Log::Errorf("Sprite: {} changed size", source_);
      unreadable_ = true;
    }
  }
  return rgba_;
}

}  // namespace zv

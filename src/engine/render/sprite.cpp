#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/assets/decode_worker.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace zv {

// A decode on the worker: what it read, handed over once done.
struct Sprite::Ahead {
  std::mutex mutex;
  std::condition_variable finished;
  bool started = false;  // the worker has begun: waiting for it beats starting over
  bool taken = false;    // a caller could not wait for the worker's turn and read it
  bool done = false;
  bool read = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

Sprite::Sprite(int w, int h, std::vector<std::uint8_t> rgba)
    : width_(w), height_(h), rgba_(std::move(rgba)) {}

namespace {

bool gWaitForPixels = true;  // main thread only, as drawing is
std::atomic<std::uint64_t> gNotReady{0};
std::atomic<std::uint64_t> gDecodesAhead{0};
std::atomic<std::uint64_t> gDecodesInPlace{0};

// RGBA pixels of an image file, rows from the top; false, with the reason in error, when it
// cannot be read. Runs on any thread: it touches nothing but the file and its surfaces.
bool Decode(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& bytes,
            std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = fmt::format("Sprite: cannot read {}: {}", path, IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = fmt::format("Sprite: cannot convert {}: {}", path, SDL_GetError());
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
  std::string error;
  if (!PngSize(path, w, h) && !Decode(path, w, h, bytes, error)) {
    Log::Error(error);
    return nullptr;
  }
  const bool decoded = !bytes.empty();
  auto sprite = std::shared_ptr<Sprite>(new Sprite(w, h, std::move(bytes)));
  sprite->source_ = path;
  if (!decoded) sprite->DecodeAhead();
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

void Sprite::DecodeAhead() {
  ahead_ = std::make_shared<Ahead>();
  // The job holds the decode weakly: a sprite gone before its turn costs nothing.
  DecodeWorker::Run([path = source_, weak = std::weak_ptr<Ahead>(ahead_)] {
    auto ahead = weak.lock();
    if (!ahead) return;
    {
      std::lock_guard lock(ahead->mutex);
      if (ahead->taken) return;
      ahead->started = true;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool read = Decode(path, w, h, bytes, error);
    ++gDecodesAhead;
    {
      std::lock_guard lock(ahead->mutex);
      ahead->read = read;
      ahead->width = w;
      ahead->height = h;
      ahead->bytes = std::move(bytes);
      ahead->error = std::move(error);
      ahead->done = true;
      ahead->finished.notify_all();
    }
  });
}

bool Sprite::CollectAhead(bool wait) const {
  if (!ahead_) return true;
  Ahead& a = *ahead_;
  std::unique_lock lock(a.mutex);
  if (!a.done) {
    if (!wait) return false;
    if (!a.started) {
      // Still queued behind other pictures: reading it here is sooner (see rgba()).
      a.taken = true;
      lock.unlock();
      ahead_.reset();
      return true;
    }
    a.finished.wait(lock, [&] { return a.done; });
  }
  if (a.read && a.width == width_ && a.height == height_) {
    rgba_ = std::move(a.bytes);
  } else {
    // Tried once: a damaged file draws nothing rather than failing every frame.
    Log::Error(a.read ? fmt::format("Sprite: {} changed size", source_) : a.error);
    unreadable_ = true;
  }
  lock.unlock();
  ahead_.reset();
  return true;
}

bool Sprite::ready() const {
  if (!ahead_) return true;
  std::lock_guard lock(ahead_->mutex);
  return ahead_->done;
}

void Sprite::WaitForPixels(bool wait) {
  gWaitForPixels = wait;
}

Texture* Sprite::texture() {
  if (texture_ && texture_->valid()) return texture_.get();
  Renderer* r = Renderer::Current();
  if (!r) return nullptr;
  if (!CollectAhead(gWaitForPixels)) {
    ++gNotReady;
    return nullptr;
  }
  if (rgba().empty()) return nullptr;
  texture_ = r->CreateTexture(width_, height_, rgba().data());
  if (!texture_ || !texture_->valid()) return nullptr;
  // The texture now holds the pixels; a sprite read from a file can read them again.
  if (!source_.empty()) std::vector<std::uint8_t>().swap(rgba_);
  return texture_.get();
}

const std::vector<std::uint8_t>& Sprite::rgba() const {
  CollectAhead(true);
  if (rgba_.empty() && !source_.empty() && !unreadable_) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool read = Decode(source_, w, h, bytes, error);
    ++gDecodesInPlace;
    if (read && w == width_ && h == height_) {
      rgba_ = std::move(bytes);
    } else {
      // Tried once: a damaged file draws nothing rather than failing every frame.
      Log::Error(read ? fmt::format("Sprite: {} changed size", source_) : error);
      unreadable_ = true;
    }
  }
  return rgba_;
}

std::uint64_t Sprite::notReady() {
  return gNotReady.load();
}

std::uint64_t Sprite::decodesAhead() {
  return gDecodesAhead.load();
}

std::uint64_t Sprite::decodesInPlace() {
  return gDecodesInPlace.load();
}

}  // namespace zv

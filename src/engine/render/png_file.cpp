/*
 * Checks a frame's byte count, wraps its bytes in a temporary SDL surface and has SDL_image encode
 * that to disk.
 */
#include "engine/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace zv {

bool WritePng(const Pixels& pixels, const std::string& path) {
  // SDL will read height rows of width * 4 bytes, so the buffer must hold exactly that: 16 bytes
  // for 2x2.
  if (pixels.empty() ||
      pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
    Log::Errorf("PNG {} not written: the image is empty or malformed", path);
    return false;
  }
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent to make. An error left in ec doesn't stop here; the save below
  // then fails and logs.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // SDL only reads the pixels here; the surface borrows them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32,
      pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Errorf("PNG {} not written: {}", path, SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) Log::Errorf("PNG {} not written: {}", path, IMG_GetError());
  return ok;
}

}  // namespace zv

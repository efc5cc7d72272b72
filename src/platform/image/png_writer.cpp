/*
 * Checks the image, makes the target folder and saves through an SDL surface laid over the
 * caller's pixels, logging each failure.
 */
#include "platform/image/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace zv::platform {

bool WritePng(const RgbaImage& image, const std::string& path) {
  // The cast makes the product size_t, so large sides do not overflow int; a 2 x 3 image needs
  // exactly 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Errorf("PNG {} not written: the image is empty or malformed", path);
    return false;
  }
  // The error code only keeps create_directories from throwing; a folder that could not be made
  // shows up as a failed save.
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // SDL only reads the pixels here; the surface borrows them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
      image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Errorf("PNG {} not written: {}", path, SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) Log::Errorf("PNG {} not written: {}", path, IMG_GetError());
  return ok;
}

}  // namespace zv::platform

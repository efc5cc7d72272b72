// A file the game saved for the player leaves the page as a download under its own name.
#include <emscripten.h>

#include <filesystem>

#include "platform/device/saved_file.h"

namespace {

EM_JS(void, zorvane_offer_download, (const char* path, const char* name),
      { window.zorvaneDevice.download(UTF8ToString(path), UTF8ToString(name)); });

}  // namespace

namespace zv::platform {

std::string SavedFile::Offer(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  zorvane_offer_download(path.c_str(), name.c_str());
  return name;
}

}  // namespace zv::platform

// The browser's share sheet (navigator.share), where it can share files: phones, and some
// desktops' browsers.
#include <emscripten.h>

#include <filesystem>
#include <string>

#include "platform/device/share_sheet.h"

namespace {

// The ternary turns the script's answer into the plain int that TakesFiles compares with 0.
EM_JS(int, zorvane_share_takes_files, (), { return window.zorvaneDevice.canShareFiles() ? 1 : 0; });

EM_JS(void, zorvane_share,
      (const char* text, const char* title, const char* path, const char* name), {
        window.zorvaneDevice.share(UTF8ToString(text), UTF8ToString(title), UTF8ToString(path),
                                   UTF8ToString(name));
      });

}  // namespace

namespace zv::platform {

bool ShareSheet::TakesFiles() {
  return zorvane_share_takes_files() != 0;
}

void ShareSheet::Share(std::string_view text, std::string_view title, const std::string& picture) {
  // Only the last path component is passed as the name: "shots/card.png" gives "card.png", and no
  // picture gives "".
  const std::string name =
      picture.empty() ? std::string() : std::filesystem::path(picture).filename().string();
  // A string_view need not end in a null byte, so both texts are copied; the temporaries live
  // until the call returns.
  zorvane_share(std::string(text).c_str(), std::string(title).c_str(), picture.c_str(),
                name.c_str());
}

}  // namespace zv::platform

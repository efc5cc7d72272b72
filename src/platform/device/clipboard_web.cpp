// The browser's clipboard. A page may write it only in answer to the player (the page runs
// a frame inside the tap's own event, so the game's copy lands there); reading it back
// needs the player's permission and an answer that comes later, so the game reads back
// its own last copy.
#include <emscripten.h>

#include <mutex>

#include "platform/device/clipboard.h"

namespace {

EM_JS(void, zorvane_clipboard_write, (const char* text),
      { window.zorvaneDevice.copy(UTF8ToString(text)); });

struct Copied {
  std::mutex lock;
  std::string text;
};

Copied& LastCopy() {
  static Copied copied;
  return copied;
}

}  // namespace

namespace zv::platform {

void Clipboard::SetText(std::string_view text) {
  std::string copy(text);
  zorvane_clipboard_write(copy.c_str());
  std::lock_guard guard(LastCopy().lock);
  LastCopy().text = std::move(copy);
}

std::string Clipboard::GetText() {
  std::lock_guard guard(LastCopy().lock);
  return LastCopy().text;
}

}  // namespace zv::platform

/*
 * Sends each call either to SDL's clipboard or to a mutex-guarded string in the process, choosing
 * anew by the display's state at that moment. The two are separate: text stored in one is not
 * copied to the other when that state changes.
 */
#include "platform/device/clipboard.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/render/display.h"

namespace zv::platform {
namespace {

struct Memory {
  std::mutex lock;
  std::string text;
};

Memory& InMemory() {
  static Memory memory;
  return memory;
}

bool SystemClipboard() {
  const Display& d = Display::Instance();
  return d.isOpen() && !d.isHeadless();
}

}  // namespace

void Clipboard::SetText(std::string_view text) {
  if (SystemClipboard()) {
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
      Log::Errorf("Cannot set the clipboard: {}", SDL_GetError());
    return;
  }
  std::lock_guard guard(InMemory().lock);
  InMemory().text = std::string(text);
}

std::string Clipboard::GetText() {
  if (SystemClipboard()) {
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    // SDL allocated this text, so it goes back through SDL_free once copied.
    SDL_free(text);
    return result;
  }
  std::lock_guard guard(InMemory().lock);
  return InMemory().text;
}

}  // namespace zv::platform

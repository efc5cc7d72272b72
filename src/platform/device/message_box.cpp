/*
 * Wraps SDL's simple message box with no parent window, turning its zero for success into true.
 */
#include "platform/device/message_box.h"

#include <SDL.h>

namespace zv::platform {

bool ShowErrorMessageBox(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) ==
         0;
}

}  // namespace zv::platform

/*
 * Checks the scheme before looking at the display, so a refused link gives false headless as well.
 * SDL is reached only with an accepted scheme and a real window.
 */
#include "platform/device/url_opener.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/display.h"
#include "platform/net/url.h"

namespace zv::platform {

bool UrlOpener::Open(std::string_view url) {
  const std::string scheme = UrlScheme(url);
  if (scheme != "http" && scheme != "https") {
    Log::Errorf("Link refused, only http and https can be opened: {}", url);
    return false;
  }
  const Display& d = Display::Instance();
  if (!d.isOpen() || d.isHeadless()) {
    Log::Infof("Headless: link not opened: {}", url);
    return true;
  }
  // The copy supplies the terminating null that a string_view does not promise.
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    Log::Errorf("Cannot open link {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace zv::platform

#pragma once

#include <string_view>

namespace zv::platform {

// Hands a web link to the system (the browser or a store app). Only http and https are
// taken: a link from a downloaded document must not start a local program or open a
// local file. Headless, the link is logged and not opened.
class UrlOpener {
 public:
  // True when the link was accepted (opened, or logged headless); false when refused or
  // the system could not open it (logged).
  static bool Open(std::string_view url);
};

}  // namespace zv::platform

#pragma once

#include <string>
#include <string_view>

namespace zv::platform {

// A share sheet that takes a text with a picture file: the browser's (navigator.share)
// where it can share files, as on phones. A desktop has none; Android's share intent is
// reached through the Java bridge instead.
class ShareSheet {
 public:
  static bool TakesFiles();
  // Opens the sheet with TEXT, TITLE and the PNG at PICTURE ("" for none). What the
  // player picks there is not reported back.
  static void Share(std::string_view text, std::string_view title, const std::string& picture);
};

}  // namespace zv::platform

#pragma once

#include <string>

namespace zv::platform {

// Hands the player a file the game saved for them (a screenshot, a share card). On a
// desktop the file stays where it was written and the player is told its path. A
// browser's files live inside the page, so there it goes to the player's downloads under
// its own name, and that name is what they are told.
class SavedFile {
 public:
  // Where the player finds the file at PATH, to be shown to them.
  static std::string Offer(const std::string& path);
};

}  // namespace zv::platform

#pragma once

#include <string>

namespace zv::platform {

// A modal message box for errors that stop the game before its window opens. Returns
// false when there is no display to show it on (the message then only goes to stderr).
bool ShowErrorMessageBox(const std::string& title, const std::string& message);

}  // namespace zv::platform

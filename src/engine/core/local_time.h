#pragma once

#include <string>

namespace zv {

// The local date and time now, formatted by strftime's FORMAT (e.g. "%Y-%m-%d").
std::string LocalTimeText(const char* format);

}  // namespace zv

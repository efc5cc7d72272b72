#include "engine/input/press_log.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

std::FILE* File() {
  // Opened once; kept open for the program's life and flushed line by line, so a reader
  // sees each press as it is handled.
  static std::FILE* file = []() -> std::FILE* {
    const char* path = std::getenv("ZORVANE_PRESS_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "a");
    if (!f) fmt::print(stderr, "zorvane: cannot open the press log \"{}\"\n", path);
    return f;
  }();
  return file;
}

}  // namespace

bool PressLog::enabled() {
  return File() != nullptr;
}

void PressLog::Write(std::string_view what, std::string_view which, double clock) {
  std::FILE* f = File();
  if (!f) return;
  fmt::print(f, "{} {} {:.9f}\n", what, which, clock);
  std::fflush(f);
}

}  // namespace zv

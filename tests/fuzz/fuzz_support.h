#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "../save/memory_save.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at the first byte 0x00: two documents from one input.
inline std::pair<std::string, std::string> TwoParts(std::string_view input) {
  const std::size_t cut = input.find('\0');
  if (cut == std::string_view::npos) return {std::string(input), std::string()};
  return {std::string(input.substr(0, cut)), std::string(input.substr(cut + 1))};
}

// A save back-end in memory, so a harness runs the real store without a disk.
using ::MemorySave;

// Harnesses run millions of inputs: the log would only slow them down.
inline int Quiet() {
  zv::Log::SetQuiet(true);
  return 0;
}

}  // namespace fuzz

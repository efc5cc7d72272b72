#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/log.h"

namespace zv::platform {

// Deeper nesting than any file of the game needs; far below what would exhaust the stack.
inline constexpr std::size_t kJsonDepthLimit = 256;

// True when no array or object in text nests deeper than limit (strings are skipped, so
// brackets inside them do not count). Text that is not JSON may pass; the parser rejects it.
bool JsonNestingWithin(std::string_view text, std::size_t limit);

// The one way the game parses JSON it did not build itself: never throws, and text that is
// not JSON, or nests deeper than depthLimit, comes back as a discarded value (is_discarded()).
template <typename BasicJson = nlohmann::ordered_json>
BasicJson ParseJson(std::string_view text, std::size_t depthLimit = kJsonDepthLimit) {
  if (!JsonNestingWithin(text, depthLimit)) {
    Log::Errorf("JSON text nests deeper than {} levels; not read", depthLimit);
    return BasicJson(BasicJson::value_t::discarded);
  }
  try {
    return BasicJson::parse(text, nullptr, false);
  } catch (const std::exception& e) {
    Log::Errorf("JSON text could not be read: {}", e.what());
    return BasicJson(BasicJson::value_t::discarded);
  }
}

}  // namespace zv::platform

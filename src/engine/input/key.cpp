/*
 * Converts between keys and their script names through one table indexed by the enum's value.
 */
#include "engine/input/key.h"

#include <array>

namespace zv {

namespace {
// Entries must follow the order of Key, because both lookups cast between index and enumerator.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames = {
    "escape", "enter", "space", "up", "down", "left", "right", "w", "a", "s", "d", "tab", "shift"};
}

std::string_view KeyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Aliases work in this direction only; KeyName gives "escape" and "enter".
  if (name == "back" || name == "esc") return Key::Escape;
  if (name == "return") return Key::Enter;
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace zv

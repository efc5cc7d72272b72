#pragma once

#include <optional>
#include <string_view>

namespace zv {

// The keys the game and its automation know about.
// Shift is held as a modifier (Shift+Tab moves the focus back).
enum class Key { Escape, Enter, Space, Up, Down, Left, Right, W, A, S, D, Tab, Shift, Count };

// Lower-case script name of a key ("escape", "up", "w", ...).
std::string_view KeyName(Key key);
// The key for a script name; "back" is Escape (the phone's back button).
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace zv

#pragma once

#include <optional>

#include "engine/input/key.h"

// The dial turned from the keyboard: the arrow keys (or WASD) point it up, right, down or
// left, as a finger held there would. Pressed round in order they turn it as a drag round
// the dial does, so one turn takes four presses and the turn counting needs nothing else.
namespace dial_keys {

// The dial angle a key points at (degrees: 0 up, growing counter-clockwise, as the drag
// sets it), or nothing for a key that is not a direction.
std::optional<float> KeyAngle(zv::Key key);

// Where a press turns a dial now at `dialAngle`: to the quarter of the key when it lies
// next to (or is) the quarter the dial points at. A press straight opposite turns nothing,
// since which way round the dial went would be a guess and a half turn a point for free.
std::optional<float> TurnTo(float dialAngle, zv::Key key);

// The direction key pressed this frame (arrows before WASD), if any.
std::optional<zv::Key> PressedThisFrame();

}  // namespace dial_keys

#pragma once

#include "engine/scene/component.h"

namespace zv {

// Keeps the buttons on this node and below it out of keyboard focus: whole-screen tap
// areas (a dialogue's "tap anywhere") that the keyboard reaches through its own keys.
class FocusSkip : public Component {};

}  // namespace zv

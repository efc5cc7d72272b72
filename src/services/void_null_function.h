#pragma once

#include "engine/core/event.h"

// A callback list that takes nothing and returns nothing: callbacks are added and
// removed, raising calls them in the order added, and a list without callbacks is skipped.
using VoidNullFunction = zv::Event<>;

#pragma once

#include "engine/math/vec2.h"
#include "engine/tween/tween.h"

namespace zv {

class ScrollView;

// Tweens of a scroll view's normalized position ((0, 0) bottom-left, (1, 1) top-right),
// linked to the scroll view (destroying it kills the tween). Like the scroll view's own
// motion they run on real time (SetRealTime(false) makes them follow game time), and each
// step stops any coasting so the two never pull against each other.
TweenHandle TweenNormalizedPosition(ScrollView* scroll, Vec2 target, double duration);
TweenHandle TweenHorizontalNormalizedPosition(ScrollView* scroll, float x, double duration);
TweenHandle TweenVerticalNormalizedPosition(ScrollView* scroll, float y, double duration);

}  // namespace zv

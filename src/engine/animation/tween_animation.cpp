/*
 * Maps the player's time onto an entry's own span before easing it: with a span of 0.2 to 0.6,
 * time 0.3 becomes 0.25.
 */
#include "engine/animation/tween_animation.h"

#include <algorithm>

namespace zv {

void TweenAnimation::Sample(float playerNormalizedTime) {
  float span = maxNormalizedTime - minNormalizedTime;
  // A span near zero switches from 0 to 1 at its end instead of dividing.
  float local = span > 1e-6f ? (playerNormalizedTime - minNormalizedTime) / span
                             : (playerNormalizedTime >= maxNormalizedTime ? 1.0f : 0.0f);
  local = std::clamp(local, 0.0f, 1.0f);
  Apply(curve ? curve(local) : Evaluate(ease, local));
}

}  // namespace zv

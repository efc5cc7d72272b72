#pragma once

#include <memory>

#include "engine/animation/animator.h"

// The house's greeting at the start of every trial: it bounces on its base and its
// windows light up, ready for the people to come.
std::shared_ptr<const zv::AnimationClip> MathHouseClip();

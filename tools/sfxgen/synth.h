#pragma once

#include <vector>

#include "recipe.h"

namespace sfxgen {

// Renders a recipe to mono samples in [-1, 1]. The same recipe always gives the same
// samples.
std::vector<float> Render(const Recipe& recipe);

}  // namespace sfxgen

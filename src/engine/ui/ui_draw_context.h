#pragma once

#include "engine/math/affine.h"

namespace zv {

class Renderer;

// What a graphic needs to draw itself: the renderer, the map from canvas units to output
// pixels, the alpha of the enclosing canvas groups and the canvas's pixels per unit.
struct UiDrawContext {
  Renderer& renderer;
  Affine canvasToPixels;
  float alpha = 1.0f;
  float scale = 1.0f;
};

}  // namespace zv

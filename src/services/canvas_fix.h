#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace zv {
class Canvas;
}

// Sizes the UI root for the screen's aspect: 1080 design units wide and as tall as the
// screen allows, but never taller than 16:9 asks for; on screens wider than 9:16 the root
// keeps 1080 × 1920 and is scaled to fit the height, with letterbox bars switched on.
// It sits on the UI root, directly under the canvas, and works when created and again
// whenever its canvas changes size (a desktop window resized or switched to full screen).
class CanvasFix : public zv::Component {
 public:
  // 16 / 9 as a 32-bit float.
  static inline float maxRate = 1.7777778f;
  static constexpr float kDesignWidth = 1080.0f;

  // Letterbox bars to switch on.
  std::vector<zv::Handle<zv::Node>> black;

  struct Fit {
    zv::Vec2 size;
    float scale = 1.0f;
  };
  // The root's size and scale for a parent rectangle of width w and height h (canvas
  // units) on a screen pixelWidth pixels wide. The divisor is pixelWidth minus 1.
  static Fit Compute(float w, float h, float pixelWidth);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitToParent();
  zv::Event<zv::Canvas*>::Id resizedId_ = 0;
};

#pragma once

#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace zv {

// Finds what the pointer is over: the UI graphics that take raycasts, walked from the
// one drawn last (on top) to the one drawn first. Graphics inside a canvas group that
// does not block raycasts are passed over.
class UiRaycaster {
 public:
  struct Hit {
    Node* node = nullptr;
    // The camera of the canvas that was hit (empty for overlay canvases).
    Handle<Component> camera;
  };
  static Hit Cast(Vec2 screen);

  // World space UI nodes live in to a screen point (design units).
  static Vec2 WorldToScreen(Vec2 world);
  // Screen point to a node's local space (its rectangle's space).
  static Vec2 ScreenToLocal(const Node& node, Vec2 screen);
  // The centre of a node's rectangle on the screen.
  static Vec2 ScreenCenter(const Node& node);
};

}  // namespace zv

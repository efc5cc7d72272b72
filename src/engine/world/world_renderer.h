#pragma once

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace zv {

class Camera;
class Node;
class Renderer;

// Base of what the camera draws in the world: a colour and a sorting order (lower draws
// first; equal orders draw in the order they were enabled).
class WorldRenderer : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

  // Draws every enabled world renderer through the camera.
  static void DrawAll(Renderer& renderer, const Camera& camera);
  // Draws the enabled world renderers on root's subtree (all of them when root is null)
  // through a given map from world units to pixels: a view of the world inside an
  // interface rectangle.
  static void DrawAll(Renderer& renderer, const Affine& worldToPixels, const Node* root);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void DrawWorld(Renderer& renderer, const Affine& worldToPixels) = 0;

  Color color_ = Color::White();
  int sortingOrder_ = 0;
};

}  // namespace zv

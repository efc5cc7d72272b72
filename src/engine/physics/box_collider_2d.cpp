/*
 * Builds a box collider's polygon by sending the four corners around the offset through the body
 * transform, so the corner points themselves carry scale, rotation and skew.
 */
#include "engine/physics/box_collider_2d.h"

#include <array>

namespace zv {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
  Vec2 h = size_ * 0.5f;
  Vec2 o = offset();
  std::array<Vec2, 4> corners = {
      toBody.Apply({o.x - h.x, o.y - h.y}), toBody.Apply({o.x + h.x, o.y - h.y}),
      toBody.Apply({o.x + h.x, o.y + h.y}), toBody.Apply({o.x - h.x, o.y + h.y})};
  sink.Polygon(corners);
}

}  // namespace zv

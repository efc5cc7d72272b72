/*
 * Builds a circle collider whose centre goes through the full body transform, while its radius is
 * multiplied by the larger absolute scale factor.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace zv {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
  Vec2 s = toBody.ScaleFactors();
  float scale = std::max(std::fabs(s.x), std::fabs(s.y));
  sink.Circle(toBody.Apply(offset()), radius_ * scale);
}

}  // namespace zv

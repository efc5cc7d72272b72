/*
 * Builds a capsule from a middle box and two end circles, or from one circle when the size leaves
 * no straight part between the ends.
 */
#include "engine/physics/capsule_collider_2d.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {

void CapsuleCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
  // Scale first (in the node's space), so a stretched capsule keeps round ends.
  Vec2 s = toBody.ScaleFactors();
  Vec2 scaled{std::fabs(size_.x * s.x), std::fabs(size_.y * s.y)};
  // Takes out the scale already multiplied into the sizes and offset, so it is not applied twice.
  // A zero factor stays 0 rather than being divided by.
  Affine turn =
      toBody * Affine::TRS({}, 0.0f, {s.x != 0 ? 1.0f / s.x : 0.0f, s.y != 0 ? 1.0f / s.y : 0.0f});
  Vec2 o = offset().Scale(s);
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float radius = (vertical ? scaled.x : scaled.y) * 0.5f;
  // A vertical capsule of size (0.5, 1) at scale 1 gets radius 0.25 and half 0.25. One wider than
  // tall is clamped to half 0.
  float half = std::max(0.0f, (vertical ? scaled.y : scaled.x) * 0.5f - radius);
  Vec2 axis = vertical ? Vec2{0.0f, half} : Vec2{half, 0.0f};
  Vec2 side = vertical ? Vec2{radius, 0.0f} : Vec2{0.0f, radius};
  if (half > 0.0f) {
    std::array<Vec2, 4> box = {turn.Apply(o - axis - side), turn.Apply(o - axis + side),
                               turn.Apply(o + axis + side), turn.Apply(o + axis - side)};
    sink.Polygon(box);
  }
  sink.Circle(turn.Apply(o + axis), radius);
  if (half > 0.0f) sink.Circle(turn.Apply(o - axis), radius);
}

}  // namespace zv

#pragma once

#include "engine/physics/collider_2d.h"

namespace zv {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A rectangle with round ends inside the given size: a vertical capsule is size.x wide
// with half circles at top and bottom.
class CapsuleCollider2D : public ClonableComponent<CapsuleCollider2D, Collider2D> {
 public:
  explicit CapsuleCollider2D(Vec2 size = {0.5f, 1.0f},
                             CapsuleDirection2D direction = CapsuleDirection2D::Vertical)
      : size_(size), direction_(direction) {}
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

 private:
  Vec2 size_;
  CapsuleDirection2D direction_;
};

}  // namespace zv

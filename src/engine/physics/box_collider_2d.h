#pragma once

#include "engine/physics/collider_2d.h"

namespace zv {

// A rectangle of the given size centred on the offset.
class BoxCollider2D : public ClonableComponent<BoxCollider2D, Collider2D> {
 public:
  explicit BoxCollider2D(Vec2 size = {1.0f, 1.0f}) : size_(size) {}
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

 private:
  Vec2 size_;
};

}  // namespace zv

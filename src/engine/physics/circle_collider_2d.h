#pragma once

#include "engine/physics/collider_2d.h"

namespace zv {

// A circle around the offset. Under a non-uniform scale it takes the larger axis.
class CircleCollider2D : public ClonableComponent<CircleCollider2D, Collider2D> {
 public:
  explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

 private:
  float radius_;
};

}  // namespace zv

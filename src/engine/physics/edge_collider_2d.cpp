#include "engine/physics/edge_collider_2d.h"

namespace zv {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
  for (std::size_t i = 1; i < points_.size(); ++i)
    sink.Edge(toBody.Apply(points_[i - 1] + offset()), toBody.Apply(points_[i] + offset()));
}

}  // namespace zv

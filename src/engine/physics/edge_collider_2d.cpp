/*
 * Builds a row of separate segments between consecutive points, with one radius scaled by the
 * larger axis. Fewer than two points produce no segments.
 */
#include "engine/physics/edge_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace zv {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  // std::max alone would let NaN and positive infinity through, so non-finite values become 0
  // first.
  edgeRadius_ = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine& toBody, ShapeSink& sink) const {
  Vec2 s = toBody.ScaleFactors();
  const float radius = edgeRadius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  for (std::size_t i = 1; i < points_.size(); ++i)
    sink.Edge(toBody.Apply(points_[i - 1] + offset()), toBody.Apply(points_[i] + offset()), radius);
}

}  // namespace zv

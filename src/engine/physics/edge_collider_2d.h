#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace zv {

// A line through the given points (node space, shifted by the offset), solid from both
// sides; ground and walls.
class EdgeCollider2D : public ClonableComponent<EdgeCollider2D, Collider2D> {
 public:
  EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}
  explicit EdgeCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  // Thickness around the line on each side, in node units (scaled with the node).
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(const Affine& toBody, ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_;
  float edgeRadius_ = 0.0f;
};

}  // namespace zv

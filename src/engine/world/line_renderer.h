#pragma once

#include <vector>

#include "engine/world/world_renderer.h"

namespace zv {

// A polyline of a given width, drawn with mitred joins.
class LineRenderer : public ClonableComponent<LineRenderer, WorldRenderer> {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points) { points_ = std::move(points); }
  std::size_t positionCount() const { return points_.size(); }
  void SetPositionCount(std::size_t n) { points_.resize(n); }
  void SetPosition(std::size_t index, Vec2 p) {
    if (index < points_.size()) points_[index] = p;
  }
  float width() const { return width_; }
  void SetWidth(float w) { width_ = w; }
  // World points, or points in the node's local space.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
  // Joins the last point back to the first.
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }

 protected:
  void DrawWorld(Renderer& renderer, const Affine& worldToPixels) override;

 private:
  std::vector<Vec2> points_;
  float width_ = 0.1f;
  bool useWorldSpace_ = true;
  bool loop_ = false;
};

}  // namespace zv

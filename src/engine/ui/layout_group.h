#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace zv {

// Where a layout puts its children when they do not fill it.
enum class ChildAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// Base of the layout groups: places the active UI children of its node. Layouts are
// rebuilt at the end of every frame in which they, their children or their own size
// changed, deepest first; Rebuild does it at once.
class LayoutGroup : public Component {
 public:
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  // Lays out the children now (and sizes the node first if it has a content size fitter).
  void Rebuild();
  // Asks for a rebuild at the end of this frame.
  void SetDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }

  // The size the children need, padding included, for the node's current size on the
  // other axis.
  virtual Vec2 PreferredSize() const = 0;

  // The active UI children the layout places.
  std::vector<Node*> LayoutChildren() const;
  // Rebuilds every enabled layout that needs it; the engine's end of frame calls this.
  static void RebuildDirty();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void Arrange() = 0;
  // 0 for left/upper, 0.5 for centre, 1 for right/lower alignment along an axis.
  float AlignmentFraction(int axis) const;
  // Places a child with its top-left corner at (x, y) below/right of the node's top-left
  // corner, with the given size, whatever its pivot.
  void PlaceChild(Node* child, float x, float y, Vec2 size) const;

 private:
  std::uint64_t Signature() const;
  bool dirty_ = true;
  std::uint64_t signature_ = 0;
};

}  // namespace zv

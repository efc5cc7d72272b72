#pragma once

#include "engine/ui/vertex_graphic.h"

namespace zv {

// The outline keyboard focus draws around a button: a rounded stroke along the edge of
// its rectangle with a soft glow fading outwards. It never takes pointers.
class FocusRing : public ClonableComponent<FocusRing, VertexGraphic> {
 public:
  FocusRing() { SetRaycastTarget(false); }

  // Corner radius and stroke width, in the node's units; the glow lies outside the rect.
  float cornerRadius = 30.0f;
  float strokeWidth = 8.0f;
  float glowWidth = 14.0f;

 protected:
  void OnPopulateMesh(Mesh& mesh) override;
};

}  // namespace zv

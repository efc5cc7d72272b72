/*
 * Caches a triangle mesh between draws: the vertex list is refilled only when it was marked dirty
 * or the node's size differs from the one it was built for.
 */
#include "engine/ui/vertex_graphic.h"

namespace zv {

void VertexGraphic::OnPopulateMesh(Mesh& mesh) {
  mesh = source_;
}

const Mesh& VertexGraphic::mesh() {
  Vec2 size = node() ? node()->size() : Vec2{};
  if (dirty_ || !(size == builtSize_)) {
    built_.Clear();
    OnPopulateMesh(built_);
    builtSize_ = size;
    dirty_ = false;
  }
  return built_;
}

void VertexGraphic::OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color& tint) {
  const Mesh& m = mesh();
  ctx.renderer.DrawMesh(toPixels, m.vertices, m.indices, nullptr, tint);
}

}  // namespace zv

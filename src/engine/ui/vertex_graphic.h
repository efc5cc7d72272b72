#pragma once

#include <array>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace zv {

// The triangles a VertexGraphic draws, in the node's local units; vertex colours are
// multiplied by the graphic's colour.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int AddVertex(Vec2 position, const Color& color) {
    vertices.push_back({position, color, {}});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  // Four corners in order round the edge, as two triangles of one colour.
  void AddQuad(const std::array<Vec2, 4>& corners, const Color& color) {
    const int a = AddVertex(corners[0], color);
    const int b = AddVertex(corners[1], color);
    const int c = AddVertex(corners[2], color);
    const int d = AddVertex(corners[3], color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }
  // An axis-aligned rectangle from its lower-left to its upper-right corner.
  void AddRect(Vec2 min, Vec2 max, const Color& color) {
    AddQuad({min, Vec2{max.x, min.y}, max, Vec2{min.x, max.y}}, color);
  }
};

// A graphic that fills its own vertex list. Subclasses override OnPopulateMesh (called
// before drawing whenever the mesh was marked dirty or the rectangle changed size); used
// as it is, it draws the mesh given to SetMesh.
class VertexGraphic : public ClonableComponent<VertexGraphic, Graphic> {
 public:
  void SetMesh(Mesh mesh) {
    source_ = std::move(mesh);
    SetVerticesDirty();
  }
  void SetVerticesDirty() { dirty_ = true; }
  // The mesh as last built (rebuilt first if dirty).
  const Mesh& mesh();

 protected:
  virtual void OnPopulateMesh(Mesh& mesh);
  void OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color& tint) override;

 private:
  Mesh source_;
  Mesh built_;
  bool dirty_ = true;
  Vec2 builtSize_{-1.0f, -1.0f};
};

}  // namespace zv

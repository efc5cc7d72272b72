#include "engine/ui/focus_ring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zv {

namespace {

constexpr int kCornerSteps = 10;
constexpr int kPathPoints = 4 * (kCornerSteps + 1);

// One loop around the rounded rectangle, pushed out by `offset` from its edge; every loop
// has the same number of points so neighbouring loops join with quads.
void AddLoop(Mesh& mesh, const Rect& r, float radius, float offset, const Color& color) {
  const std::array<Vec2, 4> centres = {Vec2{r.x + r.width - radius, r.y + r.height - radius},
                                       Vec2{r.x + radius, r.y + r.height - radius},
                                       Vec2{r.x + radius, r.y + radius},
                                       Vec2{r.x + r.width - radius, r.y + radius}};
  const float reach = std::max(0.0f, radius + offset);
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= kCornerSteps; ++s) {
      const float a = (static_cast<float>(corner) + static_cast<float>(s) / kCornerSteps) *
                      std::numbers::pi_v<float> * 0.5f;
      mesh.AddVertex(
          centres[static_cast<std::size_t>(corner)] + Vec2{std::cos(a), std::sin(a)} * reach,
          color);
    }
  }
}

void JoinLoops(Mesh& mesh, int inner, int outer) {
  for (int i = 0; i < kPathPoints; ++i) {
    const int j = (i + 1) % kPathPoints;
    mesh.AddTriangle(inner + i, outer + i, outer + j);
    mesh.AddTriangle(inner + i, outer + j, inner + j);
  }
}

}  // namespace

void FocusRing::OnPopulateMesh(Mesh& mesh) {
  mesh.Clear();
  const Rect r = node()->rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
  const float stroke = std::min(strokeWidth, radius > 0.0f ? radius : strokeWidth);
  const Color solid = Color::White();
  const Color clear = Color::White().WithAlpha(0.0f);
  const int inner = static_cast<int>(mesh.vertices.size());
  AddLoop(mesh, r, radius, -stroke, solid);
  const int edge = static_cast<int>(mesh.vertices.size());
  AddLoop(mesh, r, radius, 0.0f, solid);
  const int glow = static_cast<int>(mesh.vertices.size());
  AddLoop(mesh, r, radius, glowWidth, clear);
  JoinLoops(mesh, inner, edge);
  JoinLoops(mesh, edge, glow);
  // A faint inner halo keeps the stroke readable on a button of the ring's own colour.
  const int halo = static_cast<int>(mesh.vertices.size());
  AddLoop(mesh, r, radius, -stroke - glowWidth * 0.5f, clear);
  JoinLoops(mesh, halo, inner);
}

}  // namespace zv

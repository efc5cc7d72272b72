#include "engine/world/world_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/world/camera.h"

namespace zv {

namespace {

std::vector<WorldRenderer*>& Registry() {
  // Never destroyed: a scene torn down at exit still unregisters its renderers.
  static auto& renderers = *new std::vector<WorldRenderer*>();
  return renderers;
}

}  // namespace

void WorldRenderer::DrawAll(Renderer& renderer, const Camera& camera) {
  std::vector<WorldRenderer*> order = Registry();
  std::stable_sort(order.begin(), order.end(), [](WorldRenderer* a, WorldRenderer* b) {
    return a->sortingOrder_ < b->sortingOrder_;
  });
  Affine view = camera.WorldToPixels();
  for (WorldRenderer* w : order) w->DrawWorld(renderer, view);
}

void WorldRenderer::OnEnable() {
  Registry().push_back(this);
}

void WorldRenderer::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace zv

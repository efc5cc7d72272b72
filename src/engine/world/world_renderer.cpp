/*
 * Keeps the enabled world renderers in one list and draws them by sorting order, through a camera
 * or through a given map limited to a subtree. Enabling appends to the list and disabling removes
 * from it.
 */
#include "engine/world/world_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/scene/node.h"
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
  DrawAll(renderer, camera.WorldToPixels(), nullptr);
}

void WorldRenderer::DrawAll(Renderer& renderer, const Affine& worldToPixels, const Node* root) {
  // Sorting works on a copy, so the registry keeps its enabling order for later calls.
  std::vector<WorldRenderer*> order;
  for (WorldRenderer* w : Registry()) {
    bool inside = root == nullptr;
    // Climbs the parents until root is met, so a renderer on root itself counts as inside.
    for (const Node* n = w->node(); n && !inside; n = n->parent()) inside = n == root;
    if (inside) order.push_back(w);
  }
  std::stable_sort(order.begin(), order.end(), [](WorldRenderer* a, WorldRenderer* b) {
    return a->sortingOrder_ < b->sortingOrder_;
  });
  for (WorldRenderer* w : order) w->DrawWorld(renderer, worldToPixels);
}

void WorldRenderer::OnEnable() {
  Registry().push_back(this);
}

void WorldRenderer::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace zv

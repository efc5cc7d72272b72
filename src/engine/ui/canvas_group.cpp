#include "engine/ui/canvas_group.h"

namespace zv {

namespace {

template <typename F>
void ForEachGroup(const Node* node, F f) {
  for (const Node* n = node; n; n = n->parent()) {
    for (auto* g : n->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!f(*g) || g->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const Node* node) {
  float a = 1.0f;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
  bool on = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { return on = g.interactable(); });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
  bool on = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { return on = g.blocksRaycasts(); });
  return on;
}

}  // namespace zv

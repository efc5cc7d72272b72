#include "engine/ui/canvas_group.h"

#include <typeinfo>

namespace zv {

namespace {

std::size_t gLiveGroups = 0;

// Every button and graphic asks this each frame: it reads the groups' own state by exact
// type, with no cast search and no list, and not at all while no group exists.
template <typename F>
void ForEachGroup(const Node* node, F f) {
  if (gLiveGroups == 0) return;
  for (const Node* n = node; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      const Component& component = *c;
      if (typeid(component) != typeid(CanvasGroup) || !c->alive()) continue;
      const auto& g = static_cast<const CanvasGroup&>(*c);
      if (!g.enabled()) continue;
      if (!f(g) || g.ignoreParentGroups()) return;
    }
  }
}

}  // namespace

CanvasGroup::CanvasGroup() {
  ++gLiveGroups;
}

CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : ClonableComponent(other), CanvasGroupSettings(other) {
  ++gLiveGroups;
}

CanvasGroup::~CanvasGroup() {
  --gLiveGroups;
}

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

/*
 * Keeps a list of the enabled layout groups and, at the end of a frame, rebuilds those marked
 * dirty or whose sizes changed. The first use of the list hooks that pass into the engine. A
 * change is found by comparing a hash of the node's and children's sizes with the one stored by
 * the last rebuild.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/runtime/engine.h"
#include "engine/ui/content_size_fitter.h"

namespace zv {

namespace {

// Enabled layout groups; the end-of-frame pass walks them.
std::vector<Handle<LayoutGroup>>& Registry() {
  // Never destroyed: a scene torn down at exit still unregisters its groups.
  static auto& groups = *new std::vector<Handle<LayoutGroup>>();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Engine::Instance().onEndOfFrame.Add([] { LayoutGroup::RebuildDirty(); });
  }
  return groups;
}

int Depth(const Node* n) {
  int d = 0;
  for (; n; n = n->parent()) ++d;
  return d;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

}  // namespace

void LayoutGroup::OnEnable() {
  dirty_ = true;
  Registry().push_back(this);
}

void LayoutGroup::OnDisable() {
  std::erase_if(Registry(), [this](const Handle<LayoutGroup>& h) { return !h || h.get() == this; });
}

std::vector<Node*> LayoutGroup::LayoutChildren() const {
  std::vector<Node*> out;
  if (!node()) return out;
  for (auto& c : node()->children())
    if (c->alive() && c->activeSelf() && c->isRect()) out.push_back(c.get());
  return out;
}

void LayoutGroup::Rebuild() {
  if (!node()) return;
  // The fitter runs before Arrange, which then works with the node's final size.
  if (auto* fitter = node()->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
    fitter->Fit(PreferredSize());
  Arrange();
  dirty_ = false;
  // Taken after arranging, so the sizes this layout just set don't count as a change next frame.
  signature_ = Signature();
}

void LayoutGroup::RebuildDirty() {
  auto& groups = Registry();
  std::erase_if(groups, [](const Handle<LayoutGroup>& h) { return !h; });
  std::vector<LayoutGroup*> order;
  for (auto& h : groups) order.push_back(h.get());
  // Children first: a parent layout reads the sizes its child layouts settle on, so
  // whether it changed is only known once they are done.
  std::stable_sort(order.begin(), order.end(), [](LayoutGroup* a, LayoutGroup* b) {
    return Depth(a->node()) > Depth(b->node());
  });
  for (LayoutGroup* g : order)
    if (g->isActiveAndEnabled() && (g->dirty_ || g->Signature() != g->signature_)) g->Rebuild();
}

std::uint64_t LayoutGroup::Signature() const {
  std::uint64_t h = 0;
  Vec2 own = node()->size();
  h = Mix(Mix(h, Bits(own.x)), Bits(own.y));
  for (Node* c : LayoutChildren()) {
    Vec2 s = c->size();
    h = Mix(Mix(Mix(h, c->instanceId()), Bits(s.x)), Bits(s.y));
  }
  return h;
}

float LayoutGroup::AlignmentFraction(int axis) const {
  // The enumerators run row by row, three to a row: MiddleRight is 5, giving column 2 and row 1,
  // so 1.0 across and 0.5 down.
  int i = static_cast<int>(childAlignment);
  int column = i % 3;
  int row = i / 3;
  return (axis == 0 ? column : row) * 0.5f;
}

void LayoutGroup::PlaceChild(Node* child, float x, float y, Vec2 size) const {
  child->SetAnchors({0, 1}, {0, 1});
  child->SetSizeDelta(size);
  Vec2 pivot = child->pivot();
  // Node y grows upwards, hence the minus. A 100 by 40 child with a centred pivot placed at (10,
  // 20) gets (60, -40).
  child->SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

}  // namespace zv

/*
 * Walks up from the node's parent; one active mask whose rectangle misses the point is enough to
 * hide it.
 */
#include "engine/ui/rect_mask.h"

namespace zv {

bool RectMask::Reveals(const Node* node, Vec2 worldPoint) {
  for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
    auto* mask = n->GetComponent<RectMask>();
    if (mask && mask->isActiveAndEnabled() && !n->ContainsWorldPoint(worldPoint)) return false;
  }
  return true;
}

}  // namespace zv

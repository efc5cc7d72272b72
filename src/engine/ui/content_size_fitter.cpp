/*
 * Replaces only the axes set to PreferredSize and writes the other back as it was read.
 */
#include "engine/ui/content_size_fitter.h"

namespace zv {

void ContentSizeFitter::Fit(Vec2 preferred) {
  Node* n = node();
  if (!n) return;
  Vec2 size = n->size();
  if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
  if (verticalFit == FitMode::PreferredSize) size.y = preferred.y;
  n->SetSize(size);
}

}  // namespace zv

/*
 * Measures and places children along one main axis, chosen by vertical_, with the other as the
 * cross axis, so a single set of arithmetic serves rows and columns. At picks a vector's component
 * by axis number.
 */
#include "engine/ui/linear_layout_group.h"

#include <algorithm>

namespace zv {

namespace {
float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

Vec2 LinearLayoutGroup::PreferredSize() const {
  const int main = vertical_ ? 1 : 0;
  const int cross = 1 - main;
  const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
  auto children = LayoutChildren();
  Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
  Vec2 out{};
  float length = 0.0f;
  float thickness = 0.0f;
  for (Node* c : children) {
    Vec2 s = c->size();
    length += At(s, main);
    thickness = std::max(thickness, At(s, cross));
  }
  // Gaps lie only between children: three 100 long with spacing 10 and padding 5 at both ends need
  // 300 + 20 + 10 = 330.
  if (!children.empty()) length += spacing * static_cast<float>(children.size() - 1);
  At(out, main) = length + At(pad, main);
  // Controlled children take their thickness from the node, so its present size is the answer,
  // padding already included.
  At(out, cross) = controlCross ? At(node()->size(), cross) : thickness + At(pad, cross);
  return out;
}

void LinearLayoutGroup::Arrange() {
  const int main = vertical_ ? 1 : 0;
  const int cross = 1 - main;
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  auto children = LayoutChildren();
  if (children.empty()) return;

  Vec2 inner = node()->size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
  inner = {std::max(0.0f, inner.x), std::max(0.0f, inner.y)};
  const float n = static_cast<float>(children.size());
  const float gaps = spacing * (n - 1.0f);

  std::vector<Vec2> sizes;
  sizes.reserve(children.size());
  float total = gaps;
  for (Node* c : children) {
    Vec2 s = c->size();
    if (control[cross]) At(s, cross) = At(inner, cross);
    // With 320 inside, three children and gaps totalling 20, each gets 100; gaps wider than the
    // space give 0, not a negative length.
    if (control[main] && expand[main]) At(s, main) = std::max(0.0f, (At(inner, main) - gaps) / n);
    total += At(s, main);
    sizes.push_back(s);
  }

  const Vec2 start{padding.left, padding.top};
  // Only spare room is shared out by the alignment; children that overflow start at the padding
  // edge.
  float cursor =
      At(start, main) + std::max(0.0f, At(inner, main) - total) * AlignmentFraction(main);
  for (std::size_t i = 0; i < children.size(); ++i) {
    Vec2 s = sizes[i];
    Vec2 at{};
    At(at, main) = cursor;
    At(at, cross) = At(start, cross) + (At(inner, cross) - At(s, cross)) * AlignmentFraction(cross);
    PlaceChild(children[i], at.x, at.y, s);
    cursor += At(s, main) + spacing;
  }
}

}  // namespace zv

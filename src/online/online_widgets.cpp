/*
 * Builds the close button and the scroll view of a panel and adjusts how many entries a container
 * holds. In a scroll view the given area becomes the clipping window, its "Content" child grows
 * with the layout through a size fitter, and the ScrollView moves that child.
 */
#include "online/online_widgets.h"

#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vertical_layout_group.h"

namespace OnlineConfigMng::widgets {

zv::Button* CloseButton(zv::Node* card, std::function<void()> onClick) {
  zv::Image* face = Panel(card, "Close", {0.0f, 0.0f}, {110.0f, 110.0f}, kCalm, 55.0f);
  zv::Node* n = face->node();
  // Both anchors sit on the card's top-right corner, so the offset of -80 on each axis is measured
  // from there and holds when the card changes size.
  n->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  n->SetAnchoredPosition({-80.0f, -80.0f});
  auto* button = n->AddComponent<zv::Button>();
  Label(n, "Text", "×", 72, {0.0f, 4.0f}, {110.0f, 110.0f}, zv::Color::White());
  // An empty function would throw when called, so it is not added; the caller can still attach a
  // listener to the returned button.
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

zv::ScrollView* Scroll(zv::Node* area, bool horizontal) {
  area->AddComponent<zv::RectMask>();
  // Catches the drags that scroll the view.
  area->AddComponent<zv::Image>()->SetColor(zv::Color::White().WithAlpha(0.0f));
  zv::Node* content = area->CreateRectChild("Content");
  auto* fitter = content->AddComponent<zv::ContentSizeFitter>();
  if (horizontal) {
    // Fixed to the left edge and stretched over the full height. With the pivot on the left as
    // well, added width extends to the right and the first entry keeps its place.
    content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content->SetPivot({0.0f, 0.5f});
    content->SetSizeDelta({0.0f, 0.0f});
    auto* row = content->AddComponent<zv::HorizontalLayoutGroup>();
    row->childAlignment = zv::ChildAlignment::MiddleLeft;
    // Only the scrolled axis is fitted; the other one takes its size from the stretched anchors.
    fitter->horizontalFit = zv::ContentSizeFitter::FitMode::PreferredSize;
  } else {
    // The same turned by a quarter: fixed to the top edge, as wide as the area, growing downwards.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    auto* column = content->AddComponent<zv::VerticalLayoutGroup>();
    column->childAlignment = zv::ChildAlignment::UpperCenter;
    fitter->verticalFit = zv::ContentSizeFitter::FitMode::PreferredSize;
  }
  auto* scroll = area->AddComponent<zv::ScrollView>();
  scroll->content = content;
  scroll->horizontal = horizontal;
  scroll->vertical = !horizontal;
  scroll->movementType = zv::ScrollView::MovementType::Elastic;
  return scroll;
}

void ResizeChildren(zv::Node* content, const zv::Node& prefab, std::size_t count) {
  while (content->childCount() < count)
    zv::Templates::Instantiate(prefab, content)->SetActive(true);
  // Removal must be immediate because the loop reads childCount again: with 5 children and a count
  // of 3, indices 4 and 3 go. Content outside a scene keeps its surplus, as the scene does the
  // destroying.
  while (content->childCount() > count && content->scene())
    content->scene()->DestroyImmediate(content->child(content->childCount() - 1));
}

}  // namespace OnlineConfigMng::widgets

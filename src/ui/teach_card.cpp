/*
 * Builds a tutorial card's node tree from its data, working downwards with a cursor that starts at
 * 0 and turns more negative with each block. Paragraph measures the wrapped text and returns the
 * height it took, which moves the cursor on for the next block. The total height is known only at
 * the end, so the children are then shifted up together to centre them on the root.
 */
#include "ui/teach_card.h"

#include <algorithm>

#include "engine/ui/text.h"
#include "ui/teach_templates.h"
#include "ui/ui_widgets.h"

namespace {

constexpr float kWidth = TeachTemplates::kWidth;
constexpr float kBadge = 50.0f;
// The badge spans -390 to -340 and the rule text -325 to 415, which leaves 15 units between them
// and stays inside the card's 840.
constexpr float kBadgeX = -365.0f;
constexpr float kRuleX = 45.0f;
constexpr float kRuleWidth = 740.0f;
constexpr float kRuleGap = 22.0f;

// A label as tall as its wrapped text (at least minHeight), its top edge at top; returns
// the height taken.
float Paragraph(zv::Node* root, std::string name, std::string words, int fontSize, float x,
                float top, float width, float minHeight, zv::Color color, zv::TextAnchor anchor) {
  zv::Text* text = ui_widgets::Label(root, std::move(name), std::move(words), fontSize, {x, 0.0f},
                                     {width, minHeight}, color, anchor);
  // Set before measuring, because the line spacing counts towards the preferred height.
  text->SetLineSpacing(1.1f);
  const float height = std::max(minHeight, text->preferredHeight());
  text->node()->SetSizeDelta({width, height});
  // The position is that of the label's centre: a top of -100 and a height of 80 give -140.
  text->node()->SetAnchoredPosition({x, top - height * 0.5f});
  return height;
}

}  // namespace

std::shared_ptr<zv::Node> BuildTeachCard(const TeachCard& card) {
  using namespace ui_widgets;
  auto root = zv::Node::CreateRect(card.rootName);
  float top = 0.0f;
  Picture(root.get(), "Picture", card.picture, {0.0f, top - card.pictureHeight * 0.5f},
          {kWidth, card.pictureHeight}, card.pictureFallback, zv::Shape::RoundedRect);
  top -= card.pictureHeight + 5.0f;

  if (!card.phases.empty()) {
    // Three captions at a spacing of 298 start at -298, and a single one sits at 0. The empty
    // check above matters, since size() - 1 would wrap around.
    const float first = -card.phaseSpacing * static_cast<float>(card.phases.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < card.phases.size(); ++i)
      Label(root.get(), "Phase" + std::to_string(i), Tr(card.phases[i].c_str()), 34,
            {first + card.phaseSpacing * static_cast<float>(i), top - 25.0f}, {240.0f, 50.0f},
            kAccent);
    top -= 74.0f;
  }

  for (std::size_t i = 0; i < card.rules.size(); ++i) {
    const zv::Vec2 badge{kBadgeX, top - kBadge * 0.5f};
    Panel(root.get(), "Badge" + std::to_string(i), badge, {kBadge, kBadge}, kAccent, kBadge * 0.5f);
    Label(root.get(), "Number" + std::to_string(i), std::to_string(i + 1), 30, badge,
          {kBadge, kBadge}, zv::Color::White());
    // The minimum height of kBadge keeps a one-line rule from ending above its badge, so each rule
    // moves the cursor by at least 50 + 22 = 72.
    top -= Paragraph(root.get(), "Rule" + std::to_string(i), Tr(card.rules[i].c_str()), 36, kRuleX,
                     top + 2.0f, kRuleWidth, kBadge, kInk, zv::TextAnchor::UpperLeft) +
           kRuleGap;
  }

  if (!card.ending.empty()) {
    top -= 8.0f;
    top -= Paragraph(root.get(), "Ending", Tr(card.ending.c_str()), 32, 0.0f, top, 800.0f, 40.0f,
                     kCalm, zv::TextAnchor::UpperCenter);
  }
  top -= 20.0f;

  // The children were placed from the top edge; centre them in the finished height.
  const float height = -top;
  root->SetSizeDelta({kWidth, height});
  // In a card 600 high, a picture centred at -125 moves to 175. This must run after the last child
  // has been added.
  for (const auto& child : root->children()) {
    const zv::Vec2 at = child->anchoredPosition();
    child->SetAnchoredPosition({at.x, at.y + height * 0.5f});
  }
  return root;
}

#include "levels/find_diamond/find_diamond_teach_template.h"

#include <algorithm>
#include <array>

#include "engine/ui/text.h"
#include "levels/find_diamond/find_diamond_art.h"
#include "ui/ui_widgets.h"

namespace {

constexpr float kWidth = 840.0f;
constexpr float kPictureHeight = 250.0f;
constexpr float kBadge = 50.0f;
constexpr float kRuleX = 45.0f;
constexpr float kRuleWidth = 740.0f;
constexpr float kRuleGap = 22.0f;

// A label as tall as its wrapped text (at least minHeight), its top edge at top; returns
// the height taken.
float Paragraph(zv::Node* root, std::string name, std::string words, int fontSize, float x,
                float top, float width, float minHeight, zv::Color color, zv::TextAnchor anchor) {
  zv::Text* text = ui_widgets::Label(root, std::move(name), std::move(words), fontSize, {x, 0.0f},
                                     {width, minHeight}, color, anchor);
  text->SetLineSpacing(1.1f);
  const float height = std::max(minHeight, text->preferredHeight());
  text->node()->SetSizeDelta({width, height});
  text->node()->SetAnchoredPosition({x, top - height * 0.5f});
  return height;
}

}  // namespace

// Laid out from the top down, each paragraph as tall as its text, so that longer wording
// in the language table never runs into the next rule.
std::shared_ptr<zv::Node> BuildFindDiamondTeachTemplate() {
  auto root = zv::Node::CreateRect("FindDiamondTeach");
  float top = 0.0f;
  find_diamond_art::Picture(root.get(), "Picture", "teach_illustration",
                            {0.0f, top - kPictureHeight * 0.5f}, {kWidth, kPictureHeight},
                            find_diamond_art::kBoardBack);
  top -= kPictureHeight + 5.0f;
  constexpr std::array<const char*, 3> kPhases{"记住钻石", "盯紧滑动", "点出钻石"};
  // Under the three boards of the picture.
  constexpr std::array<float, 3> kPhaseX{-298.0f, 0.0f, 298.0f};
  for (std::size_t i = 0; i < kPhases.size(); ++i)
    ui_widgets::Label(root.get(), "Phase" + std::to_string(i), ui_widgets::Tr(kPhases[i]), 34,
                      {kPhaseX[i], top - 25.0f}, {240.0f, 50.0f}, ui_widgets::kAccent);
  top -= 74.0f;
  constexpr std::array<const char*, 4> kRules{
      "开局时卡片会翻开片刻，记住每颗钻石的位置。",
      "卡片盖上后，整行或整列会滑动，另一头推进新卡片，钻石也跟着移动。",
      "滑动停下后点出所有钻石，每颗得1分；点到炸弹失去一条命，本轮结束。",
      "跟丢了可以点“放弃本轮”，同样失去一条命。",
  };
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    const zv::Vec2 badge{-365.0f, top - kBadge * 0.5f};
    ui_widgets::Panel(root.get(), "Badge" + std::to_string(i), badge, {kBadge, kBadge},
                      ui_widgets::kAccent, kBadge * 0.5f);
    ui_widgets::Label(root.get(), "Number" + std::to_string(i), std::to_string(i + 1), 30, badge,
                      {kBadge, kBadge}, zv::Color::White());
    top -= Paragraph(root.get(), "Rule" + std::to_string(i), ui_widgets::Tr(kRules[i]), 36, kRuleX,
                     top + 2.0f, kRuleWidth, kBadge, ui_widgets::kInk, zv::TextAnchor::UpperLeft) +
           kRuleGap;
  }
  top -= 8.0f;
  top -= Paragraph(root.get(), "Ending",
                   ui_widgets::Tr("生命用完或时间耗尽时测试结束。越往后钻石越多，滑动也越复杂。"),
                   32, 0.0f, top, 800.0f, 40.0f, ui_widgets::kCalm, zv::TextAnchor::UpperCenter);
  top -= 20.0f;

  // The children were placed from the top edge; centre them in the finished height.
  const float height = -top;
  root->SetSizeDelta({kWidth, height});
  for (const auto& child : root->children()) {
    const zv::Vec2 at = child->anchoredPosition();
    child->SetAnchoredPosition({at.x, at.y + height * 0.5f});
  }
  return root;
}

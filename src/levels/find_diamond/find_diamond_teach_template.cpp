#include "levels/find_diamond/find_diamond_teach_template.h"

#include <array>

#include "levels/find_diamond/find_diamond_art.h"
#include "ui/ui_widgets.h"

namespace {

constexpr float kWidth = 840.0f;
constexpr float kHeight = 940.0f;
constexpr float kRuleHeight = 110.0f;

}  // namespace

std::shared_ptr<zv::Node> BuildFindDiamondTeachTemplate() {
  auto root = zv::Node::CreateRect("FindDiamondTeach");
  root->SetSizeDelta({kWidth, kHeight});
  float top = kHeight * 0.5f;
  find_diamond_art::Picture(root.get(), "Picture", "teach_illustration", {0.0f, top - 150.0f},
                            {780.0f, 300.0f}, find_diamond_art::kBoardBack);
  top -= 300.0f;
  constexpr std::array<const char*, 3> kPhases{"记住钻石", "盯紧滑动", "点出钻石"};
  constexpr std::array<float, 3> kPhaseX{-268.0f, 40.0f, 306.0f};
  for (std::size_t i = 0; i < kPhases.size(); ++i)
    ui_widgets::Label(root.get(), "Phase" + std::to_string(i), ui_widgets::Tr(kPhases[i]), 34,
                      {kPhaseX[i], top - 25.0f}, {240.0f, 50.0f}, ui_widgets::kAccent);
  top -= 70.0f;
  constexpr std::array<const char*, 4> kRules{
      "开局时卡片会翻开片刻，记住每颗钻石的位置。",
      "卡片盖上后，整行或整列会滑动，另一头推进新卡片，钻石也跟着移动。",
      "滑动停下后点出所有钻石，每颗得1分；点到炸弹失去一条命，本轮结束。",
      "跟丢了可以点“放弃本轮”，同样失去一条命。",
  };
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    ui_widgets::Panel(root.get(), "Badge" + std::to_string(i), {-365.0f, top - 24.0f},
                      {48.0f, 48.0f}, ui_widgets::kAccent, 24.0f);
    ui_widgets::Label(root.get(), "Number" + std::to_string(i), std::to_string(i + 1), 30,
                      {-365.0f, top - 24.0f}, {48.0f, 48.0f}, zv::Color::White());
    ui_widgets::Label(root.get(), "Rule" + std::to_string(i), ui_widgets::Tr(kRules[i]), 36,
                      {40.0f, top - kRuleHeight * 0.5f}, {720.0f, kRuleHeight}, ui_widgets::kInk,
                      zv::TextAnchor::UpperLeft);
    top -= kRuleHeight;
  }
  ui_widgets::Label(root.get(), "Ending",
                    ui_widgets::Tr("生命用完或时间耗尽时测试结束。越往后钻石越多，滑动也越复杂。"),
                    32, {0.0f, top - 55.0f}, {800.0f, 100.0f}, ui_widgets::kCalm);
  return root;
}

#include "levels/find_diamond/find_diamond_teach_template.h"

#include <array>

#include "levels/find_diamond/find_diamond_art.h"
#include "ui/ui_widgets.h"

namespace {

constexpr float kWidth = 840.0f;
constexpr float kHeight = 900.0f;

}  // namespace

std::shared_ptr<zv::Node> BuildFindDiamondTeachTemplate() {
  auto root = zv::Node::CreateRect("FindDiamondTeach");
  root->SetSizeDelta({kWidth, kHeight});
  find_diamond_art::Picture(root.get(), "Picture", "teach_illustration", {0.0f, 290.0f},
                            {760.0f, 300.0f}, find_diamond_art::kBoardBack);
  constexpr std::array<const char*, 3> kPhases{"记住钻石", "盯紧滑动", "点出钻石"};
  constexpr std::array<float, 3> kPhaseX{-262.0f, 38.0f, 298.0f};
  for (std::size_t i = 0; i < kPhases.size(); ++i)
    ui_widgets::Label(root.get(), "Phase" + std::to_string(i), ui_widgets::Tr(kPhases[i]), 34,
                      {kPhaseX[i], 110.0f}, {240.0f, 50.0f}, ui_widgets::kAccent);
  constexpr std::array<const char*, 4> kRules{
      "开局时卡片会翻开片刻，记住每颗钻石的位置。",
      "卡片盖上后，整行或整列会滑动，另一头推进新卡片，钻石也跟着移动。",
      "滑动停下后点出所有钻石，每颗得1分；点到炸弹失去一条命，本轮结束。",
      "跟丢了可以点“放弃本轮”，同样失去一条命。",
  };
  float y = 20.0f;
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    ui_widgets::Label(root.get(), "Number" + std::to_string(i), std::to_string(i + 1), 40,
                      {-355.0f, y}, {60.0f, 60.0f}, ui_widgets::kAccent,
                      zv::TextAnchor::UpperCenter);
    ui_widgets::Label(root.get(), "Rule" + std::to_string(i), ui_widgets::Tr(kRules[i]), 38,
                      {35.0f, y}, {700.0f, 130.0f}, ui_widgets::kInk, zv::TextAnchor::UpperLeft);
    y -= 150.0f;
  }
  ui_widgets::Label(root.get(), "Ending",
                    ui_widgets::Tr("生命用完或时间耗尽时测试结束。越往后钻石越多，滑动也越复杂。"),
                    34, {0.0f, y - 10.0f}, {780.0f, 110.0f}, ui_widgets::kCalm);
  return root;
}

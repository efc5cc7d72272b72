#include <array>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/ability_attributes.h"
#include "ui/end_panel.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

namespace {

constexpr const auto& kAttributes = kAbilityAttributes;

constexpr zv::Vec2 kCardSize{940.0f, 960.0f};
constexpr float kChipWidth = 160.0f;
constexpr float kChipGap = 14.0f;

}  // namespace

EndPanel* BuildEndPanel(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "EndPanel", kPaper)->node();
  auto* end = n->AddComponent<EndPanel>();
  zv::Handle<EndPanel> self(end);

  Panel(n, "Sun", {0.0f, 1110.0f}, {1500.0f, 1100.0f}, zv::Color::FromHex(0xFBE3CF), 550.0f)
      ->SetRaycastTarget(false);
  Label(n, "Title", Tr("最终报告"), 80, {0.0f, 790.0f}, {1000.0f, 120.0f});

  Panel(n, "CardShadow", {0.0f, 84.0f}, kCardSize, kInk.WithAlpha(0.08f))->SetRaycastTarget(false);
  zv::Node* card = Panel(n, "Card", {0.0f, 100.0f}, kCardSize, zv::Color::White())->node();
  card->GetComponent<zv::Image>()->SetRaycastTarget(false);
  Picture(card, "Art", "art/screens/title_art", {0.0f, 170.0f}, {800.0f, 570.0f}, kAccent);

  zv::Node* chips = RectChild(card, "Attributes", {0.0f, -170.0f}, {kCardSize.x, 80.0f});
  const float pitch = kChipWidth + kChipGap;
  for (std::size_t i = 0; i < kAttributes.size(); ++i) {
    const float x = (static_cast<float>(i) - 2.0f) * pitch;
    zv::Node* chip = Panel(chips, kAttributes[i].key, {x, 0.0f}, {kChipWidth, 72.0f},
                           kAttributes[i].color, 36.0f)
                         ->node();
    chip->GetComponent<zv::Image>()->SetRaycastTarget(false);
    Label(chip, "Text", Tr(kAttributes[i].key), 38, {0.0f, 0.0f}, {kChipWidth, 72.0f},
          zv::Color::White());
  }

  zv::Text* message = Label(card, "Message", Tr("完成测试后，这里会汇总你的五项能力"), 46,
                            {0.0f, -320.0f}, {820.0f, 160.0f}, kCalm);
  message->SetLineSpacing(1.2f);
  TextButton(n, "Back", Tr("返回"), {0.0f, -600.0f}, {460.0f, 130.0f}, [self] {
    if (self) self->Close();
  });
  return end;
}

}  // namespace screen_layouts

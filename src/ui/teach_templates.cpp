/*
 * Builds a tutorial card in code for levels that have no registered tutorial. RegisterMissing
 * stores a factory under the level's tutorial path, and that factory calls Build. Build stacks the
 * blocks downwards with a running offset, top, which every block advances by its own height and a
 * gap, and which finally becomes the height of the card. The texts are looked up while the card is
 * built.
 */
#include "ui/teach_templates.h"

#include <array>
#include <string>

#include "core/level_config.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"
#include "ui/ability_attributes.h"
#include "ui/level_teach.h"
#include "ui/ui_widgets.h"

namespace {

using namespace ui_widgets;

constexpr float kIllustrationHeight = 400.0f;
constexpr float kGap = 36.0f;
constexpr float kTextInset = 40.0f;

// A child laid out from the top of its parent, centred across it.
zv::Node* TopChild(zv::Node* parent, std::string name, float top, zv::Vec2 size) {
  zv::Node* n = parent->CreateRectChild(std::move(name));
  n->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  n->SetPivot({0.5f, 1.0f});
  n->SetSizeDelta(size);
  // Callers give top as a distance down from the parent's upper edge; y points up, hence the
  // minus.
  n->SetAnchoredPosition({0.0f, -top});
  return n;
}

// Moves each channel the given share of its way to white: 0.5 with 0.78 becomes 0.89. The result
// is opaque whatever the alpha of c.
zv::Color Tint(zv::Color c, float towardsWhite) {
  return zv::Color(c.r + (1.0f - c.r) * towardsWhite, c.g + (1.0f - c.g) * towardsWhite,
                   c.b + (1.0f - c.b) * towardsWhite, 1.0f);
}

}  // namespace

void TeachTemplates::RegisterMissing(const LevelConfig& config) {
  const std::string path = LevelTeach::TeachPath(config.levelName);
  // A tutorial already registered under the path wins, so this has to run after the hand-made ones
  // are registered.
  if (zv::Templates::Has(path)) return;
  // The factory keeps its own copy of config, so it does not depend on the caller's object still
  // existing when it runs.
  zv::Templates::Register(path, [config] { return Build(config); });
}

std::shared_ptr<zv::Node> TeachTemplates::Build(const LevelConfig& config) {
  const AbilityAttribute& ability = AbilityOf(config.levelType);
  auto root = zv::Node::CreateRect("Teach_" + config.levelName);
  root->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  root->SetPivot({0.5f, 1.0f});

  float top = 0.0f;
  zv::Node* art = TopChild(root.get(), "Illustration", top, {kWidth, kIllustrationHeight});
  auto* artFace = art->AddComponent<zv::Image>();
  artFace->SetShape(zv::Shape::RoundedRect);
  artFace->SetCornerRadius(48.0f);
  artFace->SetColor(Tint(ability.color, 0.78f));
  artFace->SetRaycastTarget(false);
  // Each entry is x, y and diameter, measured from the middle of the illustration; a corner radius
  // of half the diameter makes the square panel a circle.
  for (auto [x, y, d] : {std::array{-300.0f, 120.0f, 90.0f}, std::array{310.0f, -110.0f, 130.0f},
                         std::array{250.0f, 130.0f, 44.0f}, std::array{-280.0f, -130.0f, 56.0f}}) {
    Panel(art, "Dot", {x, y}, {d, d}, Tint(ability.color, 0.55f), d * 0.5f)
        ->SetRaycastTarget(false);
  }
  Panel(art, "Disc", {0.0f, 0.0f}, {300.0f, 300.0f}, ability.color, 150.0f)
      ->SetRaycastTarget(false);
  Picture(art, "Icon", ability.TeachIconPath(), {0.0f, 0.0f}, {220.0f, 220.0f}, zv::Color::White());
  top += kIllustrationHeight + kGap;

  zv::Node* chip = TopChild(root.get(), "Ability", top, {360.0f, 76.0f});
  auto* chipFace = chip->AddComponent<zv::Image>();
  chipFace->SetShape(zv::Shape::RoundedRect);
  chipFace->SetCornerRadius(38.0f);
  chipFace->SetColor(ability.color);
  chipFace->SetRaycastTarget(false);
  Label(chip, "Text",
        MutilangManager::GetMuti("测试能力") + " · " + MutilangManager::GetMuti(ability.key), 36,
        {0.0f, 0.0f}, {360.0f, 76.0f}, zv::Color::White());
  top += 76.0f + kGap;

  // Starts at 548: 400 + 36 for the illustration, then 76 + 36 for the chip. The smaller gap of 16
  // after it keeps the heading close to its message.
  zv::Node* heading = TopChild(root.get(), "Heading", top, {kWidth - 2 * kTextInset, 70.0f});
  auto* headingText = heading->AddComponent<zv::Text>();
  headingText->SetText(MutilangManager::GetMuti("游戏说明"));
  headingText->SetFontSize(52);
  headingText->SetColor(kInk);
  headingText->SetAlignment(zv::TextAnchor::MiddleLeft);
  headingText->SetRaycastTarget(false);
  top += 70.0f + 16.0f;

  // The height of 100 is provisional and is replaced once the text can be measured.
  zv::Node* message = TopChild(root.get(), "Message", top, {kWidth - 2 * kTextInset, 100.0f});
  auto* messageText = message->AddComponent<zv::Text>();
  messageText->SetText(MutilangManager::GetMuti("levelMessageSort_" + config.levelName));
  messageText->SetFontSize(44);
  messageText->SetLineSpacing(1.25f);
  messageText->SetColor(kCalm);
  messageText->SetAlignment(zv::TextAnchor::UpperLeft);
  messageText->SetRaycastTarget(false);
  // Measured only after the width, wording, font size and line spacing are set, as the wrapped
  // height depends on them. The pivot is at the top, so the block grows downwards, and the hint is
  // placed from the new height.
  message->SetHeight(messageText->preferredHeight());
  top += message->size().y + kGap;

  zv::Node* hint = TopChild(root.get(), "Hint", top, {kWidth - 2 * kTextInset, 60.0f});
  auto* hintText = hint->AddComponent<zv::Text>();
  hintText->SetText(MutilangManager::GetMuti("准备好了就点击「开始测试」"));
  hintText->SetFontSize(34);
  hintText->SetColor(kAccent);
  hintText->SetAlignment(zv::TextAnchor::MiddleLeft);
  hintText->SetRaycastTarget(false);
  top += 60.0f + kGap;

  // top still includes the gap after the hint, which leaves a margin of 36 at the bottom. A
  // message 220 high gives 634 + 220 + 36 + 60 + 36 = 986.
  root->SetSizeDelta({kWidth, top});
  return root;
}

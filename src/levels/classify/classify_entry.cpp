/*
 * Builds the card sorting level's node template and its level entry. BuildClassifyTemplate passes
 * the look, the loaded tuning and BuildBoard to the shared builder; BuildBoard fills the level's
 * fields and lays out the stack and the two buttons under the shell's root. Only a single card is
 * made here, as a prefab stored on the level.
 */
#include "levels/classify/classify_entry.h"

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "levels/classify/classify_config.h"
#include "levels/classify/level_object_classify.h"
#include "levels/kit/level_shell.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_Classify;

constexpr zv::Color kBack = zv::Color::FromHex(0xF3EEF8);
constexpr zv::Color kBlue = zv::Color::FromHex(0x3399FF);
constexpr zv::Color kRed = zv::Color::FromHex(0xFF3838);

constexpr zv::Vec2 kCardSize{560.0f, 720.0f};
constexpr float kIconSize = 300.0f;
// The front card's place; the stack rises from here.
constexpr zv::Vec2 kStackAt{0.0f, -270.0f};
constexpr float kButtonY = -760.0f;
constexpr zv::Vec2 kButtonSize{330.0f, 170.0f};

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               zv::Vec2 size, zv::Color fallback) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/classify/") + sprite,
                             position, size, fallback, zv::Shape::RoundedRect);
}

// The card template: a white card tinted by kind, with the two kind icons on it.
std::shared_ptr<zv::Node> BuildCardPrefab() {
  auto card = zv::Node::CreateRect("Card");
  card->SetSize(kCardSize);
  auto* back = card->AddComponent<zv::Image>();
  back->SetRaycastTarget(false);
  if (auto sprite = zv::AssetStore::Load<zv::Sprite>("art/classify/card_back")) {
    back->SetSprite(std::move(sprite));
  } else {
    zv::Log::Error("找不到图片art/classify/card_back");
    // Without the art the card is still a visible rounded rectangle, which SetCard can tint.
    back->SetShape(zv::Shape::RoundedRect);
    back->SetCornerRadius(60.0f);
  }
  // ClassifyCard::Init looks for this component; its alpha carries both the fade-in and the fade
  // of a card flying out.
  card->AddComponent<zv::CanvasGroup>();
  // ClassifyCard::Init finds the icons by these names, so a rename has to be made in both places.
  // Icon2 starts hidden to match a card's initial kind of 1.
  Art(card.get(), "Icon1", "icon_drop", {0.0f, 20.0f}, {kIconSize, kIconSize}, zv::Color::White());
  Art(card.get(), "Icon2", "icon_flame", {0.0f, 20.0f}, {kIconSize, kIconSize}, zv::Color::White())
      ->node()
      ->SetActive(false);
  return card;
}

void SortButton(zv::Node* parent, Level& level, int dir, const char* sprite, zv::Color color,
                const std::string& caption) {
  // dir is -1 for left and 1 for right, which puts the buttons at x -250 and 250; the same value
  // is handed to OnClick.
  const float x = 250.0f * static_cast<float>(dir);
  zv::Image* face =
      Art(parent, dir < 0 ? "Left" : "Right", sprite, {x, kButtonY}, kButtonSize, color);
  face->SetRaycastTarget(true);
  face->SetPreserveAspect(false);
  auto* button = face->node()->AddComponent<zv::Button>();
  // The listener holds a handle rather than a pointer, so a press does nothing once the level is
  // gone.
  zv::Handle<Level> self(&level);
  button->AddListener([self, dir] {
    if (Level* lo = self.get()) lo->OnClick(dir);
  });
  ui_widgets::Label(parent, dir < 0 ? "LeftCaption" : "RightCaption", caption, 40,
                    {x, kButtonY - 125.0f}, {400.0f, 60.0f}, ui_widgets::kCalm);
}

void BuildBoard(Level& level, const ClassifyTuning& tuning, LevelShell& shell) {
  level.showCount = tuning.showCount;
  level.cardTweenTime = tuning.tweenTime;
  level.cardPrefab = BuildCardPrefab();
  LoadSound(level.addScoreAudio, "sounds/classify_right");
  LoadSound(level.hitAudio, "sounds/classify_wrong");
  // The tip is optional in the shell, so its text is set only when there is one.
  if (zv::Text* tip = shell.tip) tip->SetText(ui_widgets::Tr("划走卡片"));

  zv::Node* table = ui_widgets::RectChild(shell.root, "Table", {0.0f, 0.0f}, {1080.0f, 1920.0f});
  Art(table, "Shadow", "stack_shadow", {kStackAt.x, kStackAt.y - 390.0f}, {700.0f, 90.0f},
      zv::Color(0.2f, 0.1f, 0.3f, 0.12f));
  // Cards that fly out stay above the stack until they have faded.
  level.cardParent = ui_widgets::RectChild(table, "Cards", kStackAt, kCardSize);
  // Both parents share one place and size, so an anchored position means the same in either and a
  // card moved across keeps its spot.
  level.freeCardParent = ui_widgets::RectChild(table, "FreeCards", kStackAt, kCardSize);
  SortButton(table, level, -1, "button_left", kBlue, ui_widgets::Tr("蓝色放左边"));
  SortButton(table, level, 1, "button_right", kRed, ui_widgets::Tr("红色放右边"));
}

}  // namespace

std::shared_ptr<zv::Node> BuildClassifyTemplate() {
  const LevelShellLook look{.rootName = "Classify", .backdrop = kBack};
  // The tuning is read each time a template is built, not when the entry is made, since
  // ClassifyEntry hands over only the function's address.
  return BuildLevelTemplate<Level, ClassifyTuning>(look, LoadClassifyTuning(), &BuildBoard);
}

LevelEntry ClassifyEntry() {
  // The rules state the score and the time penalty as fixed text, so they have to be changed
  // together with the level's scoring.
  return {
      .levelName = "反应2",
      .buildTemplate = &BuildClassifyTemplate,
      .teach =
          {
              .rootName = "ClassifyTeach",
              .picture = "art/classify/teach_illustration",
              .pictureFallback = kBack,
              .phases = {"蓝色向左", "红色向右"},
              .phaseSpacing = 400.0f,
              .rules =
                  {
                      "屏幕中间叠着一摞卡片，只看最前面的一张。",
                      "蓝色水滴卡片划向左边，红色火焰卡片划向右边；也可以点下方的左右按钮。",
                      "分对得1分，分错扣5秒。时间耗尽时测试结束。",
                  },
              .ending = "越快越好，但别手忙脚乱分错了。",
          },
  };
}

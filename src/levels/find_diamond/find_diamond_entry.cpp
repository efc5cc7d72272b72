/*
 * Builds the level's node tree and describes the level to the game. FindDiamondEntry hands out the
 * address of BuildFindDiamondTemplate, which reads the tuning and passes it with BuildBoard to the
 * shared level shell. BuildBoard copies the tuning into the level component, loads its sounds and
 * lays out sixteen cards and two spares under one masked parent. The level later finds the cards
 * by child index and their pictures by child name, so build order and names are a contract with
 * it.
 */
#include "levels/find_diamond/find_diamond_entry.h"

#include <string>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "levels/find_diamond/level_object_find_diamond.h"
#include "levels/kit/level_shell.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_FindDiamond;

constexpr zv::Color kBoardBack = zv::Color::FromHex(0xECEBFA);
constexpr zv::Color kCoverColor = zv::Color::FromHex(0x4A47B8);
constexpr zv::Color kFaceColor = zv::Color::FromHex(0xFFFDF7);
constexpr zv::Color kDiamondColor = zv::Color::FromHex(0x33B6E8);
constexpr zv::Color kBombColor = zv::Color::FromHex(0x34313F);

constexpr float kCardSize = 120.0f;
constexpr float kFaceArt = 92.0f;
// The board is laid out in card units and drawn larger on the 1080-wide screen.
constexpr float kBoardScale = 1.6f;

// Completes a bare sprite name with the level's art folder and gives the picture a rounded
// rectangle in the fallback colour.
zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               zv::Vec2 size, zv::Color fallback) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/find_diamond/") + sprite,
                             position, size, fallback, zv::Shape::RoundedRect);
}

// The child names Diamond, Boom and Bg are the ones FindDiamondObject::Init looks up; renaming one
// here leaves its handle without a node. A new card shows the diamond side until SetType picks a
// picture.
void BuildCard(zv::Node* parent, std::string name, zv::Vec2 position) {
  zv::Image* face =
      Art(parent, std::move(name), "card_face", position, {kCardSize, kCardSize}, kFaceColor);
  face->SetRaycastTarget(true);
  face->SetPreserveAspect(false);
  zv::Node* card = face->node();
  card->AddComponent<zv::Button>();
  Art(card, "Diamond", "diamond", {0.0f, 2.0f}, {kFaceArt, kFaceArt}, kDiamondColor);
  Art(card, "Boom", "bomb", {0.0f, 2.0f}, {kFaceArt, kFaceArt}, kBombColor)
      ->node()
      ->SetActive(false);
  Art(card, "Bg", "card_cover", {0.0f, 0.0f}, {kCardSize, kCardSize}, kCoverColor)
      ->SetPreserveAspect(false);
}

void BuildBoard(Level& level, const FindDiamondTuning& tuning, LevelShell& shell) {
  level.moveTime = tuning.moveTime;
  level.configs = tuning.configs;
  level.tipText = shell.tip;
  LoadSound(level.clickAudio, "sounds/diamond");
  LoadSound(level.clickErrorAudio, "sounds/bomb");
  LoadSound(level.startAudio, "sounds/slide_done");
  LoadSound(level.showAudio, "sounds/card_flip");

  // Four scaled pitches plus 60 leaves a margin of 30 on each side of the cards. The shadow uses
  // the same size and sits 12 lower.
  const float frame = 4.0f * Level::kPitch * kBoardScale + 60.0f;
  ui_widgets::Panel(shell.root, "BoardShadow", {0.0f, -102.0f}, {frame, frame},
                    zv::Color(0.16f, 0.13f, 0.44f, 0.14f), 56.0f);
  zv::Node* board = ui_widgets::Panel(shell.root, "Board", {0.0f, -90.0f}, {frame, frame},
                                      zv::Color::White(), 56.0f)
                        ->node();
  // Cards outside the 4 x 4 area (spare cards waiting, cards pushed out) stay hidden.
  zv::Node* cards = ui_widgets::RectChild(board, "Cards", {0.0f, 0.0f},
                                          {4.0f * Level::kPitch, 4.0f * Level::kPitch});
  cards->AddComponent<zv::RectMask>();
  cards->SetLocalScale(kBoardScale);
  level.objectParent = cards;
  // The keyboard starts on the cards; the level keeps it off them while they cannot be picked.
  cards->AddComponent<zv::FocusStart>();
  cards->AddComponent<zv::FocusSkip>();
  // Row by row from the top left, because GameStart takes child 4 * row + column as the card of
  // that cell. Row 2, column 1 becomes Card9, one pitch right of the left column and two pitches
  // below the top row.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      BuildCard(cards, "Card" + std::to_string(4 * row + column),
                {Level::kPitch * static_cast<float>(column) - Level::kEdge,
                 Level::kEdge - Level::kPitch * static_cast<float>(row)});
  // The spares rest two pitches beyond the corner cards, outside the mask. They must be added
  // after the sixteen cards, since the level expects them as children 16 and 17.
  const float away = Level::kEdge + 2.0f * Level::kPitch;
  BuildCard(cards, "Free0", {-away, away});
  BuildCard(cards, "Free1", {away, away});
}

}  // namespace

std::shared_ptr<zv::Node> BuildFindDiamondTemplate() {
  const LevelShellLook look{
      .rootName = "FindDiamond", .backdrop = kBoardBack, .giveUpKey = "放弃本轮"};
  // The tuning is read anew on each call, so every template starts from the content file's values.
  return BuildLevelTemplate<Level, FindDiamondTuning>(look, LoadFindDiamondTuning(), &BuildBoard,
                                                      &Level::Cancle);
}

// The rules text repeats what the level does: AddScore(1) for each diamond, a Hit for a bomb and a
// Hit for giving up. A change to Click or Cancle needs a matching change here.
LevelEntry FindDiamondEntry() {
  return {
      .levelName = "动态视力",
      .buildTemplate = &BuildFindDiamondTemplate,
      .teach =
          {
              .rootName = "FindDiamondTeach",
              .picture = "art/find_diamond/teach_illustration",
              .pictureFallback = kBoardBack,
              .phases = {"记住钻石", "盯紧滑动", "点出钻石"},
              .rules =
                  {
                      "开局时卡片会翻开片刻，记住每颗钻石的位置。",
                      "卡片盖上后，整行或整列会滑动，另一头推进新卡片，钻石也跟着移动。",
                      "滑动停下后点出所有钻石，每颗得1分；点到炸弹失去一条命，本轮结束。",
                      "跟丢了可以点“放弃本轮”，同样失去一条命。",
                  },
              .ending = "生命用完或时间耗尽时测试结束。越往后钻石越多，滑动也越复杂。",
          },
  };
}

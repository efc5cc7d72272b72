/*
 * Assembles the whole level screen in one function: the level component with its tuning and
 * sounds, the text lines, the masked board, the give-up button and the common game UI. The
 * component is created first because later steps store node handles in it and the button calls
 * back into it. Cards go under one parent in a fixed order, which the level relies on when it
 * binds them by index at the start of the game.
 */
#include "levels/find_diamond/find_diamond_template.h"

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "levels/find_diamond/find_diamond_art.h"
#include "levels/find_diamond/level_object_find_diamond.h"
#include "ui/common_game_ui_layout.h"
#include "ui/ui_widgets.h"

namespace {

using namespace find_diamond_art;

constexpr float kCardSize = 120.0f;
constexpr float kFaceArt = 92.0f;
// The board is laid out in card units and drawn larger on the 1080-wide screen.
constexpr float kBoardScale = 1.6f;

// A missing clip is logged and the build goes on, leaving the audio object with an empty clip.
void LoadSound(AudioObject& audio, const char* path) {
  audio.audioClip = zv::AssetStore::Load<zv::AudioClip>(path);
  if (!audio.audioClip) zv::Log::Errorf("找不到音效{}", path);
}

// The face is the tappable root of the card, and the other pictures are its children. Diamond,
// Boom and Bg must keep these names, as the card object searches for them. The cover is added
// last, over both face pictures.
void BuildCard(zv::Node* parent, std::string name, zv::Vec2 position) {
  zv::Image* face =
      Picture(parent, std::move(name), "card_face", position, {kCardSize, kCardSize}, kFaceColor);
  face->SetRaycastTarget(true);
  face->SetPreserveAspect(false);
  zv::Node* card = face->node();
  card->AddComponent<zv::Button>();
  Picture(card, "Diamond", "diamond", {0.0f, 2.0f}, {kFaceArt, kFaceArt}, kDiamondColor);
  Picture(card, "Boom", "bomb", {0.0f, 2.0f}, {kFaceArt, kFaceArt}, kBombColor)
      ->node()
      ->SetActive(false);
  Picture(card, "Bg", "card_cover", {0.0f, 0.0f}, {kCardSize, kCardSize}, kCoverColor)
      ->SetPreserveAspect(false);
}

}  // namespace

std::shared_ptr<zv::Node> BuildFindDiamondTemplate() {
  const FindDiamondTuning tuning = LoadFindDiamondTuning();
  auto root = zv::Node::CreateRect("FindDiamond");
  auto* level = root->AddComponent<LevelObject_FindDiamond>();
  level->timeLimit = tuning.timeLimit;
  level->lifeMax = tuning.lifeMax;
  level->moveTime = tuning.moveTime;
  // A copy, since the local tuning is gone once this function returns.
  level->configs = tuning.configs;
  LoadSound(level->clickAudio, "sounds/diamond");
  LoadSound(level->clickErrorAudio, "sounds/bomb");
  LoadSound(level->startAudio, "sounds/slide_done");
  LoadSound(level->showAudio, "sounds/card_flip");

  ui_widgets::Backdrop(root.get(), "Backdrop", kBoardBack);
  level->messageText = ui_widgets::Label(root.get(), "Message", "", 40, {0.0f, 550.0f},
                                         {920.0f, 130.0f}, ui_widgets::kCalm);
  level->tipText = ui_widgets::Label(root.get(), "Tip", "", 60, {0.0f, 415.0f}, {920.0f, 90.0f},
                                     ui_widgets::kInk);

  // At scale 1.6 a card of 120 is drawn 192 wide; the frame adds 60 to the four scaled pitches, 30
  // on each side.
  const float frame = 4.0f * LevelObject_FindDiamond::kPitch * kBoardScale + 60.0f;
  ui_widgets::Panel(root.get(), "BoardShadow", {0.0f, -102.0f}, {frame, frame},
                    zv::Color(0.16f, 0.13f, 0.44f, 0.14f), 56.0f);
  zv::Node* board = ui_widgets::Panel(root.get(), "Board", {0.0f, -90.0f}, {frame, frame},
                                      zv::Color::White(), 56.0f)
                        ->node();
  // Cards outside the 4 x 4 area (spare cards waiting, cards pushed out) stay hidden.
  zv::Node* cards = ui_widgets::RectChild(
      board, "Cards", {0.0f, 0.0f},
      {4.0f * LevelObject_FindDiamond::kPitch, 4.0f * LevelObject_FindDiamond::kPitch});
  // The mask and scale sit on the cards' parent, so every card position and slide distance stays
  // in unscaled card units.
  cards->AddComponent<zv::RectMask>();
  cards->SetLocalScale(kBoardScale);
  level->objectParent = cards;
  // Child order is row-major: Card6 is row 1, column 2. The level derives a card's cell from this
  // order, not from its name or position.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      BuildCard(cards, "Card" + std::to_string(4 * row + column),
                {LevelObject_FindDiamond::kPitch * static_cast<float>(column) -
                     LevelObject_FindDiamond::kEdge,
                 LevelObject_FindDiamond::kEdge -
                     LevelObject_FindDiamond::kPitch * static_cast<float>(row)});
  // Added last so that they become children 16 and 17, and parked outside the masked area until a
  // slide brings them to a line.
  const float away = LevelObject_FindDiamond::kEdge + 2.0f * LevelObject_FindDiamond::kPitch;
  BuildCard(cards, "Free0", {-away, away});
  BuildCard(cards, "Free1", {away, away});

  // The button holds a handle and checks it on each press, so a press after the level is gone does
  // nothing.
  zv::Handle<LevelObject_FindDiamond> self(level);
  ui_widgets::TextButton(
      root.get(), "Cancle", ui_widgets::Tr("放弃本轮"), {0.0f, -665.0f}, {440.0f, 120.0f},
      [self] {
        if (LevelObject_FindDiamond* lo = self.get()) lo->Cancle();
      },
      ui_widgets::kCalm);
  BuildCommonGameUI(root.get());
  return root;
}

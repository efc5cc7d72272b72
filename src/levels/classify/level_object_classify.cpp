/*
 * Runs a stack of cards that the player sorts left or right. Swipes, buttons and arrow keys all
 * end in MoveCard, which judges the front card, sends it off, refills the back through NewCard and
 * renumbers the stack. Card records stay owned by allCards_; cards and freeCard hold plain
 * pointers into them, and SetCardFree makes a record available to GetCard again.
 */
#include "levels/classify/level_object_classify.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"

namespace {

float GameNow() {
  return static_cast<float>(zv::Engine::Instance().time().time);
}

}  // namespace

void LevelObject_Classify::Init(std::shared_ptr<LevelItem> li) {
  LevelObject::Init(std::move(li));
}

void LevelObject_Classify::GameStart() {
  LevelObject::GameStart();
  for (int i = 0; i < showCount; ++i)
    if (ClassifyCard* card = NewCard()) cards.push_back(card);
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i]->SetCarIndex(static_cast<int>(i), false);
}

void LevelObject_Classify::OnUpdate() {
  LevelObject::OnUpdate();
  if (!Playing()) return;
  if (zv::Input::GetKeyDown(zv::Key::Left))
    OnClick(-1);
  else if (zv::Input::GetKeyDown(zv::Key::Right))
    OnClick(1);
}

void LevelObject_Classify::OnBeginDrag(zv::PointerEventData& eventData) {
  if (!Playing()) return;
  const float x = eventData.delta.x;
  if (std::fabs(x) < kMinSwipe) return;
  zv::Log::Info(fmt::format("{}", x));
  lastDragTime = GameNow();
  MoveCard(x < 0.0f ? -1 : 1);
}

void LevelObject_Classify::OnClick(int dir) {
  if (!Playing()) return;
  // Arrow keys come through here too, so they are also ignored for half a second after a swipe.
  // The initial lastDragTime of -1000 lets a press at game time 0 through.
  if (GameNow() - lastDragTime < kClickAfterDrag) return;
  zv::Log::Info(fmt::format("{}", dir));
  MoveCard(dir);
}

void LevelObject_Classify::MoveCard(int dir) {
  if (cards.empty()) return;
  ClassifyCard* front = cards.front();
  const bool right = (dir == 1 && front->type == 2) || (dir == -1 && front->type == 1);
  // Copied before NewCard runs, because a freed record can be handed out again with a new type.
  const int kind = front->type;
  if (right) {
    AddScore(1);
    addScoreAudio.Play();
  } else {
    AddTime(kWrongTime);
    hitAudio.Play();
  }
  front->MoveDir(dir);
  cards.erase(cards.begin());
  if (ClassifyCard* card = NewCard()) cards.push_back(card);
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i]->SetCarIndex(static_cast<int>(i), true);
  OnSorted.Raise(dir, kind, right);
}

ClassifyCard* LevelObject_Classify::NewCard() {
  ClassifyCard* card = GetCard();
  if (!card) return nullptr;
  // Range gives 0 to 99, so 0 to 50 makes type 2, which belongs right, and 51 to 99 makes type 1,
  // which belongs left.
  card->SetCard(zv::Random::Range(0, 100) <= 50 ? 2 : 1);
  return card;
}

ClassifyCard* LevelObject_Classify::GetCard() {
  zv::Node* parent = cardParent.get();
  if (!parent) {
    zv::Log::Error("卡片分类没有卡片父节点");
    return nullptr;
  }
  ClassifyCard* card = nullptr;
  if (freeCard.empty()) {
    if (!cardPrefab) {
      zv::Log::Error("卡片分类没有卡片模板");
      return nullptr;
    }
    zv::Node* node = parent->AddChild(cardPrefab->Clone());
    allCards_.push_back(std::make_unique<ClassifyCard>());
    card = allCards_.back().get();
    card->tweenTime = cardTweenTime;
    card->Init(node, this);
  } else {
    card = freeCard.front();
    freeCard.erase(freeCard.begin());
  }
  zv::Node* node = card->trans.get();
  if (!node) return card;
  const float behind = static_cast<float>(showCount);
  // Starts the card behind the stack: with showCount 6, seven rises up and scaled by kPlaceScale
  // to the seventh power. SetCarIndex then gives it its place.
  node->SetAnchoredPosition({0.0f, ClassifyCard::kPlaceRise * behind + ClassifyCard::kPlaceRise});
  const float scale = std::pow(ClassifyCard::kPlaceScale, behind + 1.0f);
  node->SetLocalScale(zv::Vec2{scale, scale});
  node->SetActive(true);
  node->SetParent(parent, false);
  return card;
}

void LevelObject_Classify::SetCardFree(ClassifyCard* card) {
  if (!card) return;
  if (zv::Node* node = card->gameObject.get()) node->SetActive(false);
  freeCard.push_back(card);
}

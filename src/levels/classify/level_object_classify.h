#pragma once

#include <memory>
#include <vector>

#include "core/level_object.h"
#include "engine/core/event.h"
#include "engine/input/pointer_handlers.h"
#include "levels/classify/classify_card.h"
#include "services/audio_object.h"

// Card classification: a stack of blue and red cards; the player sorts the front card,
// blue to the left and red to the right, by a swipe, a button or an arrow key. A right
// choice scores a point, a wrong one takes five seconds; the time limit ends the level.
class LevelObject_Classify : public LevelObject, public zv::IBeginDragHandler {
 public:
  // A swipe shorter than this in screen x at its start is not a choice.
  static constexpr float kMinSwipe = 5.0f;
  // A button press this soon after a swipe belongs to that swipe.
  static constexpr float kClickAfterDrag = 0.5f;
  static constexpr float kWrongTime = -5.0f;

  AudioObject addScoreAudio;
  AudioObject hitAudio;
  std::vector<ClassifyCard*> freeCard;
  std::shared_ptr<zv::Node> cardPrefab;
  // Front card first.
  std::vector<ClassifyCard*> cards;
  int showCount = 6;
  zv::Handle<zv::Node> cardParent;
  zv::Handle<zv::Node> freeCardParent;
  float lastDragTime = -1000.0f;
  // Duration of every card animation, given to each card as it is made.
  float cardTweenTime = 0.3f;
  // Raised once per sorted card with the side chosen, the card's kind and whether the
  // choice was right.
  zv::Event<int, int, bool> OnSorted;

  void Init(std::shared_ptr<LevelItem> li) override;
  void GameStart() override;
  void OnUpdate() override;
  void OnBeginDrag(zv::PointerEventData& eventData) override;
  // The left button (dir -1) or the right button (dir 1).
  void OnClick(int dir);
  // Puts a card that has flown out back into the free list.
  void SetCardFree(ClassifyCard* card);

  // Every card record made so far (the stack, the cards flying out and the free ones).
  std::size_t madeCards() const { return allCards_.size(); }

 private:
  void MoveCard(int dir);
  ClassifyCard* NewCard();
  ClassifyCard* GetCard();
  bool Playing() const { return start && !done; }

  std::vector<std::unique_ptr<ClassifyCard>> allCards_;
};

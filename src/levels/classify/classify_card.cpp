/*
 * Drives one card's look and motion: Init stores handles to its parts, SetCard picks the kind,
 * SetCarIndex gives it a place in the stack and MoveDir sends it away. Both animated moves kill
 * the running tweens first, so old and new ones don't pull on the same card.
 */
#include "levels/classify/classify_card.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/node_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"
#include "levels/classify/level_object_classify.h"

void ClassifyCard::Init(zv::Node* go, LevelObject_Classify* owner) {
  gameObject = go;
  levelObject = owner;
  if (!go) {
    zv::Log::Error("卡片分类的卡片节点不存在");
    return;
  }
  backGround = go->GetComponent<zv::Image>();
  canvasGroup = go->GetComponent<zv::CanvasGroup>();
  icon1 = go->FindChild("Icon1");
  icon2 = go->FindChild("Icon2");
  trans = go;
  if (!backGround || !canvasGroup || !icon1 || !icon2)
    zv::Log::Error("卡片分类的卡片模板缺少背景、透明度或图标");
  if (zv::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0.0f);
}

void ClassifyCard::SetCard(int id) {
  type = id;
  // Any id other than 1 takes the second colour and icon.
  const bool first = id == 1;
  if (zv::Image* back = backGround.get()) back->SetColor(first ? color1 : color2);
  if (zv::Node* icon = icon1.get()) icon->SetActive(first);
  if (zv::Node* icon = icon2.get()) icon->SetActive(!first);
}

void ClassifyCard::SetCarIndex(int index, bool useTweem) {
  zv::Node* node = trans.get();
  if (!node) return;
  node->SetName(std::to_string(index));
  const zv::Vec2 position{0.0f, kPlaceRise * static_cast<float>(index)};
  // Index 2 gives a rise of 100 and a scale of 0.95 squared, 0.9025.
  const float scale = std::pow(kPlaceScale, static_cast<float>(index));
  zv::CanvasGroup* group = canvasGroup.get();
  if (useTweem) {
    StopTweens();
    tweener.push_back(zv::TweenAnchoredPosition(node, position, tweenTime));
    tweener.push_back(zv::TweenScale(node, scale, tweenTime));
    if (group) tweener.push_back(zv::TweenAlpha(group, 1.0f, tweenTime));
  } else {
    node->SetAnchoredPosition(position);
    node->SetLocalScale(scale);
    if (group) group->SetAlpha(1.0f);
  }
  // The front card takes the last sibling place: with 5 children, index 0 goes to 4 and index 1 to
  // 3.
  if (zv::Node* parent = node->parent())
    node->SetSiblingIndex(static_cast<int>(parent->childCount()) - 1 - index);
}

void ClassifyCard::MoveDir(int dir) {
  zv::Node* node = trans.get();
  LevelObject_Classify* owner = levelObject.get();
  if (!node || !owner) return;
  StopTweens();
  // Once moved, the card no longer counts among the stack's children, whose number decides the
  // sibling places of the others.
  if (zv::Node* away = owner->freeCardParent.get()) node->SetParent(away, true);
  tweener.push_back(zv::TweenAnchoredX(node, kFlyOut * static_cast<float>(dir), tweenTime));
  if (zv::CanvasGroup* group = canvasGroup.get()) {
    // The callback holds a handle, so it does nothing if the level is gone by the end of the fade.
    // The card is captured by plain pointer and must stay at its address until then.
    zv::Handle<LevelObject_Classify> level(owner);
    ClassifyCard* self = this;
    tweener.push_back(zv::TweenAlpha(group, 0.0f, tweenTime)
                          .SetEase(zv::Ease::InOutQuint)
                          .OnComplete([level, self] {
                            if (LevelObject_Classify* lo = level.get()) lo->SetCardFree(self);
                          }));
  } else {
    // With no opacity to fade there is no completion to wait for, so the card is returned at once.
    owner->SetCardFree(this);
  }
}

void ClassifyCard::StopTweens() {
  for (zv::TweenHandle& tween : tweener) tween.Kill();
  tweener.clear();
}

#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace zv {
class CanvasGroup;
class Image;
}  // namespace zv
class LevelObject_Classify;

// One card node of the stack: its coloured background, the two icons of which one shows
// its kind, and its opacity. Kind 1 belongs to the left, kind 2 to the right.
class ClassifyCard {
 public:
  zv::Handle<zv::Node> gameObject;
  zv::Handle<zv::Image> backGround;
  zv::Handle<zv::Node> icon1;
  zv::Handle<zv::Node> icon2;
  zv::Handle<zv::CanvasGroup> canvasGroup;
  zv::Color color1{0.2f, 0.6f, 1.0f, 1.0f};
  zv::Color color2{1.0f, 0.22f, 0.22f, 1.0f};
  // The card's running tweens, stopped before new ones start.
  std::vector<zv::TweenHandle> tweener;
  zv::Handle<zv::Node> trans;
  zv::Handle<LevelObject_Classify> levelObject;
  int type = 1;
  float tweenTime = 0.3f;

  // Stack geometry: a place further back is this much higher and this factor smaller.
  static constexpr float kPlaceRise = 50.0f;
  static constexpr float kPlaceScale = 0.95f;
  // How far sideways a sorted card flies.
  static constexpr float kFlyOut = 300.0f;

  void Init(zv::Node* go, LevelObject_Classify* owner);
  void SetCard(int id);
  // Moves the card to its place in the stack (0 = front), tweened or at once.
  void SetCarIndex(int index, bool useTweem);
  // Sends the card out to the side dir; it fades and goes back to the owner's free list.
  void MoveDir(int dir);

 private:
  void StopTweens();
};

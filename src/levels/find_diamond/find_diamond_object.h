#pragma once

#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"
#include "services/vector3.h"

namespace zv {
class Button;
}

// One card of the board (or a spare card): its node, the diamond and bomb pictures on
// its face, and the cover that hides them.
class FindDiamondObject {
 public:
  zv::Handle<zv::Node> go;
  zv::Handle<zv::Node> diamond;
  zv::Handle<zv::Node> boom;
  // The cover: vertical scale 1 is covered, 0 is open.
  zv::Handle<zv::Node> bg;
  zv::Handle<zv::Node> trans;
  zv::Vec2 positionOrg{};
  zv::Handle<zv::Button> button;
  // This card's diamond has already been counted.
  bool isclick = false;
  // Column and row on the board (spare cards keep (0, 0)).
  Vector2Int point{};
  // True: a diamond; false: a bomb.
  bool type = false;

  void Init(zv::Node* node);
  // Back to the recorded place, click flag cleared.
  void RevertPosion();
  void SetType(bool value);
  void RefreshType();
};

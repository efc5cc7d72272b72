/*
 * Binds one card to its scene node and keeps its diamond and bomb pictures in step with its type,
 * while the level moves the card and changes the type.
 */
#include "levels/find_diamond/find_diamond_object.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

void FindDiamondObject::Init(zv::Node* node) {
  zv::Log::Info("INIT");
  go = node;
  if (!node) {
    zv::Log::Error("找钻石的卡片节点不存在");
    return;
  }
  diamond = node->FindChild("Diamond");
  boom = node->FindChild("Boom");
  bg = node->FindChild("Bg");
  trans = node;
  // Read once here, so the node must already stand at its resting place when Init runs.
  positionOrg = node->anchoredPosition();
  button = node->GetComponent<zv::Button>();
  isclick = false;
}

void FindDiamondObject::RevertPosion() {
  if (zv::Node* node = trans.get()) {
    // A slide still finishing would carry the card off its place again next frame.
    zv::KillTweens(node);
    node->SetAnchoredPosition(positionOrg);
  }
  zv::Log::Info("clickFalse");
  isclick = false;
}

void FindDiamondObject::SetType(bool value) {
  type = value;
  if (zv::Node* d = diamond.get()) d->SetActive(value);
  if (zv::Node* b = boom.get()) b->SetActive(!value);
}

// Slides change type directly; this brings the pictures up to date afterwards.
void FindDiamondObject::RefreshType() {
  SetType(type);
}

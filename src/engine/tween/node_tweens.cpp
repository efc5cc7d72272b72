/*
 * Builds tweens that read and write one node property through a getter and a setter lambda. A null
 * node is rejected first; otherwise the tween is made and linked to the node, and its handle is
 * returned for further settings. The lambdas hold a raw node pointer, which makes the link
 * essential: it ends the tween when the node is destroyed. Single-axis versions read the other
 * axis afresh on each write, so separate tweens can drive x and y of one node together.
 */
#include "engine/tween/node_tweens.h"

#include <cmath>

#include "engine/core/log.h"

namespace zv {
namespace {

TweenHandle Linked(Node* node, TweenHandle h) {
  return h.SetTarget(node);
}

// A null node costs a log line and gives the caller an empty handle, on which the setters and Kill
// do nothing.
bool Check(Node* node) {
  if (node) return true;
  Log::Error("tween on a missing node");
  return false;
}

float ShortWay(float from, float to) {
  // std::remainder gives the equivalent turn nearest zero, between -180 and 180. From 350 to 10
  // the raw difference is -340, which becomes 20, so the end is 370; from 10 to 350 it becomes -20
  // and the end is -10. The end may thus lie outside [0, 360).
  float delta = std::remainder(to - from, 360.0f);
  return from + delta;
}

}  // namespace

TweenHandle TweenPosition(Node* node, Vec2 worldTarget, double duration) {
  if (!Check(node)) return {};
  return Linked(node,
                TweenTo<Vec2>([node] { return node->position(); },
                              [node](Vec2 v) { node->SetPosition(v); }, worldTarget, duration));
}

TweenHandle TweenLocalPosition(Node* node, Vec2 target, double duration) {
  if (!Check(node)) return {};
  return Linked(node,
                TweenTo<Vec2>([node] { return node->localPosition(); },
                              [node](Vec2 v) { node->SetLocalPosition(v); }, target, duration));
}

TweenHandle TweenLocalX(Node* node, float x, double duration) {
  if (!Check(node)) return {};
  return Linked(node, TweenTo<float>([node] { return node->localPosition().x; },
                                     [node](float v) {
                                       node->SetLocalPosition({v, node->localPosition().y});
                                     },
                                     x, duration));
}

TweenHandle TweenLocalY(Node* node, float y, double duration) {
  if (!Check(node)) return {};
  return Linked(node, TweenTo<float>([node] { return node->localPosition().y; },
                                     [node](float v) {
                                       node->SetLocalPosition({node->localPosition().x, v});
                                     },
                                     y, duration));
}

TweenHandle TweenAnchoredPosition(Node* node, Vec2 target, double duration) {
  if (!Check(node)) return {};
  return Linked(node,
                TweenTo<Vec2>([node] { return node->anchoredPosition(); },
                              [node](Vec2 v) { node->SetAnchoredPosition(v); }, target, duration));
}

TweenHandle TweenAnchoredX(Node* node, float x, double duration) {
  if (!Check(node)) return {};
  return Linked(node, TweenTo<float>([node] { return node->anchoredPosition().x; },
                                     [node](float v) {
                                       node->SetAnchoredPosition({v, node->anchoredPosition().y});
                                     },
                                     x, duration));
}

TweenHandle TweenAnchoredY(Node* node, float y, double duration) {
  if (!Check(node)) return {};
  return Linked(node, TweenTo<float>([node] { return node->anchoredPosition().y; },
                                     [node](float v) {
                                       node->SetAnchoredPosition({node->anchoredPosition().x, v});
                                     },
                                     y, duration));
}

TweenHandle TweenScale(Node* node, Vec2 target, double duration) {
  if (!Check(node)) return {};
  return Linked(node, TweenTo<Vec2>([node] { return node->localScale(); },
                                    [node](Vec2 v) { node->SetLocalScale(v); }, target, duration));
}

TweenHandle TweenScale(Node* node, float uniform, double duration) {
  // The null check happens in the Vec2 overload.
  return TweenScale(node, Vec2{uniform, uniform}, duration);
}

TweenHandle TweenScaleY(Node* node, float y, double duration) {
  if (!Check(node)) return {};
  return Linked(node, TweenTo<float>([node] { return node->localScale().y; },
                                     [node](float v) {
                                       node->SetLocalScale({node->localScale().x, v});
                                     },
                                     y, duration));
}

TweenHandle TweenRotation(Node* node, float worldDegrees, double duration) {
  if (!Check(node)) return {};
  auto core = std::make_shared<detail::ValueTween<float>>([node] { return node->rotation(); },
                                                          [node](float v) { node->SetRotation(v); },
                                                          worldDegrees, false);
  // The end rule has to be set while the core is still held here, since Register takes it by move.
  // ShortWay keeps the turn within 180 degrees either way.
  core->SetEndRule(ShortWay);
  core->duration = duration;
  return Linked(node, detail::Register(std::move(core)));
}

TweenHandle TweenLocalRotation(Node* node, float degrees, double duration) {
  if (!Check(node)) return {};
  // The angles are used without wrapping: from 350 to 10 this turns back through 340 degrees,
  // although the short way is 20 forward.
  return Linked(node,
                TweenTo<float>([node] { return node->localRotation(); },
                               [node](float v) { node->SetLocalRotation(v); }, degrees, duration));
}

TweenHandle TweenLocalRotateBy(Node* node, float deltaDegrees, double duration) {
  if (!Check(node)) return {};
  // The tween contributes a change rather than a fixed end angle: from 10 degrees, tweens by 90
  // and -30 running together end at 70.
  return Linked(node, TweenBlendBy<float>([node] { return node->localRotation(); },
                                          [node](float v) { node->SetLocalRotation(v); },
                                          deltaDegrees, duration));
}

TweenHandle TweenLocalMoveBy(Node* node, Vec2 delta, double duration) {
  if (!Check(node)) return {};
  return Linked(node,
                TweenBlendBy<Vec2>([node] { return node->localPosition(); },
                                   [node](Vec2 v) { node->SetLocalPosition(v); }, delta, duration));
}

TweenHandle TweenSize(Node* node, Vec2 target, double duration) {
  if (!Check(node)) return {};
  // Reads and writes the resulting size, not sizeDelta, so a node with stretched anchors reaches
  // the target itself instead of its anchored span plus the target.
  return Linked(node, TweenTo<Vec2>([node] { return node->size(); },
                                    [node](Vec2 v) { node->SetSize(v); }, target, duration));
}

}  // namespace zv

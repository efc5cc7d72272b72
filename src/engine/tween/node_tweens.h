#pragma once

#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace zv {

// Tweens of a node's transform and UI rectangle. Each is linked to the node (destroying
// it kills the tween) and uses the default ease unless SetEase says otherwise. Relative
// mode (SetRelative) treats the value as an offset from where the node is at the start.

TweenHandle TweenPosition(Node* node, Vec2 worldTarget, double duration);
TweenHandle TweenLocalPosition(Node* node, Vec2 target, double duration);
TweenHandle TweenLocalX(Node* node, float x, double duration);
TweenHandle TweenLocalY(Node* node, float y, double duration);
TweenHandle TweenAnchoredPosition(Node* node, Vec2 target, double duration);
TweenHandle TweenAnchoredX(Node* node, float x, double duration);
TweenHandle TweenAnchoredY(Node* node, float y, double duration);
TweenHandle TweenScale(Node* node, Vec2 target, double duration);
TweenHandle TweenScale(Node* node, float uniform, double duration);
TweenHandle TweenScaleY(Node* node, float y, double duration);
// World rotation in degrees, turning the short way round.
TweenHandle TweenRotation(Node* node, float worldDegrees, double duration);
// Local rotation in degrees, straight from the current angle to the target (no wrap), so
// 0 → 720 spins twice.
TweenHandle TweenLocalRotation(Node* node, float degrees, double duration);
// Turns the local rotation by delta degrees; several such tweens on one node add up.
TweenHandle TweenLocalRotateBy(Node* node, float deltaDegrees, double duration);
// Moves the local position by delta; several such tweens on one node add up.
TweenHandle TweenLocalMoveBy(Node* node, Vec2 delta, double duration);
// The UI rectangle's actual size, whatever its anchors.
TweenHandle TweenSize(Node* node, Vec2 target, double duration);

}  // namespace zv

#pragma once

#include <vector>

#include "engine/math/affine.h"

class b2Body;

namespace zv {

class Collider2D;
class Node;
class RigidBody2D;

// Ties one Box2D body to the node whose pose it shares. A rigid body owns its link; a
// collider without a rigid body owns a static one of its own.
struct BodyLink {
  Node* node = nullptr;
  RigidBody2D* rigidBody = nullptr;
  b2Body* body = nullptr;
  // The node's world transform when body and node last agreed; a different one before a
  // step means code moved the node and the body must follow.
  Affine lastWorld;
  std::vector<Collider2D*> colliders;
};

}  // namespace zv

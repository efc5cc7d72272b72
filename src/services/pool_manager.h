#pragma once

#include <map>
#include <vector>

#include "engine/scene/object.h"

namespace zv {
class Component;
class Node;
}  // namespace zv

// Keeps idle copies of templates for reuse: Get hands out an idle copy (or a new one)
// at the scene root, Recycle parks a copy under the inactive "PoolContainer" node. Last
// recycled, first reused. Main thread only.
class PoolManager {
 public:
  // Idle copies per template, top of the stack at the back.
  std::map<const zv::Node*, std::vector<zv::Handle<zv::Node>>> poolDic;
  zv::Handle<zv::Node> poolContainer;

  // host: the game manager; the container goes under its node and delayed recycles
  // run as its routines.
  void Init(zv::Component* host);
  zv::Node* Get(const zv::Node* prefab);
  // Returns go to the pool after time seconds of game time.
  void Recycle(const zv::Node* prefab, zv::Node* go, float time);
  void Recycle(const zv::Node* prefab, zv::Node* go);

 private:
  zv::Handle<zv::Component> host_;
};

/*
 * Drives the lives of components in a node tree. Attaching, detaching or switching a node
 * refreshes its subtree's activity, which decides when Awake, OnEnable and OnDisable run. Awoken
 * components sit in one flat registry that the update passes walk by index; removal leaves an
 * empty slot, closed up once no pass is running. Destroying an object in the scene only queues it,
 * and FlushDestroyed later runs the final hooks and drops ownership.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace zv {

Scene::Scene() : root_(Node::CreateRect("")) {
  root_->scene_ = this;
  // The root has no parent to take activity from, so it starts active here.
  root_->activeInHierarchy_ = true;
}

Scene::~Scene() {
  // Clear only queues the nodes; the flush runs their last hooks while the scene's members still
  // exist.
  Clear();
  FlushDestroyed();
}

Node* Scene::Find(std::string_view path) const {
  return root_->Find(path);
}

void Scene::OnAttached(Node* node) {
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // The whole subtree gets its scene before any hook runs, so hooks can reach it from each node.
    n->scene_ = this;
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  RefreshActivity(node);
}

void Scene::OnDetached(Node* node) {
  // Done while scene_ is still set, so OnDisable can still use the scene.
  RefreshActivity(node);
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->scene_ = nullptr;
    // awoken_ stays set, so a later return registers the component again without a second Awake.
    for (auto& c : n->components_) Unregister(c.get());
    for (auto& k : n->children_) stack.push_back(k.get());
  }
  Compact();
}

void Scene::RefreshActivity(Node* node) {
  bool parentActive = node->parent_ ? node->parent_->activeInHierarchy_ : node == root_.get();
  bool now = node->activeSelf_ && parentActive;
  // Only a node that stays inactive ends the walk; one that stays active is still walked down.
  if (now == node->activeInHierarchy_ && now == false) return;
  node->activeInHierarchy_ = now;
  // Components may add or remove siblings while we walk, so walk copies.
  auto comps = node->components_;
  for (auto& c : comps) RefreshComponent(c.get());
  // Copied after the component hooks, so children they added are included; the parent check skips
  // those moved away meanwhile.
  auto kids = node->children_;
  for (auto& k : kids)
    if (k->parent_ == node) RefreshActivity(k.get());
}

void Scene::RefreshComponent(Component* c) {
  if (!c->alive()) return;
  Node* n = c->node_;
  if (n->activeInHierarchy_ && !c->awoken_) {
    // Set before the hook, so a refresh started from inside Awake does not call it again.
    c->awoken_ = true;
    Register(c);
    c->Awake();
    // Awake may have destroyed its own component with DestroyImmediate.
    if (!c->alive() || c->node_ != n) return;
  } else if (n->activeInHierarchy_ && !c->registered_) {
    Register(c);  // back in the scene after a stay in a free subtree
  }
  // Worked out after Awake, so a component that disables itself there gets no OnEnable.
  bool shouldRun = n->activeInHierarchy_ && c->enabled_;
  if (shouldRun && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  } else if (!shouldRun && c->enabledCalled_) {
    c->enabledCalled_ = false;
    // Ends the old life before the hook, so routines of that life are stopped by the time
    // OnDisable runs.
    c->BumpEpoch();
    c->OnDisable();
  }
}

void Scene::Register(Component* c) {
  if (c->registered_) return;
  c->registered_ = true;
  // Remembering the slot lets Unregister clear it without a search.
  c->registryIndex_ = components_.size();
  components_.push_back(c);
  ++liveComponents_;
}

void Scene::Unregister(Component* c) {
  if (!c->registered_) return;
  // Erasing would shift later entries under a running pass, so the slot is only emptied.
  components_[c->registryIndex_] = nullptr;
  c->registered_ = false;
  needsCompact_ = true;
  --liveComponents_;
}

void Scene::Compact() {
  // iterating_ is a counter, so nested passes hold this off until the outermost one ends.
  if (!needsCompact_ || iterating_ > 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    if (!components_[r]) continue;
    // Keeps the order and the stored slots in step: A, empty, B becomes A, B with B's index going
    // from 2 to 1.
    components_[r]->registryIndex_ = w;
    components_[w++] = components_[r];
  }
  components_.resize(w);
  needsCompact_ = false;
}

void Scene::RunFixedUpdate() {
  ++iterating_;
  // The size is read on each turn, so components registered during the pass are reached too; an
  // index also survives the vector growing.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // Start is called only in RunUpdate, so a new component gets no fixed step before its first
    // update.
    if (c && c->enabledCalled_ && c->started_ && !c->destroyRequested()) c->FixedUpdate();
  }
  --iterating_;
  Compact();
}

void Scene::RunUpdate() {
  ++iterating_;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || !c->enabledCalled_ || c->destroyRequested()) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Start may have unregistered or even freed the component, so the slot is read again instead
      // of trusting the old pointer.
      c = components_[i];
      if (!c || !c->enabledCalled_) continue;
    }
    c->Update();
  }
  --iterating_;
  Compact();
}

void Scene::RunLateUpdate() {
  ++iterating_;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // A component enabled after RunUpdate passed its slot has not started yet and waits for the
    // next frame.
    if (c && c->enabledCalled_ && c->started_ && !c->destroyRequested()) c->LateUpdate();
  }
  --iterating_;
  Compact();
}

void Scene::Destroy(Object* object) {
  if (!object || !object->alive() || object->destroyRequested_) return;
  Scene* scene = nullptr;
  if (auto* n = dynamic_cast<Node*>(object))
    scene = n->scene_;
  else if (auto* c = dynamic_cast<Component*>(object); c && c->node_)
    scene = c->node_->scene_;
  if (scene && object == scene->root()) {
    Log::Error("the scene root cannot be destroyed; clear the scene instead");
    return;
  }
  if (!scene) {
    // Not in a scene: nothing calls it any more, so it can go at once.
    object->destroyRequested_ = true;
    object->alive_ = false;
    if (auto* n = dynamic_cast<Node*>(object)) {
      // Marks the subtree before Detach, which may release the last owner; n is not used after
      // that.
      MarkDead(n);
      if (n->parent_) n->parent_->Detach(n);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
      c->BumpEpoch();
    }
    return;
  }
  object->destroyRequested_ = true;
  // The queue holds weak references, so an object freed earlier is skipped by the flush.
  scene->pendingDestroy_.push_back(object->weak_from_this());
}

void Scene::Destroy(Object* object, double delaySeconds) {
  if (!object || !object->alive() || object->destroyRequested_) return;
  // Written as a negation so that NaN, like zero or a negative delay, takes the path without
  // delay.
  if (!(delaySeconds > 0.0)) {
    Destroy(object);
    return;
  }
  // Kept by the running scene whatever the object is in now: it may be moved into the
  // scene, or out of it, before its time comes.
  Engine& engine = Engine::Instance();
  engine.scene().timedDestroy_.push_back(
      {object->weak_from_this(), engine.time().time + delaySeconds});
}

void Scene::QueueDueDestroys(double gameTime) {
  if (timedDestroy_.empty()) return;
  // Held while queueing: destroying a free subtree at once may free a later entry.
  std::vector<std::shared_ptr<Object>> due;
  std::erase_if(timedDestroy_, [&](const TimedDestroy& t) {
    auto obj = t.object.lock();
    // Entries whose object is already gone are dropped, even before their time.
    if (!obj || !obj->alive()) return true;
    // The small margin absorbs rounding: due 2.0 already counts at 1.9999999999.
    if (t.due > gameTime + 1e-9) return false;
    due.push_back(std::move(obj));
    return true;
  });
  for (auto& obj : due) Destroy(obj.get());
}

void Scene::MarkDead(Node* node) {
  node->alive_ = false;
  node->destroyRequested_ = true;
  for (auto& c : node->components_) {
    if (!c->alive_) continue;
    c->alive_ = false;
    c->destroyRequested_ = true;
    c->BumpEpoch();
  }
  for (auto& k : node->children_) MarkDead(k.get());
}

void Scene::DestroyImmediate(Object* object) {
  // A queued object is accepted too; its queue entry later finds it dead or gone.
  if (!object || !object->alive()) return;
  if (object == root_.get()) {
    Log::Error("the scene root cannot be destroyed; clear the scene instead");
    return;
  }
  object->destroyRequested_ = true;
  DestroyNow(object);
  Compact();
}

void Scene::Clear() {
  auto kids = root_->children_;
  for (auto& k : kids) Destroy(k.get());
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more objects; keep going until the queue is empty.
  while (!pendingDestroy_.empty()) {
    // Moved out first, so hooks can queue more objects without changing the list being walked.
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : batch)
      if (auto obj = w.lock()) DestroyNow(obj.get());
  }
  Compact();
}

void Scene::DestroyNow(Object* object) {
  // An object queued on its own may already have died with its parent node.
  if (!object->alive()) return;
  if (auto* n = dynamic_cast<Node*>(object)) {
    // Holds the node through its hooks and Detach, either of which could drop the last other
    // owner.
    std::shared_ptr<Node> keep = std::static_pointer_cast<Node>(n->shared_from_this());
    // Everything below goes inactive first (OnDisable), then is destroyed.
    n->activeSelf_ = false;
    RefreshActivity(n);
    DestroyNodeTree(n);
    if (n->parent_) n->parent_->Detach(n);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    auto keep = c->shared_from_this();
    DestroyComponent(c);
    Node* owner = c->node_;
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [c](const std::shared_ptr<Component>& p) { return p.get() == c; }),
               list.end());
  }
}

void Scene::DestroyNodeTree(Node* node) {
  // Hooks may change the lists, so copies are walked. A node's components go first, then its
  // children, and the node itself is marked dead last.
  auto comps = node->components_;
  for (auto& c : comps) DestroyComponent(c.get());
  auto kids = node->children_;
  for (auto& k : kids) DestroyNodeTree(k.get());
  node->alive_ = false;
}

void Scene::DestroyComponent(Component* c) {
  if (!c->alive()) return;
  // Needed when a component is destroyed alone; for a node, RefreshActivity has normally done this
  // already.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->BumpEpoch();
    c->OnDisable();
  }
  // Ends routines that OnDisable may have started.
  c->BumpEpoch();
  // A component that never awoke gets no OnDestroy. The alive flag falls only after the hook, so
  // handles to it still work inside.
  if (c->awoken_) c->OnDestroy();
  c->alive_ = false;
  Unregister(c);
}

}  // namespace zv

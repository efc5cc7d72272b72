#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace zv {

// The single scene: a root node, the registry of live components the frame loop calls,
// and the queue of objects to destroy at the end of the frame.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Node* root() const { return root_.get(); }
  // Path from the root, names joined by '/'. Empty path: the root.
  Node* Find(std::string_view path) const;

  // Destroys a node (with its subtree) or a component at the end of this frame.
  static void Destroy(Object* object);
  // Destroys it once delaySeconds of game time have passed, at the end of that frame
  // (zero or less: this frame). It works as usual until then; destroying it sooner
  // cancels nothing but leaves nothing to do.
  static void Destroy(Object* object, double delaySeconds);
  // Destroys at once; only for code that owns the object's whole life (tests, teardown).
  void DestroyImmediate(Object* object);
  // Destroys everything under the root (a scene reload).
  void Clear();

  // Frame-loop steps, called by the engine in order.
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  // Queues the delayed destructions that are due at this game time.
  void QueueDueDestroys(double gameTime);

  std::size_t liveComponentCount() const { return liveComponents_; }

 private:
  friend class Node;
  friend class Component;
  void OnAttached(Node* node);
  // The subtree left the scene (moved under a free node): it goes inactive and the
  // frame loop forgets its components.
  void OnDetached(Node* node);
  void Unregister(Component* c);
  static void MarkDead(Node* node);
  void RefreshActivity(Node* node);
  void RefreshComponent(Component* c);
  void Register(Component* c);
  void DestroyNow(Object* object);
  void DestroyNodeTree(Node* node);
  void DestroyComponent(Component* c);
  void Compact();

  std::shared_ptr<Node> root_;
  std::vector<Component*> components_;
  std::vector<std::weak_ptr<Object>> pendingDestroy_;
  struct TimedDestroy {
    std::weak_ptr<Object> object;
    double due = 0.0;
  };
  std::vector<TimedDestroy> timedDestroy_;
  std::size_t liveComponents_ = 0;
  bool needsCompact_ = false;
  int iterating_ = 0;
};

}  // namespace zv

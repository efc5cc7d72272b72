#pragma once

#include "engine/scene/component.h"

namespace zv {

// What a copy of a canvas group takes over: all of its state, behind its accessors.
struct CanvasGroupSettings {
  bool operator==(const CanvasGroupSettings&) const = default;

 protected:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Fades, and switches input off for, everything below its node. Final: the queries below
// find groups by their exact type.
class CanvasGroup final : public ClonableComponent<CanvasGroup>, public CanvasGroupSettings {
 public:
  using Settings = CanvasGroupSettings;

  CanvasGroup();
  CanvasGroup(const CanvasGroup& other);
  CanvasGroup& operator=(const CanvasGroup&) = delete;
  ~CanvasGroup() override;

  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // When set, groups above this one do not count.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The product of the alphas of the enabled groups on the node and above it.
  static float AlphaAt(const Node* node);
  // False when an enabled group on the node or above it is not interactable.
  static bool InteractableAt(const Node* node);
  // False when an enabled group on the node or above it does not block raycasts.
  static bool BlocksRaycastsAt(const Node* node);
};

}  // namespace zv

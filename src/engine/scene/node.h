#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/scene/object.h"

namespace zv {

class Component;
class Scene;
class CloneMap;

// The UI-rectangle part of a node: anchors and pivot in [0, 1] of the parent's rectangle,
// the anchored position of the pivot relative to the anchor reference point, and the
// size delta added to the anchored span.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};
};

// A scene node: a name, ordered children, an active flag, a 2D transform and, for UI
// nodes, a rectangle. Nodes own their children and components.
class Node : public Object {
 public:
  static std::shared_ptr<Node> Create(std::string name = "Node");
  // A node with a UI rectangle.
  static std::shared_ptr<Node> CreateRect(std::string name = "Node");
  explicit Node(std::string name);
  ~Node() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // ---- hierarchy ----
  Node* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Node* child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  // Adopts a free node as the last child. keepWorld keeps its world placement.
  Node* AddChild(std::shared_ptr<Node> child, bool keepWorld = false);
  Node* CreateChild(std::string name);
  Node* CreateRectChild(std::string name);
  // Moves this node under another parent (nullptr: the scene root), as its last child.
  // keepWorld keeps its world placement, otherwise its local values stay as they are.
  // A node cannot move under itself or its own descendants (logged, nothing changes).
  void SetParent(Node* newParent, bool keepWorld = true);
  // As SetParent, then places it at siblingIndex among its new siblings.
  void SetParent(Node* newParent, bool keepWorld, int siblingIndex);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Node* ancestor) const;
  // Direct child by name.
  Node* FindChild(std::string_view name) const;
  // Descendant by a path of names joined by '/' (relative to this node).
  Node* Find(std::string_view path) const;
  // First descendant (depth first) with the name.
  Node* FindDeep(std::string_view name) const;
  // Path from the scene root, names joined by '/'.
  std::string Path() const;
  Scene* scene() const { return scene_; }

  // ---- activity ----
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- transform (degrees, counter-clockwise; y up) ----
  Vec2 localPosition() const;
  void SetLocalPosition(Vec2 p);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }
  void SetLocalScale(float s) { localScale_ = {s, s}; }
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const;
  // The rotations as Euler angles read them: degrees in [0, 360), counter-clockwise.
  float localEulerZ() const { return WrapDegrees360(localRotation_); }
  float eulerZ() const { return WrapDegrees360(rotation()); }
  // World directions of the node's own x and y axes (unit length; scale ignored).
  Vec2 right() const;
  Vec2 up() const;
  // Turns the node so that its x (right) or y (up) axis points along a world direction;
  // a zero direction leaves it as it is.
  void SetRight(Vec2 worldDirection);
  void SetUp(Vec2 worldDirection);
  // Turns the node by degrees (counter-clockwise) about a world point, moving it round.
  void RotateAround(Vec2 worldPivot, float degrees);
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

  // ---- UI rectangle ----
  bool isRect() const { return isRect_; }
  void MakeRect();
  const RectLayout& layout() const { return layout_; }
  Vec2 anchorMin() const { return layout_.anchorMin; }
  Vec2 anchorMax() const { return layout_.anchorMax; }
  Vec2 pivot() const { return layout_.pivot; }
  Vec2 anchoredPosition() const { return layout_.anchoredPosition; }
  Vec2 sizeDelta() const { return layout_.sizeDelta; }
  void SetAnchorMin(Vec2 v) {
    MakeRect();
    layout_.anchorMin = v;
  }
  void SetAnchorMax(Vec2 v) {
    MakeRect();
    layout_.anchorMax = v;
  }
  void SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }
  void SetPivot(Vec2 v) {
    MakeRect();
    layout_.pivot = v;
  }
  void SetAnchoredPosition(Vec2 v) {
    MakeRect();
    layout_.anchoredPosition = v;
  }
  void SetSizeDelta(Vec2 v) {
    MakeRect();
    layout_.sizeDelta = v;
  }
  // Lower-left and upper-right corners relative to the anchors (the common UI-rect
  // offsets); setting one keeps the other corner where it is.
  Vec2 offsetMin() const {
    return layout_.anchoredPosition - layout_.sizeDelta.Scale(layout_.pivot);
  }
  Vec2 offsetMax() const {
    return layout_.anchoredPosition + layout_.sizeDelta.Scale(Vec2{1, 1} - layout_.pivot);
  }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the actual size, whatever the anchors; the pivot stays where it is.
  void SetSize(Vec2 size);
  void SetWidth(float width) { SetSize({width, size().y}); }
  void SetHeight(float height) { SetSize({size().x, height}); }
  // Stretches over the whole parent rectangle.
  void SetFillParent();
  // The rectangle in this node's local space (pivot at the origin).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;
  // The rectangle as another node sees it: its corners in that node's space, enclosed.
  Rect BoundsIn(const Node& space) const;
  // True when a world point lies inside the (possibly rotated) rectangle.
  bool ContainsWorldPoint(Vec2 world) const;

  // ---- components ----
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) return t;
    return nullptr;
  }
  template <typename T>
  T* GetOrAddComponent() {
    if (auto* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // A deep copy of this subtree (not yet in any scene), components included; handles
  // inside the copy that pointed into the original subtree are moved to the copy.
  std::shared_ptr<Node> Clone() const;

 private:
  friend class Scene;
  void Attach(std::shared_ptr<Component> c);
  std::shared_ptr<Node> Detach(Node* child);
  Vec2 ParentRectSize() const;
  Rect ParentRect() const;
  Vec2 AnchorReference() const;
  void SetLocalFromWorld(const Affine& world);
  std::shared_ptr<Node> CloneInto(CloneMap& map) const;

  std::string name_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Vec2 localPosition_{};
  float localRotation_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  bool isRect_ = false;
  RectLayout layout_;
};

}  // namespace zv

/*
 * Keeps the node tree: a parent owns its children through shared pointers, while children point
 * back with a plain pointer. World transforms are not cached; they are worked out on request from
 * local values up the parent chain. A rectangle node stores its place as an anchored position, so
 * its local position also depends on its parent's rectangle. Changes of parent, activity or
 * components are stored here first and then reported to the scene, which updates the scene
 * pointers and runs the component hooks.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace zv {

std::shared_ptr<Node> Node::Create(std::string name) {
  return std::make_shared<Node>(std::move(name));
}

std::shared_ptr<Node> Node::CreateRect(std::string name) {
  auto n = Create(std::move(name));
  n->MakeRect();
  return n;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::AddChild(std::shared_ptr<Node> child, bool keepWorld) {
  if (!child) return nullptr;
  Node* raw = child.get();
  // A node that already has a parent must leave that owner first, so SetParent does the move; null
  // tells the caller that it was refused.
  if (raw->parent_) {
    raw->SetParent(this, keepWorld);
    return raw->parent_ == this ? raw : nullptr;
  }
  // IsChildOf counts the node itself, so this also stops a node from being added to itself.
  if (IsChildOf(raw)) {
    Log::Errorf("AddChild: {} cannot become a child of its own descendant {}", raw->name_, name_);
    return nullptr;
  }
  // Must be read before parent_ changes, because WorldMatrix walks the parent chain.
  Affine world = raw->WorldMatrix();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (keepWorld) raw->SetLocalFromWorld(world);
  // Comes last because the scene reads the new parent's activity and may run hooks at once.
  if (scene_) scene_->OnAttached(raw);
  return raw;
}

Node* Node::CreateChild(std::string name) {
  return AddChild(Create(std::move(name)));
}
Node* Node::CreateRectChild(std::string name) {
  return AddChild(CreateRect(std::move(name)));
}

// Hands ownership to the caller and leaves scene_ and the activity flag untouched. If the result
// is dropped and nobody else holds the node, it is freed.
std::shared_ptr<Node> Node::Detach(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::shared_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::shared_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  if (!alive() || (newParent && !newParent->alive())) return;
  if (!newParent) {
    if (!scene_) {
      // A free subtree is owned through its root; leaving it would drop the node.
      Log::Errorf("SetParent: {} is not in the scene, so it needs a parent", name_);
      return;
    }
    newParent = scene_->root();
  }
  if (newParent == parent_) return;
  if (newParent->IsChildOf(this)) {
    Log::Errorf("SetParent: {} cannot become a child of its own descendant {}", name_,
                newParent->name_);
    return;
  }
  Affine world = WorldMatrix();
  // Keeps the node owned between leaving the old child list and entering the new one. A node
  // without a parent must already be held by a shared_ptr for shared_from_this to work.
  std::shared_ptr<Node> self;
  if (parent_)
    self = parent_->Detach(this);
  else
    self = std::static_pointer_cast<Node>(shared_from_this());
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  if (keepWorld) SetLocalFromWorld(world);
  // Also runs for a move within one scene, since the new parent may differ in activity. Moving
  // into a free subtree takes this whole subtree out of its scene.
  if (newParent->scene_)
    newParent->scene_->OnAttached(this);
  else if (scene_)
    scene_->OnDetached(this);
}

void Node::SetParent(Node* newParent, bool keepWorld, int siblingIndex) {
  // Returns early if newParent is already the parent, and then only the index changes.
  SetParent(newParent, keepWorld);
  SetSiblingIndex(siblingIndex);
}

void Node::SetLocalFromWorld(const Affine& world) {
  // World is parent times local, so the parent's inverse gives local: under an unrotated parent at
  // x 10 with scale 2, world x 16 becomes local x 3. Only position, rotation and scale are stored,
  // so skew is not kept.
  Affine local = parent_ ? parent_->WorldMatrix().Inverse() * world : world;
  SetLocalPosition({local.tx, local.ty});
  localRotation_ = local.RotationDeg();
  localScale_ = local.ScaleFactors();
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  int from = siblingIndex();
  int last = static_cast<int>(sibs.size()) - 1;
  // An index out of range goes to the nearest end.
  int to = std::clamp(index, 0, last);
  if (from == to) return;
  auto self = sibs[from];
  sibs.erase(sibs.begin() + from);
  // The index counts after the removal: moving A to 2 in A B C D gives B C A D.
  sibs.insert(sibs.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// A node counts as a child of itself; the checks against cycles rely on this.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && c->alive()) return c.get();
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "/a//b/" finds the same node as "a/b", and an empty path gives
    // this node.
    if (!part.empty()) cur = cur->FindChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
  for (auto& c : children_) {
    // Each child is tested before its own descendants, and its whole branch before the next
    // sibling.
    if (c->name_ == name && c->alive()) return c.get();
    if (Node* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

std::string Node::Path() const {
  // The topmost node adds nothing, so b under a under the root gives "a/b", which Find on the root
  // accepts.
  if (!parent_) return {};
  std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // In a free subtree only the flag is stored; it takes effect when the subtree is attached to a
  // scene.
  if (scene_) scene_->RefreshActivity(this);
}

// ---- transform ----

Vec2 Node::localPosition() const {
  if (!isRect_) return localPosition_;
  return AnchorReference() + layout_.anchoredPosition;
}

void Node::SetLocalPosition(Vec2 p) {
  if (!isRect_) {
    localPosition_ = p;
    return;
  }
  // Inverse of localPosition, so setting and reading agree while the anchors, pivot and parent
  // rectangle stay the same.
  layout_.anchoredPosition = p - AnchorReference();
}

Affine Node::LocalMatrix() const {
  return Affine::TRS(localPosition(), localRotation_, localScale_);
}

Affine Node::WorldMatrix() const {
  Affine m = LocalMatrix();
  // Parents multiply on the left, nearest first, so the point passes through this node's own
  // transform before theirs.
  for (const Node* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vec2 Node::position() const {
  Affine m = WorldMatrix();
  return {m.tx, m.ty};
}

void Node::SetPosition(Vec2 world) {
  Vec2 local = parent_ ? parent_->InverseTransformPoint(world) : world;
  SetLocalPosition(local);
}

float Node::rotation() const {
  return WorldMatrix().RotationDeg();
}

void Node::SetRotation(float worldDegrees) {
  float parentRot = parent_ ? parent_->rotation() : 0.0f;
  // Treats world rotation as the parent's plus its own: 90 asked under a parent at 30 stores 60.
  localRotation_ = worldDegrees - parentRot;
}

void Node::RotateAround(Vec2 worldPivot, float degrees) {
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Vec2 d = position() - worldPivot;
  // Rotates the offset from the pivot: at (2, 0) around the origin, 90 degrees leads to (0, 2).
  SetPosition(worldPivot + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs});
  localRotation_ += degrees;
}

Vec2 Node::lossyScale() const {
  return WorldMatrix().ScaleFactors();
}

Vec2 Node::right() const {
  float r = rotation() * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 Node::up() const {
  float r = rotation() * kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}

void Node::SetRight(Vec2 worldDirection) {
  // Such a short vector has no usable direction, and atan2 of zeros would turn the node to 0
  // degrees.
  if (worldDirection.SqrLength() < 1e-12f) return;
  SetRotation(std::atan2(worldDirection.y, worldDirection.x) * kRad2Deg);
}

void Node::SetUp(Vec2 worldDirection) {
  if (worldDirection.SqrLength() < 1e-12f) return;
  // The y axis is 90 degrees ahead of x, so direction (0, 1) gives 90 - 90 = 0.
  SetRotation(std::atan2(worldDirection.y, worldDirection.x) * kRad2Deg - 90.0f);
}

// ---- UI rectangle ----

void Node::MakeRect() {
  if (isRect_) return;
  // Read before isRect_ changes, because SetLocalPosition then writes the anchored position
  // instead; the node stays where it was.
  Vec2 p = localPosition_;
  isRect_ = true;
  SetLocalPosition(p);
}

Vec2 Node::ParentRectSize() const {
  return ParentRect().size();
}

Rect Node::ParentRect() const {
  if (parent_ && parent_->isRect_) return parent_->rect();
  return {};
}

Vec2 Node::AnchorReference() const {
  Rect pr = ParentRect();
  // The point inside the anchor span chosen by the pivot. For a 200 by 100 parent with a centred
  // pivot, both anchors at (1, 1) give (100, 50), its upper-right corner.
  Vec2 anchor = Vec2::Lerp(layout_.anchorMin, layout_.anchorMax, 0.0f) +
                (layout_.anchorMax - layout_.anchorMin).Scale(layout_.pivot);
  return pr.min() + pr.size().Scale(anchor);
}

Rect Node::rect() const {
  Vec2 ps = ParentRectSize();
  // In a parent 200 wide, anchors 0.25 to 0.75 span 100, and a size delta of 10 makes the width
  // 110.
  Vec2 size = ps.Scale(layout_.anchorMax - layout_.anchorMin) + layout_.sizeDelta;
  return {-layout_.pivot.x * size.x, -layout_.pivot.y * size.y, size.x, size.y};
}

void Node::SetSize(Vec2 size) {
  MakeRect();
  Vec2 ps = ParentRectSize();
  // Solves the size formula of rect() for the size delta.
  layout_.sizeDelta = size - ps.Scale(layout_.anchorMax - layout_.anchorMin);
}

void Node::SetOffsetMin(Vec2 v) {
  MakeRect();
  Vec2 offset = v - offsetMin();
  // With pivot 0.5, position 0 and size delta 100 the corners are -50 and 50. Setting the minimum
  // to -30 gives offset 20, size delta 80 and position 10, so the maximum stays at 50.
  layout_.sizeDelta -= offset;
  layout_.anchoredPosition += offset.Scale(Vec2{1, 1} - layout_.pivot);
}

void Node::SetOffsetMax(Vec2 v) {
  MakeRect();
  Vec2 offset = v - offsetMax();
  layout_.sizeDelta += offset;
  layout_.anchoredPosition += offset.Scale(layout_.pivot);
}

void Node::SetFillParent() {
  MakeRect();
  layout_.anchorMin = {0, 0};
  layout_.anchorMax = {1, 1};
  // With no offset or extra size, the rectangle follows later size changes of the parent.
  layout_.anchoredPosition = {0, 0};
  layout_.sizeDelta = {0, 0};
}

std::array<Vec2, 4> Node::WorldCorners() const {
  Rect r = rect();
  Affine m = WorldMatrix();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
          m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
}

Rect Node::BoundsIn(const Node& space) const {
  const Affine toSpace = space.WorldMatrix().Inverse();
  std::array<Vec2, 4> corners = WorldCorners();
  for (Vec2& c : corners) c = toSpace.Apply(c);
  return Rect::Enclosing(corners);
}

bool Node::ContainsWorldPoint(Vec2 world) const {
  // Testing in local space takes care of rotation and scale without turning the rectangle.
  return rect().Contains(InverseTransformPoint(world));
}

// ---- components ----

void Node::Attach(std::shared_ptr<Component> c) {
  // Set before RefreshComponent, which reads it and may run Awake and OnEnable before Attach
  // returns.
  c->node_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_) scene_->RefreshComponent(raw);
}

std::shared_ptr<Node> Node::Clone() const {
  CloneMap map;
  auto copy = CloneInto(map);
  std::vector<std::pair<const Node*, Node*>> stack{{this, copy.get()}};
  while (!stack.empty()) {
    auto [src, dst] = stack.back();
    stack.pop_back();
    // Remapping waits until the whole subtree is copied, because a handle may point to a node that
    // is copied later.
    for (auto& c : dst->components_) c->RemapReferences(map);
    for (std::size_t i = 0; i < src->children_.size(); ++i)
      stack.push_back({src->children_[i].get(), dst->children_[i].get()});
  }
  return copy;
}

std::shared_ptr<Node> Node::CloneInto(CloneMap& map) const {
  auto copy = Create(name_);
  map.Add(this, copy.get());
  // Fields are set directly and no scene is involved, so no hooks run until the copy is attached.
  copy->activeSelf_ = activeSelf_;
  copy->localPosition_ = localPosition_;
  copy->localRotation_ = localRotation_;
  copy->localScale_ = localScale_;
  copy->isRect_ = isRect_;
  copy->layout_ = layout_;
  for (auto& c : components_) {
    if (!c->alive()) continue;
    auto cc = c->CloneComponent();
    if (!cc) continue;
    // Components are mapped as well as nodes, so handles to either can be moved.
    map.Add(c.get(), cc.get());
    cc->node_ = copy.get();
    copy->components_.push_back(std::move(cc));
  }
  for (auto& ch : children_) {
    if (!ch->alive()) continue;
    auto cc = ch->CloneInto(map);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

}  // namespace zv

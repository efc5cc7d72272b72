#pragma once

#include <functional>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace zv {

// One authored entry of an animation player: a value animated over a span of the
// player's normalized time. Entries can be switched off; a switched-off entry is left
// alone while the player runs.
class TweenAnimation {
 public:
  virtual ~TweenAnimation() = default;

  bool enabled = true;
  // The part of the player's timeline this entry covers, in [0, 1].
  float minNormalizedTime = 0.0f;
  float maxNormalizedTime = 1.0f;
  Ease ease = Ease::Linear;
  std::function<float(float)> curve;  // replaces ease when set

  // Poses the target for the player's normalized time.
  void Sample(float playerNormalizedTime);

  virtual std::unique_ptr<TweenAnimation> Clone() const = 0;
  // Moves the target onto the copied subtree when the player is cloned.
  virtual void RemapReferences(const CloneMap&) {}

 protected:
  virtual void Apply(float eased) = 0;
};

// An entry tweening one property of a target object from `from` to `to`. The setter is
// part of the type, so each property is its own class and a player's entries can be
// found by type (GetAnimation<AnchoredPositionAnimation>()). Widget code defines its own:
//   inline void SetImageColor(Image& i, const Color& c) { i.SetColor(c); }
//   using ImageColorAnimation = PropertyAnimation<Image, Color, &SetImageColor>;
template <typename Target, typename T, void (*Set)(Target&, const T&)>
class PropertyAnimation : public TweenAnimation {
 public:
  PropertyAnimation() = default;
  PropertyAnimation(Target* t, T fromValue, T toValue) : target(t), from(fromValue), to(toValue) {}

  Handle<Target> target;
  T from{};
  T to{};

  std::unique_ptr<TweenAnimation> Clone() const override {
    return std::make_unique<PropertyAnimation>(*this);
  }
  void RemapReferences(const CloneMap& map) override { target = map.Remap(target); }

 protected:
  void Apply(float eased) override {
    if (Target* t = target.get()) Set(*t, TweenLerp(from, to, eased));
  }
};

namespace animation_setters {
inline void LocalPosition(Node& n, const Vec2& v) {
  n.SetLocalPosition(v);
}
inline void AnchoredPosition(Node& n, const Vec2& v) {
  n.SetAnchoredPosition(v);
}
inline void LocalScale(Node& n, const Vec2& v) {
  n.SetLocalScale(v);
}
inline void LocalRotation(Node& n, const float& v) {
  n.SetLocalRotation(v);
}
inline void Size(Node& n, const Vec2& v) {
  n.SetSize(v);
}
}  // namespace animation_setters

using LocalPositionAnimation = PropertyAnimation<Node, Vec2, &animation_setters::LocalPosition>;
using AnchoredPositionAnimation =
    PropertyAnimation<Node, Vec2, &animation_setters::AnchoredPosition>;
using LocalScaleAnimation = PropertyAnimation<Node, Vec2, &animation_setters::LocalScale>;
using LocalRotationAnimation = PropertyAnimation<Node, float, &animation_setters::LocalRotation>;
using SizeAnimation = PropertyAnimation<Node, Vec2, &animation_setters::Size>;

// An entry that hands its eased value to a callback (a plain value animation). It cannot
// follow a clone, so a cloned player drops it.
class CallbackAnimation : public TweenAnimation {
 public:
  explicit CallbackAnimation(std::function<void(float)> f) : onValue(std::move(f)) {}
  std::function<void(float)> onValue;
  std::unique_ptr<TweenAnimation> Clone() const override { return nullptr; }

 protected:
  void Apply(float eased) override {
    if (onValue) onValue(eased);
  }
};

}  // namespace zv

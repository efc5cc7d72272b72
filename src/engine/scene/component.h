#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/scene/node.h"
#include "engine/scene/object.h"

namespace zv {

class CloneMap;

// Behaviour attached to a node. The scene calls the hooks:
// Awake once (when the node is first active in the scene), OnEnable/OnDisable as it
// becomes active and enabled or stops being so, Start once before the first Update,
// Update every frame, FixedUpdate every fixed step, LateUpdate after all Updates,
// OnDestroy when it is destroyed.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledCalled_; }
  // Changes every time the component is disabled or destroyed. Routines remember it
  // when they start, so a routine never resumes after its host went inactive.
  std::uint32_t lifeEpoch() const { return lifeEpoch_; }

  template <typename T>
  T* GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
  }

  // Copy of this component for Node::Clone; components that cannot be copied return
  // nullptr and are left out of the copy. Use ClonableComponent<Derived> to get one.
  virtual std::shared_ptr<Component> CloneComponent() const { return nullptr; }
  // Lets a copied component move its handles into the copied subtree.
  virtual void RemapReferences(const CloneMap&) {}
  // Whether this copy, made from original by a clone that built map, carries the
  // original's settings with its references moved into the copy. Components without a
  // settings struct are copied field by field by the compiler and always match.
  virtual bool SameSettings(const Component& original, const CloneMap& map) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Scene;
  friend class Node;
  friend class RoutineScheduler;
  // Ends the current life: routines started on it stop.
  void BumpEpoch();
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool registered_ = false;
  std::size_t registryIndex_ = 0;
  std::uint32_t lifeEpoch_ = 0;
  bool hostsRoutines_ = false;
};

// A component whose copy takes over only some of its fields names them in one struct,
// inherited so the fields keep their names, by `using Settings = ...;`. Its copy constructor
// copies the struct whole, so a field added to it cannot be left out. The struct compares
// with a defaulted ==, and a member Remap(const CloneMap&) lists the references among its
// fields that move into a cloned subtree.
template <typename T>
concept HasSettings = requires {
  typename T::Settings;
};

template <typename T>
concept RemapsReferences = requires(T& settings, const CloneMap& map) {
  settings.Remap(map);
};

// Gives a component a CloneComponent built on its copy constructor, and moves the
// references of its settings when it is cloned.
template <typename Derived, typename Base = Component>
class ClonableComponent : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> CloneComponent() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
  void RemapReferences(const CloneMap& map) override {
    Base::RemapReferences(map);
    if constexpr (HasSettings<Derived>)
      RemapSettings(SettingsOf(static_cast<Derived&>(*this)), map);
  }
  bool SameSettings(const Component& original, const CloneMap& map) const override {
    if (!Base::SameSettings(original, map)) return false;
    if constexpr (HasSettings<Derived>) {
      const auto* source = dynamic_cast<const Derived*>(&original);
      if (!source) return false;
      typename Derived::Settings expected = SettingsOf(*source);
      RemapSettings(expected, map);
      return SettingsOf(static_cast<const Derived&>(*this)) == expected;
    }
    return true;
  }

 private:
  template <typename D>
  static auto& SettingsOf(D& component) {
    using Settings = typename std::remove_const_t<D>::Settings;
    if constexpr (std::is_const_v<D>)
      return static_cast<const Settings&>(component);
    else
      return static_cast<Settings&>(component);
  }
  template <typename Settings>
  static void RemapSettings(Settings& settings, const CloneMap& map) {
    if constexpr (RemapsReferences<Settings>) settings.Remap(map);
  }
};

// Original-to-copy mapping built while cloning a subtree.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy);
  Object* Find(const Object* original) const;
  // Moves a handle that points into the original subtree onto the copy; handles to
  // objects outside it are kept.
  template <typename T>
  Handle<T> Remap(const Handle<T>& h) const {
    T* target = h.get();
    if (!target) return {};
    if (Object* c = Find(target)) return Handle<T>(dynamic_cast<T*>(c));
    return h;
  }

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace zv

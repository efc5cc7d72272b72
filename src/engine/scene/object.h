#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace zv {

// Base of everything in the scene that can be destroyed (nodes and components).
// Objects are owned through shared_ptr by their parent; everyone else keeps a Handle.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() : id_(++nextId_) {}
  Object(const Object&) : std::enable_shared_from_this<Object>(), id_(++nextId_) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  // A number unique to this object for the process's lifetime.
  std::uint64_t instanceId() const { return id_; }
  // True once Destroy was asked for (the object still works until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }
  // False once the object has been destroyed; handles read empty from then on.
  bool alive() const { return alive_; }

 private:
  friend class Scene;
  friend class Node;
  std::uint64_t id_;
  bool destroyRequested_ = false;
  bool alive_ = true;
  static inline std::uint64_t nextId_ = 0;
};

// A weak reference to a node or component, kept across frames. Reads empty once the
// target has been destroyed.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  void Reset(T* target = nullptr) {
    raw_ = target;
    weak_.reset();
    if (target) weak_ = static_cast<const Object*>(target)->weak_from_this();
  }
  T* get() const {
    if (!raw_ || weak_.expired()) return nullptr;
    return static_cast<const Object*>(raw_)->alive() ? raw_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* raw_ = nullptr;
  std::weak_ptr<const Object> weak_;
};

}  // namespace zv

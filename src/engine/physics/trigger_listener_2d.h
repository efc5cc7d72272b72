#pragma once

namespace zv {

class Collider2D;

// Implemented by components that want to hear when another collider starts to overlap a
// trigger collider. After each physics step both sides are told once per new overlap:
// the components on each collider's node, and on its rigid body's node when that differs.
class TriggerListener2D {
 public:
  virtual void OnTriggerEnter2D(Collider2D* other) = 0;

 protected:
  ~TriggerListener2D() = default;
};

}  // namespace zv

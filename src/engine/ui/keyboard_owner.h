#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace zv {

// Hands the keyboard to the code under it: while an active owner says it owns the keys
// (a running level reads arrows, Space and Enter itself), the focus navigator neither
// moves nor activates anything. Escape still goes to the back handlers.
class KeyboardOwner : public Component {
 public:
  // Whether it owns the keys now; an owner without a test always does.
  std::function<bool()> owns;

  bool Owns() const { return !owns || owns(); }
  // True when any active owner owns the keys now.
  static bool AnyOwns();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<KeyboardOwner*>& Active();
};

}  // namespace zv

#include "engine/ui/keyboard_owner.h"

#include <algorithm>

namespace zv {

std::vector<KeyboardOwner*>& KeyboardOwner::Active() {
  // Never destroyed: owners torn down with the scene at exit still unregister.
  static auto& active = *new std::vector<KeyboardOwner*>();
  return active;
}

void KeyboardOwner::OnEnable() {
  Active().push_back(this);
}

void KeyboardOwner::OnDisable() {
  std::erase(Active(), this);
}

bool KeyboardOwner::AnyOwns() {
  return std::any_of(Active().begin(), Active().end(),
                     [](const KeyboardOwner* o) { return o->Owns(); });
}

}  // namespace zv

#include "engine/ui/focus_skip.h"

#include <algorithm>

namespace zv {

std::vector<FocusStart*>& FocusStart::Active() {
  // Never destroyed: markers torn down with the scene at exit still unregister.
  static auto& active = *new std::vector<FocusStart*>();
  return active;
}

void FocusStart::OnEnable() {
  Active().push_back(this);
}

void FocusStart::OnDisable() {
  std::erase(Active(), this);
}

bool FocusStart::AnyActive() {
  return !Active().empty();
}

}  // namespace zv

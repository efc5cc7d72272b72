/*
 * Stores a component's enabled flag and life epoch, passing changes on to the scene and the
 * routine scheduler, and finds clones by a linear search over original-to-copy pairs.
 */
#include "engine/scene/component.h"

#include "engine/routine/routine_scheduler.h"
#include "engine/scene/scene.h"

namespace zv {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without a scene, only the flag changes.
  if (node_ && node_->scene()) node_->scene()->RefreshComponent(this);
}

void Component::BumpEpoch() {
  ++lifeEpoch_;
  if (hostsRoutines_) RoutineScheduler::Instance().OnHostStopped(this);
}

bool Component::SameSettings(const Component&, const CloneMap&) const {
  return true;
}

void CloneMap::Add(const Object* original, Object* copy) {
  pairs_.emplace_back(original, copy);
}

Object* CloneMap::Find(const Object* original) const {
  for (auto& [o, c] : pairs_)
    if (o == original) return c;
  return nullptr;
}

}  // namespace zv

#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/runtime/engine.h"

namespace zv {

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

TweenHandle TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  core->bornFrame = Engine::Instance().time().frameCount;
  tweens_.push_back(core);
  return TweenHandle(std::move(core));
}

void TweenManager::Tick() {
  const Time& t = Engine::Instance().time();
  ticking_ = true;
  // Tweens made during this pass (in callbacks) start with the next frame. The list
  // only shrinks in Compact, which waits for the pass to end, so raw pointers hold.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* tw = tweens_[i].get();
    if (tw->finished || tw->bornFrame == t.frameCount) continue;
    if (tw->TargetGone()) {
      tw->finished = true;
      continue;
    }
    tw->Advance(tw->realTime ? t.unscaledDeltaTime : t.deltaTime);
  }
  ticking_ = false;
  Compact();
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // Completing runs callbacks that may add tweens, so walk by index.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto tw = tweens_[i];
    if (tw->finished || !tw->hasTarget || tw->target.get() != target) continue;
    tw->Kill(complete);
    ++n;
  }
  Compact();
  return n;
}

void TweenManager::Clear() {
  for (auto& tw : tweens_) tw->finished = true;
  Compact();
}

int TweenManager::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const std::shared_ptr<detail::TweenCore>& tw) {
                                          return !tw->finished && !tw->TargetGone();
                                        }));
}

void TweenManager::Compact() {
  if (ticking_) return;
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& tw) { return tw->finished; });
}

int KillTweens(const Object* target, bool complete) {
  return TweenManager::Instance().Kill(target, complete);
}

int ActiveTweenCount() {
  return TweenManager::Instance().activeCount();
}

}  // namespace zv

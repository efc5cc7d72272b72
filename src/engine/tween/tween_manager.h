#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace zv {

// Keeps every live tween and advances them once per frame (the engine calls Tick in its
// after-update phase, after routines): game-time tweens by the scaled delta, real-time
// ones by the unscaled delta.
class TweenManager {
 public:
  static TweenManager& Instance();

  TweenHandle Add(std::shared_ptr<detail::TweenCore> core);
  void Tick();
  int Kill(const Object* target, bool complete);
  // Drops every tween without callbacks (engine reset).
  void Clear();
  int activeCount() const;

 private:
  TweenManager() = default;
  void Compact();

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  bool ticking_ = false;
};

}  // namespace zv

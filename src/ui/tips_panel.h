#pragma once

#include <string>

#include "engine/scene/component.h"

namespace zv {
class Animator;
class Text;
}  // namespace zv

// The game-wide one-line message. Its animation shows the box and hides it again, on
// real time, so tips also appear while game time is stopped.
class TipsPanel : public zv::Component {
 public:
  static constexpr const char* kAnimation = "tipsPanel";
  // The widest the box grows before the text wraps.
  static constexpr float kMaxTextWidth = 860.0f;

  zv::Handle<zv::Text> text;
  zv::Handle<zv::Animator> anim;

  // A second call while a tip shows replaces the text and restarts the animation.
  void Show(const std::string& str);
  // Takes a showing tip away at once (a card opening where the tip would lie over it).
  void Hide();

 private:
  void FitBox();
};

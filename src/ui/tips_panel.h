#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace zv {
class Text;
}

// The game-wide one-line message: shows a text for a moment, then hides itself.
class TipsPanel : public zv::Component {
 public:
  static constexpr double kShowSeconds = 2.0;

  zv::Handle<zv::Text> text;

  // A second call while a tip shows replaces the text and starts the moment again.
  void Show(const std::string& str);

 private:
  zv::Routine HideLater();
  zv::RoutineHandle hide_;
};

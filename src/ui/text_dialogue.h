#pragma once

#include <string>
#include <vector>

#include "core/void_null_function.h"
#include "engine/scene/component.h"

namespace zv {
class Text;
}

// A dialogue box that shows queued messages one after another, each until a tap.
class TextDialogue : public zv::Component {
 public:
  zv::Handle<zv::Text> text;
  bool isShowing = false;
  // Queued messages; the first is the one on screen.
  std::vector<std::string> messages;
  // Raised when the box has closed.
  VoidNullFunction OnFinish;

  // Queues a message and shows the box; several calls in a row queue the messages.
  void Show(std::string message);
  // Shows what is queued.
  void Show();
  // A tap on the box: the next message, or the box closes after the last.
  void OnClick();
  // Drops every message and closes the box.
  void OnClickSkip();

 private:
  void End();
  void CloseBox();
};

// What the browser page's own tests ask the running game: where a node sits in the
// canvas, so that a finger can be put on it through the browser's touch events, and what
// a node shows and whether it takes a tap.
#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "app/scene_probe.h"
#include "engine/input/ui_raycaster.h"
#include "engine/render/display.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

// The centre of the node at PATH in window pixels as "x y", or "" while it is missing,
// inactive or not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvane_node_window_center(const char* path) {
  static std::string answer;
  answer.clear();
  zv::Node* node = zv::app::ScenePath(path ? path : "");
  if (node == nullptr || !node->isRect() || !zv::app::IsShown(*node)) return answer.c_str();
  const zv::Vec2 at = zv::Display::Instance().DesignToWindow(zv::UiRaycaster::ScreenCenter(*node));
  answer = fmt::format("{} {}", at.x, at.y);
  return answer.c_str();
}

// The text the node at PATH shows (markup removed), or "" while it is missing, inactive,
// not shown or has none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvane_node_text(const char* path) {
  static std::string answer;
  answer.clear();
  zv::Node* node = zv::app::ScenePath(path ? path : "");
  if (node == nullptr || !zv::app::IsShown(*node)) return answer.c_str();
  answer = zv::app::ShownText(*node).value_or("");
  return answer.c_str();
}

// 1 when the node at PATH is shown and would take a tap now: no canvas group above it holds
// input back (a page fading in) and, for a button, the button is interactable.
extern "C" EMSCRIPTEN_KEEPALIVE int zorvane_node_takes_taps(const char* path) {
  zv::Node* node = zv::app::ScenePath(path ? path : "");
  if (node == nullptr || !zv::app::IsShown(*node) || !zv::CanvasGroup::InteractableAt(node))
    return 0;
  const zv::Button* button = node->GetComponent<zv::Button>();
  return button == nullptr || button->IsInteractable() ? 1 : 0;
}

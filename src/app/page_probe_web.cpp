// What the browser page's own tests ask the running game: where a node sits in the
// canvas, so that a finger can be put on it through the browser's touch events.
#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "app/scene_probe.h"
#include "engine/input/ui_raycaster.h"
#include "engine/render/display.h"
#include "engine/scene/node.h"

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

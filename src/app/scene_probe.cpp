/*
 * Lets automation find nodes in the running scene, judge whether they can be seen, and write a
 * description or a picture to a file. WalkScene is the shared traversal under both the text search
 * and the JSON description. The two functions that write files prepare the folder first and report
 * failure as text rather than by exception.
 */
#include "app/scene_probe.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/input/ui_raycaster.h"
#include "engine/render/display.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace zv::app {

namespace {

// Creates the folder a relative or absolute output file goes into.
std::string PrepareOutput(const std::string& file) {
  std::error_code ec;
  std::filesystem::path p(file);
  // A bare file name has no parent and needs no folder. A folder that already exists is not an
  // error.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) return fmt::format("cannot create the folder of \"{}\": {}", file, ec.message());
  return {};
}

}  // namespace

void WalkScene(const std::function<void(Node*)>& visit) {
  // A std::function so that it can call itself. A dead node is skipped with its whole subtree. The
  // visitor must not add or remove children, as the loops over them are still running.
  std::function<void(Node*)> below = [&](Node* n) {
    for (auto& c : n->children()) {
      if (!c->alive()) continue;
      visit(c.get());
      below(c.get());
    }
  };
  below(Engine::Instance().scene().root());
}

Node* ScenePath(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  Node* root = Engine::Instance().scene().root();
  // Node::Find skips empty parts, so "a//b" would silently mean "a/b": refuse it.
  if (path.find("//") != std::string_view::npos) return nullptr;
  Node* n = root->Find(path);
  // The root does not count as a result, in line with WalkScene, which starts below it.
  return n == root ? nullptr : n;
}

std::optional<std::string> ShownText(const Node& node) {
  auto* text = node.GetComponent<Text>();
  if (!text) return std::nullopt;
  // Text that is not rich is returned untouched, so angle brackets in it survive.
  return text->richText() ? StripRichText(text->text()) : text->text();
}

bool IsShown(const Node& node) {
  if (!node.activeInHierarchy()) return false;
  if (CanvasGroup::AlphaAt(&node) <= 0.0f) return false;
  // Only an enabled graphic can hide the node by its alpha. A node with no graphic, or a disabled
  // one, passes this test.
  if (auto* g = node.GetComponent<Graphic>(); g && g->isActiveAndEnabled() && g->alpha() <= 0.0f)
    return false;
  // A node scrolled out of its viewport is clipped away.
  if (node.isRect() && !RectMask::Reveals(&node, node.TransformPoint(node.rect().center())))
    return false;
  return true;
}

Node* TopmostShowing(std::string_view text) {
  // Later in a depth-first walk is drawn later, so the last match is on top.
  Node* found = nullptr;
  WalkScene([&](Node* n) {
    if (!IsShown(*n)) return;
    auto* t = n->GetComponent<Text>();
    if (!t || !t->isActiveAndEnabled()) return;
    // The comparison is exact: "Play" does not find "Play again".
    if (auto shown = ShownText(*n); shown && *shown == text) found = n;
  });
  return found;
}

nlohmann::ordered_json DescribeScene() {
  auto nodes = nlohmann::ordered_json::array();
  WalkScene([&](Node* n) {
    nlohmann::ordered_json j;
    j["path"] = n->Path();
    j["active"] = n->activeInHierarchy();
    if (auto text = ShownText(*n)) j["text"] = *text;
    if (n->isRect()) {
      // Corners are converted one by one and then enclosed, so a rotated node gets an upright box:
      // a square of side 10 turned by 45 degrees reports about 14.1 by 14.1.
      auto corners = n->WorldCorners();
      for (Vec2& c : corners) c = UiRaycaster::WorldToScreen(c);
      const Rect box = Rect::Enclosing(corners);
      j["rect"] = {{"x", box.x}, {"y", box.y}, {"width", box.width}, {"height", box.height}};
    }
    if (auto* b = n->GetComponent<Button>()) j["interactable"] = b->IsInteractable();
    nodes.push_back(std::move(j));
  });
  return nodes;
}

std::string DumpScene(const std::string& file) {
  if (std::string e = PrepareOutput(file); !e.empty()) return e;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fmt::format("cannot write \"{}\"", file);
  out << DescribeScene().dump(2) << '\n';
  // Closing flushes what is still buffered, so a full disk may show up only in the check after it.
  out.close();
  if (!out) return fmt::format("cannot write \"{}\"", file);
  return {};
}

std::string SaveScreenshot(const std::string& file) {
  if (std::string e = PrepareOutput(file); !e.empty()) return e;
  Display& display = Display::Instance();
  if (!display.isOpen()) return "no display is open to capture";
  if (!display.Capture(file)) return fmt::format("cannot save a screenshot to \"{}\"", file);
  return {};
}

}  // namespace zv::app

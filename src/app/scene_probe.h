#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zv {
class Node;
}

namespace zv::app {

// What automation reads from the running scene.

// Visits every live node below the scene root, parents before their children.
void WalkScene(const std::function<void(Node*)>& visit);
// The node at a path of names from the scene root; nullptr for a missing or empty path.
Node* ScenePath(std::string_view path);
// The text a node shows, markup removed; nothing when it has no text.
std::optional<std::string> ShownText(const Node& node);
// Active in the hierarchy, not faded out (its own or a group's alpha above zero) and not
// clipped away by a mask.
bool IsShown(const Node& node);
// The shown node drawn last (on top) whose text is exactly this.
Node* TopmostShowing(std::string_view text);
// Every node: path, active, text (if any), rect in screen design units, interactable
// (buttons).
nlohmann::ordered_json DescribeScene();
// Write the description / the last frame; an error text, or "" on success.
std::string DumpScene(const std::string& file);
std::string SaveScreenshot(const std::string& file);

}  // namespace zv::app

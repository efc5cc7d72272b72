/*
 * Keeps one table from asset path to builder function, and uses it to make node trees and add them
 * under a parent, or under the scene root when none is given.
 */
#include "engine/scene/templates.h"

#include <map>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace zv {
namespace {
// The function-local static is created on first use, so builders can be registered during static
// initialization. std::less<> lets a string_view be looked up without making a std::string.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> registry;
  return registry;
}
}  // namespace

void Templates::Register(std::string path, Builder builder) {
  // A second registration under the same path replaces the first.
  Registry()[std::move(path)] = std::move(builder);
}

bool Templates::Has(std::string_view path) {
  return Registry().find(path) != Registry().end();
}

std::shared_ptr<Node> Templates::Build(std::string_view path) {
  auto it = Registry().find(path);
  if (it == Registry().end()) {
    Log::Errorf("no template at {}", path);
    return nullptr;
  }
  return it->second();
}

Node* Templates::Instantiate(std::string_view path, Node* parent) {
  auto tree = Build(path);
  if (!tree) return nullptr;
  if (!parent) parent = Engine::Instance().scene().root();
  return parent->AddChild(std::move(tree));
}

Node* Templates::Instantiate(const Node& original, Node* parent) {
  if (!parent) parent = Engine::Instance().scene().root();
  return parent->AddChild(original.Clone());
}

std::vector<std::string> Templates::Paths() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

}  // namespace zv

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace zv {

// Templates: subtrees built by code registered under an asset path
// (e.g. "Assets/ABOriginal/Teach/FindDiamond.prefab").
class Templates {
 public:
  using Builder = std::function<std::shared_ptr<Node>()>;

  static void Register(std::string path, Builder builder);
  static bool Has(std::string_view path);
  // A fresh tree built from the template, not yet in the scene; nullptr (and an error
  // line) for an unknown path.
  static std::shared_ptr<Node> Build(std::string_view path);
  // Builds the template and adds it under parent (the scene root for nullptr).
  static Node* Instantiate(std::string_view path, Node* parent);
  // Copies a live node and adds the copy under parent.
  static Node* Instantiate(const Node& original, Node* parent);
  static std::vector<std::string> Paths();
};

}  // namespace zv

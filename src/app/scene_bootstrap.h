#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace zv::app {

// The scenes the binary can start with, by name (--scene). A builder fills the empty
// scene and answers false when it cannot (the reason goes to the error log).
class SceneBootstrap {
 public:
  using Builder = std::function<bool(Scene&)>;

  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
  // The scene to start without --scene: "main" once the game registers it, else the
  // widget gallery.
  static std::string DefaultName();
  // Builds the named scene into the engine's (freshly reset) scene.
  static bool Build(std::string_view name, Scene& scene);
};

// Registers the scenes that ship with the binary.
void RegisterBuiltInScenes();

}  // namespace zv::app

/*
 * Keeps one list of named scene builders, filled at start and searched by name. Build runs the
 * chosen builder and also leaves it with the engine as its scene builder.
 */
#include "app/scene_bootstrap.h"

#include <algorithm>

#include "app/main_scene.h"
#include "app/widgets_scene.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace zv::app {

namespace {
struct Entry {
  std::string name;
  SceneBootstrap::Builder builder;
};
std::vector<Entry>& Entries() {
  // Created on first use, so registering works however early it happens.
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void SceneBootstrap::Register(std::string name, Builder builder) {
  auto& entries = Entries();
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  // A name registered again replaces the builder in place, so names stay unique and keep their
  // order.
  if (it != entries.end()) {
    it->builder = std::move(builder);
    return;
  }
  entries.push_back({std::move(name), std::move(builder)});
}

bool SceneBootstrap::Has(std::string_view name) {
  auto& entries = Entries();
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> SceneBootstrap::Names() {
  std::vector<std::string> out;
  for (auto& e : Entries()) out.push_back(e.name);
  return out;
}

std::string SceneBootstrap::DefaultName() {
  return Has("main") ? "main" : "widgets";
}

bool SceneBootstrap::Build(std::string_view name, Scene& scene) {
  for (auto& e : Entries())
    if (e.name == name) {
      // The engine's callback holds its own copy, so later changes to the list do not affect it.
      // It is set even if the build then fails.
      Builder builder = e.builder;
      Engine::Instance().SetSceneBuilder([builder](Scene& s) { builder(s); });
      return builder(scene);
    }
  Log::Errorf("unknown scene \"{}\"", name);
  return false;
}

void RegisterBuiltInScenes() {
  RegisterWidgetsScene();
  RegisterMainScene();
}

}  // namespace zv::app

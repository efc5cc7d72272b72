#pragma once

// What every level's frame benchmark stands on: a headless 1080 x 1920 display, a fresh
// scene with a canvas, a save store in a scratch data folder, the shipped catalogue with
// every level registered as the game registers it, and one frame of logic plus drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/level_system.h"
#include "core/useful_assets.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/runtime/engine.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "levels/register_levels.h"
#include "platform/storage/data_paths.h"
#include "save/save_manager.h"
#include "support/scratch_folder.h"

class LevelBench {
 public:
  explicit LevelBench(benchmark::State& state) : state_(state) {
    zv::Log::SetQuiet(true);
    zv::platform::DataPaths::SetPersistentDataPath(dataDir_.str());
    zv::DisplayOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    if (!zv::Display::Instance().Open(options)) {
      state.SkipWithError(zv::Display::Instance().lastError().c_str());
      return;
    }
    zv::Engine::Instance().Reset();
    SaveManager::Init();
    auto assets = UsefulAssets::LoadAuthored();
    catalogue_.Init(assets.levelData ? assets.levelData->text : "[]");
    RegisterLevels(catalogue_);
    canvas_ = zv::Engine::Instance().scene().root()->CreateRectChild("Canvas");
    canvas_->AddComponent<zv::Canvas>();
    ready_ = true;
  }
  ~LevelBench() {
    zv::Engine::Instance().Reset();
    SaveManager::Flush();
    // Nothing may write into the data folder once it is gone.
    SaveManager::saveMethod.reset();
    if (zv::Display::Instance().isOpen()) zv::Display::Instance().Close();
  }
  LevelBench(const LevelBench&) = delete;
  LevelBench& operator=(const LevelBench&) = delete;

  bool ready() const { return ready_; }

  // The level from its registered template, set up by adjust before it enters the scene,
  // under the canvas and initialised as the game manager does.
  template <typename Level>
  Level* Start(const std::string& levelName, const std::function<void(Level&)>& adjust = {}) {
    auto item = catalogue_.GetItemPtrByName(levelName);
    std::shared_ptr<zv::Node> root =
        item ? zv::Templates::Build(item->config.levelPrefabPath) : nullptr;
    Level* level = root ? root->GetComponent<Level>() : nullptr;
    if (!level) {
      state_.SkipWithError(("no template for " + levelName).c_str());
      return nullptr;
    }
    if (adjust) adjust(*level);
    canvas_->AddChild(std::move(root));
    level->Init(item);
    return level;
  }

  // One frame as the window runs it: logic at 60 frames a second, then drawing.
  static void Frame() {
    zv::Engine::Instance().Frame(1.0 / 60.0);
    zv::Display::Instance().Render();
  }

 private:
  benchmark::State& state_;
  zv::test::ScratchFolder dataDir_{"bench-level"};
  LevelSystem catalogue_;
  zv::Node* canvas_ = nullptr;
  bool ready_ = false;
};

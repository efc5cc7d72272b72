#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core_test_env.h"
#include "core/level_system.h"
#include "core/useful_assets.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "levels/register_levels.h"

namespace leveltest {

// What the scene tests of every level stand on: a fresh engine, data folder and memory save
// store, the shipped catalogue with every level registered as the game registers it, the
// level made from its template, the headless driver and the log captured.
class LevelTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseMemorySave();
    auto assets = UsefulAssets::LoadAuthored();
    catalogue_.Init(assets.levelData ? assets.levelData->text : "[]");
    RegisterLevels(catalogue_);
    logId_ = zv::Log::Subscribe([this](const std::string& m, const std::string&, zv::LogType type) {
      log_.push_back(m);
      if (type != zv::LogType::Log) errors_.push_back(m);
    });
  }
  void TearDown() override {
    zv::Log::Unsubscribe(logId_);
    if (zv::Display::Instance().isOpen()) zv::Display::Instance().Close();
    CoreTest::TearDown();
  }

  // The catalogue's template path of a level.
  std::string TemplatePath(const std::string& levelName) const {
    auto item = catalogue_.GetItemPtrByName(levelName);
    return item ? item->config.levelPrefabPath : std::string();
  }

  // The level built from its registered template, set up by adjust (before it enters the
  // scene), placed under the canvas when one is open, and initialised with its catalogue
  // entry, as the game manager does.
  template <typename Level>
  Level* MakeLevel(const std::string& levelName, const std::function<void(Level&)>& adjust = {}) {
    std::shared_ptr<zv::Node> root = zv::Templates::Build(TemplatePath(levelName));
    if (!root) {
      ADD_FAILURE() << "no template for " << levelName;
      return nullptr;
    }
    auto* level = root->GetComponent<Level>();
    if (!level) {
      ADD_FAILURE() << "the template of " << levelName << " has another level component";
      return nullptr;
    }
    if (adjust) adjust(*level);
    zv::Node* parent = canvas_ ? canvas_ : zv::Engine::Instance().scene().root();
    parent->AddChild(std::move(root));
    level->Init(catalogue_.GetItemPtrByName(levelName));
    return level;
  }

  // A headless display at the portrait window size with a canvas that levels go under.
  void OpenDisplay(int width = 540, int height = 960) {
    zv::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    ASSERT_TRUE(zv::Display::Instance().Open(options));
    canvas_ = zv::Engine::Instance().scene().root()->CreateRectChild("Canvas");
    canvas_->AddComponent<zv::Canvas>();
  }

  const LevelItem& Item(const std::string& levelName) const {
    return *catalogue_.GetItemByName(levelName);
  }
  std::string FirstError() const { return errors_.empty() ? std::string() : errors_.front(); }

  zv::HeadlessDriver driver_;
  LevelSystem catalogue_;
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  zv::Log::MessageEvent::Id logId_ = 0;
  zv::Node* canvas_ = nullptr;
};

}  // namespace leveltest

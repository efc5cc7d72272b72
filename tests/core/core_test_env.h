#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/ads/ad_sdk.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/stored_settings.h"
#include "save/memory_save.h"
#include "save/save_manager.h"
#include "sdk/ad_manager.h"
#include "sdk/app_logger.h"
#include "sdk/statistical_sdk_manager.h"
#include "support/scratch_folder.h"
#include "support/test_label.h"

namespace coretest {

using ::MemorySave;

// A fresh engine, data folder and save store for every test; the class-level state of the
// game's services is put back afterwards.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::Log::SetQuiet(true);
    zv::Engine::Instance().Reset();
    zv::Engine::Instance().SetTimeScale(1.0);
    dataDir_ = scratch_.path();
    zv::platform::DataPaths::SetPersistentDataPath(dataDir_.string());
    zv::platform::StoredSettings::Load();
    GameManager::isShowLogo = false;
  }
  void TearDown() override {
    zv::Engine::Instance().Reset();
    zv::Engine::Instance().SetTimeScale(1.0);
    SaveManager::Flush();
    zv::platform::AdSdk::Instance().Shutdown();
    ADManager::Reset();
    StatisticalSdkManager::Reset();
    AppLogger::Shutdown();
    GameManager::bootStep.Clear();
    zv::Log::SetQuiet(false);
  }

  // The save store on memory, holding what `storage` holds.
  void UseMemorySave() { SaveManager::Init(std::make_unique<MemorySave>(&storage_)); }

  // The analytics events written so far, by name.
  std::vector<std::string> AnalyticsEventNames() const {
    std::vector<std::string> out;
    std::ifstream in(dataDir_ / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      // A line that does not parse yields a discarded value instead of an exception and is
      // skipped. A missing file gives an empty list.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("kind", "") == "event") out.push_back(j.value("name", ""));
    }
    return out;
  }

  zv::test::ScratchFolder scratch_{zv::test::CurrentTestLabel("core")};
  std::filesystem::path dataDir_;
  std::map<std::string, std::string> storage_;
};

}  // namespace coretest

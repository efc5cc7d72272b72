#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/stored_settings.h"
#include "support/scratch_folder.h"

namespace zv::test {

// Every test gets its own fresh data folder, removed afterwards, and a record of the
// error lines logged while it ran.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    platform::DataPaths::SetPersistentDataPath(dir_.string());
    platform::StoredSettings::Load();
    Log::SetQuiet(true);
    logId_ = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
      if (type == LogType::Error)
        errors_.push_back(message);
      else
        infos_.push_back(message);
    });
  }

  void TearDown() override {
    Log::Unsubscribe(logId_);
    Log::SetQuiet(false);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs frames until the condition holds or the real-time deadline passes.
  static bool FramesUntil(const std::function<bool()>& condition, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Instance().Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  zv::test::ScratchFolder scratch_{"platform"};
  std::filesystem::path dir_;
  std::vector<std::string> errors_;
  std::vector<std::string> infos_;

 private:
  Log::MessageEvent::Id logId_ = 0;
};

}  // namespace zv::test

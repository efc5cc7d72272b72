/*
 * Gives the SDK tests a common ground: a scratch data folder, quick ad timings, a recorder for log
 * lines, and helpers that step the engine frame by frame. The engine, the ad SDK and the managers
 * are process-wide, so the fixture resets them around each test. A derived fixture that overrides
 * SetUp has to call this one before it uses any of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/ads/ad_sdk.h"
#include "platform/storage/data_paths.h"
#include "sdk/ad_manager.h"
#include "sdk/app_logger.h"
#include "sdk/app_logger_behaviour.h"
#include "sdk/crash_handler.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/thread_manager.h"
#include "support/scratch_folder.h"
#include "support/test_label.h"

namespace sdktest {

// Collects log lines from every thread.
class LogRecorder {
 public:
  LogRecorder() {
    // The callback holds `this`, so the destructor must unsubscribe. The mutex member also keeps
    // the recorder from being copied or moved away from that address.
    id_ = zv::Log::Subscribe([this](const std::string& m, const std::string&, zv::LogType) {
      std::lock_guard lock(lock_);
      lines_.push_back(m);
    });
  }
  ~LogRecorder() { zv::Log::Unsubscribe(id_); }
  // Returns a copy, so the caller can go through it while other threads go on logging.
  std::vector<std::string> lines() const {
    std::lock_guard lock(lock_);
    return lines_;
  }
  int Count(const std::string& line) const {
    std::lock_guard lock(lock_);
    int n = 0;
    // Only whole lines that match exactly are counted; each match adds 1.
    for (const auto& l : lines_) n += l == line;
    return n;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  zv::Log::MessageEvent::Id id_;
};

// A fresh engine, data folder and SDK state for every test; the SDK answers at once.
class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::Log::SetQuiet(true);
    zv::Engine::Instance().Reset();
    dataDir_ = scratch_.path();
    zv::platform::DataPaths::SetPersistentDataPath(dataDir_.string());
    zv::platform::AdSettings settings;
    settings.loadSeconds = 0.0;
    settings.slowLoadSeconds = 0.2;
    settings.videoSeconds = 1.0;
    zv::platform::AdSdk::Instance().Configure(settings);
  }
  void TearDown() override {
    zv::platform::AdSdk::Instance().Shutdown();
    ADManager::Reset();
    StatisticalSdkManager::Reset();
    AppLogger::Shutdown();
    CrashHandler::Reset();
    // This flag is a plain static without a reset of its own, so a test that paused the app would
    // pass that state on.
    AppLoggerBehaviour::_pauseStatus = false;
    zv::Engine::Instance().Reset();
  }

  ThreadManager* AddDispatcher() {
    return zv::Engine::Instance()
        .scene()
        .root()
        ->CreateChild("ThreadManager")
        ->AddComponent<ThreadManager>();
  }
  // A fixed step of a sixtieth of a second, whatever time really passes between the calls.
  void Frame() { zv::Engine::Instance().Frame(1.0 / 60.0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until done() holds or two seconds pass.
  bool FramesUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The condition is checked first, so no frame runs if it already holds. The limit is real
    // time, not the time the engine is told.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Waiting for the callbacks before the frame gives work they hand over a chance to run in
      // that same frame.
      zv::platform::AdSdk::Instance().WaitForCallbacks(std::chrono::milliseconds(50));
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The analytics file, one parsed object a line.
  std::vector<nlohmann::json> AnalyticsLines() const;
  // The lines of one kind.
  std::vector<nlohmann::json> AnalyticsLines(const std::string& kind) const;

  zv::test::ScratchFolder scratch_{zv::test::CurrentTestLabel("sdk")};
  std::filesystem::path dataDir_;
};

}  // namespace sdktest

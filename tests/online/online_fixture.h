#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "online/doc_server.h"
#include "online/icon_decoder.h"
#include "online/interface_to_online_config_mng.h"
#include "online/local_file_store_path.h"
#include "online/log_lines.h"
#include "online/online_config_manager.h"
#include "platform/net/http_client.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"
#include "platform/storage/stored_settings.h"
#include "support/scratch_folder.h"

namespace online_test {

using Json = nlohmann::ordered_json;

// The test program's data folder: the module fixes its paths on first use, so every test
// shares one folder and empties what it wrote; the folder goes when the program ends.
inline const std::string& DataFolder() {
  static const zv::test::ScratchFolder folder("online-test");
  static const std::string dir = [] {
    zv::platform::DataPaths::SetPersistentDataPath(folder.str());
    return folder.str();
  }();
  return dir;
}

// A documents version document for platform "test" and language "cn".
inline std::string VersionDoc(const std::string& latest, const std::string& minimum,
                              Json changes = Json::object()) {
  Json doc;
  doc["最新版本"]["test"] = latest;
  doc["最小版本"]["test"] = minimum;
  doc["更新内容"]["cn"] = std::move(changes);
  doc["更新路径"]["test"] = "https://store.example.com/zorvane";
  return doc.dump();
}

inline Json Notice(const std::string& title, Json extra = Json::object()) {
  Json n = std::move(extra);
  n["多语言信息"]["cn"] = {{"时间", "12月25日"}, {"标题", title}, {"正文", title + "的正文"}};
  return n;
}

inline std::string NoticesDoc(Json notices) {
  Json doc;
  doc["所有公告"] = std::move(notices);
  doc["暂无公告_多语言"]["cn"] = "现在没有公告";
  return doc.dump();
}

inline Json App(const std::string& package, const std::string& name, const std::string& iconUrl,
                Json links) {
  Json a;
  a["包名"] = package;
  a["多语言信息"]["cn"] = {{"name", name}, {"introduction", name + "，好玩"}};
  a["应用图标地址"] = iconUrl;
  a["下载地址"] = std::move(links);
  return a;
}

inline std::string AppsDoc(Json apps) {
  Json doc;
  doc["AllGames"] = std::move(apps);
  return doc.dump();
}

inline std::string ReadAsset(const std::string& relative) {
  auto bytes = zv::platform::FileSystem::ReadText(std::string(ZORVANE_ASSET_DIR) + "/" + relative);
  return bytes.value_or("");
}

// A scene holding the entry component, driven headless; HTTP answers arrive in real time,
// so Pump runs frames until a condition holds on the wall clock.
class OnlineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder();
    zv::platform::StoredSettings::DeleteAll();
    zv::platform::FileSystem::MakeDirectories(DataFolder());
    std::filesystem::remove_all(OnlineConfigMng::LocalFileStorePath::OnlineConfigRootPath());
    OnlineConfigMng::OnlineConfigManager::instance.reset();
    driver = std::make_unique<zv::HeadlessDriver>([this](zv::Scene& scene) {
      online =
          scene.root()->CreateChild("OnlineConfig")->AddComponent<InterfaceToOnlineConfigMng>();
    });
    driver->RunFrames(1);
  }
  void TearDown() override {
    // Downloads and icons still on their way are let finish first: a stored icon that
    // landed after the folder was emptied would be found by the next test.
    Pump([] { return Idle(); }, 5.0);
    OnlineConfigMng::OnlineConfigManager::instance.reset();
    driver.reset();
    zv::Engine::Instance().Reset();
    Pump([] { return Idle(); }, 5.0, false);
    std::filesystem::remove_all(OnlineConfigMng::LocalFileStorePath::OnlineConfigRootPath());
    zv::platform::StoredSettings::DeleteAll();
  }

  static bool Idle() {
    return zv::platform::HttpClient::Instance().pendingCount() == 0 &&
           OnlineConfigMng::IconDecoder::Instance().pending() == 0;
  }
  // Runs frames until the condition holds or the wall-clock time is up.
  bool Pump(const std::function<bool()>& condition, double seconds = 5.0, bool frames = true) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (frames && driver)
        driver->RunFrames(1);
      else {
        zv::platform::HttpClient::Instance().DeliverCompleted();
        OnlineConfigMng::IconDecoder::Instance().Deliver();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Starts the module and waits until its downloads ended one way or the other.
  void InitAndWait(double seconds = 5.0) {
    online->Init("test", "cn");
    Pump(
        [this] {
          return online->initFinish || zv::platform::HttpClient::Instance().pendingCount() == 0;
        },
        seconds);
    // The routine resumes in the frame after the last answer.
    driver->RunFrames(2);
  }
  OnlineConfigMng::OnlineConfigManager* manager() const {
    return online->onlineConfigManager.get();
  }
  // The module canvas's panel of that name, if it was loaded.
  zv::Node* PanelNode(const std::string& name) const {
    auto* m = manager();
    if (!m || !m->onlineConfigCanvas) return nullptr;
    return m->onlineConfigCanvas->node()->FindChild(name);
  }
  bool PanelShown(const std::string& name) const {
    zv::Node* n = PanelNode(name);
    return n && n->activeInHierarchy();
  }

  LogLines logs;
  DocServer server;
  std::unique_ptr<zv::HeadlessDriver> driver;
  InterfaceToOnlineConfigMng* online = nullptr;
};

}  // namespace online_test

/*
 * Reads the SDK accounts from a JSON file into an SdkConfig. Load returns an all-empty config when
 * the file cannot be read or is not a JSON object; otherwise Read fetches each value on its own,
 * so one bad entry leaves the others usable.
 */
#include "sdk/sdk_config.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "platform/storage/checked_file_reader.h"

namespace {

// A missing group, a missing key and a value that is not a string, such as a number, all end in
// the same log line and an empty result.
std::string Read(const nlohmann::json& doc, const char* group, const char* key) {
  auto g = doc.find(group);
  if (g != doc.end() && g->is_object()) {
    auto v = g->find(key);
    if (v != g->end() && v->is_string()) return v->get<std::string>();
  }
  zv::Log::Errorf("SDK配置缺少 {}.{}", group, key);
  return {};
}

}  // namespace

SdkConfig SdkConfig::Load(const std::string& path) {
  SdkConfig config;
  zv::platform::CheckedFileRead read =
      zv::platform::ReadCheckedFile(path, zv::platform::FileKind::Content);
  if (!read.ok()) {
    zv::Log::Errorf("找不到SDK配置文件 {}: {}", path, read.error);
    return config;
  }
  auto doc = zv::platform::ParseJson<nlohmann::json>(read.text);
  if (doc.is_discarded() || !doc.is_object()) {
    zv::Log::Errorf("SDK配置文件 {} 已损坏", path);
    return config;
  }
  config.adAppId = Read(doc, "ads", "appId");
  config.adAppKey = Read(doc, "ads", "appKey");
  config.adBannerId = Read(doc, "ads", "bannerId");
  config.adVideoId = Read(doc, "ads", "videoId");
  config.androidAppId = Read(doc, "analytics", "androidAppId");
  config.iosAppId = Read(doc, "analytics", "iosAppId");
  config.talkingDataKey = Read(doc, "analytics", "talkingDataKey");
  return config;
}

const SdkConfig& SdkConfig::Current() {
  // Loaded on the first call and kept for the life of the process, a failed load included.
  static const SdkConfig config = Load(zv::AssetRoots::ContentDir() + "/sdk_config.json");
  return config;
}

/*
 * Decides which URL each document is loaded from and which addresses named in content may be used.
 * ForRoot turns the root setting into a set of URLs: through content/online.json for the bundled
 * root, by appending file names to a web root, and all empty otherwise. Settings entries pass
 * through ResolveDocumentUrl, which accepts a local path only after IsBundledUrl has confirmed the
 * finished file URL.
 */
#include "online/online_config_sources.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "platform/launch_options.h"
#include "platform/net/url.h"
#include "platform/storage/file_system.h"

namespace OnlineConfigMng {

namespace {

bool IsWebUrl(std::string_view url) {
  const std::string scheme = zv::platform::UrlScheme(url);
  return scheme == "http" || scheme == "https";
}

std::string Joined(std::string_view root, std::string_view name) {
  // Trailing slashes go first so that exactly one separates the parts: "root/a//" and "b.json"
  // give "root/a/b.json".
  std::string url(root);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/" + std::string(name);
}

// A URL named in content/online.json: a path relative to the bundled folder, or http(s).
std::string ContentUrl(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) {
    zv::Log::Errorf("content/online.json: 缺少文本成员 {}", key);
    return {};
  }
  const std::string value = it->get<std::string>();
  // An empty text switches the document off, so it returns here without an error being logged.
  if (value.empty()) return {};
  return OnlineConfigSources::ResolveDocumentUrl(value, true, key);
}

}  // namespace

OnlineConfigUrls OnlineConfigSources::ForRoot(std::string_view root) {
  if (root == kOff) return {};
  if (root == kBundled) {
    const std::string path = zv::AssetRoots::ContentDir() + "/online.json";
    const auto text = zv::platform::FileSystem::ReadText(path);
    // With exceptions turned off, parse answers bad text with a discarded value, and an unreadable
    // file gives null. Neither is an object, so the one check below covers both, and also a
    // top-level array or plain value.
    const auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
      zv::Log::Error("content/online.json 缺失或无法解析，线上配置不可用");
      return {};
    }
    OnlineConfigUrls urls;
    // A missing or refused entry empties only its own URL; the other documents stay available.
    for (const OnlineDocument& document : OnlineDocuments())
      urls.*document.url = ContentUrl(doc, document.settingKey);
    return urls;
  }
  if (!IsWebUrl(root)) {
    zv::Log::Errorf("线上配置根地址应为http或https：{}", root);
    return {};
  }
  OnlineConfigUrls urls;
  for (const OnlineDocument& document : OnlineDocuments())
    urls.*document.url = Joined(root, document.fileName);
  return urls;
}

OnlineConfigUrls OnlineConfigSources::ForThisRun() {
  return ForRoot(zv::platform::LaunchOptions::Current().onlineRoot);
}

std::string OnlineConfigSources::BundledFolder() {
  return zv::AssetRoots::ContentDir() + "/online";
}

std::string OnlineConfigSources::BundledRootUrl() {
  return zv::platform::FileUrl(BundledFolder() + "/");
}

bool OnlineConfigSources::IsBundledUrl(std::string_view url) {
  const std::string root = BundledRootUrl();
  // The root ends in '/', so a sibling folder such as "online2" does not match the prefix.
  if (url.substr(0, root.size()) != root) return false;
  const std::string_view rest = url.substr(root.size());
  // The folder itself is not a file, and ".." is refused anywhere, even inside a name like
  // "a..b.png".
  if (rest.empty() || rest.find("..") != std::string_view::npos) return false;
  // '%' is outside the set, so escaped characters cannot slip past the ".." test. A file name with
  // a space is refused whether the space is written plainly or as %20.
  for (char c : rest) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.' || c == '/';
    if (!plain) return false;
  }
  return true;
}

std::string OnlineConfigSources::ResolveDocumentUrl(std::string_view url, bool fromBundledDocument,
                                                    std::string_view usage) {
  if (IsWebUrl(url)) return std::string(url);
  if (fromBundledDocument && zv::platform::UrlScheme(url).empty()) {
    const std::string path = zv::AssetRoots::Under(BundledFolder(), url);
    // An empty path or a URL that fails the check falls through to the error below, so bundled
    // file names must keep to the plain characters too.
    if (!path.empty()) {
      std::string resolved = zv::platform::FileUrl(path);
      if (IsBundledUrl(resolved)) return resolved;
    }
  }
  zv::Log::Errorf("线上配置的{}不是http或https地址，已忽略：{}", usage, url);
  return {};
}

// There is no bundled case here: a relative path is refused even when the link stands in a bundled
// document.
std::string OnlineConfigSources::CheckedLink(std::string_view url, std::string_view usage) {
  if (IsWebUrl(url)) return std::string(url);
  zv::Log::Errorf("线上配置的{}不是http或https地址，已忽略：{}", usage, url);
  return {};
}

}  // namespace OnlineConfigMng

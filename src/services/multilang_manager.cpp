/*
 * Builds one language's key-to-text map from a JSON table and answers lookups from it. The two
 * replaceable sources are consulted only while loading, so a new source or language shows up only
 * after Init runs again or the cache is cleared.
 */
#include "services/multilang_manager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "platform/storage/checked_file_reader.h"
#include "services/composite_format.h"

namespace {

std::function<std::string()>& TableSource() {
  static std::function<std::string()> source = [] { return MutilangManager::AuthoredTableText(); };
  return source;
}

std::function<std::string()>& LanguageSource() {
  static std::function<std::string()> source = [] { return std::string("cn"); };
  return source;
}

}  // namespace

void MutilangManager::SetTableSource(std::function<std::string()> tableText) {
  TableSource() = std::move(tableText);
}

void MutilangManager::SetLanguageSource(std::function<std::string()> language) {
  LanguageSource() = std::move(language);
}

std::string MutilangManager::AuthoredTableText() {
  const std::string path = zv::AssetRoots::ContentDir() + "/language.json";
  zv::platform::CheckedFileRead read =
      zv::platform::ReadCheckedFile(path, zv::platform::FileKind::Content);
  if (!read.ok()) {
    zv::Log::Error("找不到语言表language.json: " + read.error);
    // An empty table still parses, so a failed read is not also logged as a format error.
    return "[]";
  }
  return std::move(read.text);
}

void MutilangManager::Init() {
  // Replaces the old map before anything can fail. After an early return the map is empty but
  // present, so GetMuti can dereference it and does not reload on every lookup.
  LangConfigDic.emplace();
  std::string text = TableSource() ? TableSource()() : std::string("[]");
  auto table = zv::platform::ParseJson<nlohmann::json>(text);
  if (table.is_discarded() || !table.is_array()) {
    zv::Log::Error("语言表格式错误");
    return;
  }
  std::string language = LanguageSource() ? LanguageSource()() : std::string("cn");
  for (const auto& row : table) {
    if (!row.is_object()) continue;
    auto text = row.find(language);
    // A row lacking this language is skipped silently; its key is then shown as itself.
    if (text == row.end()) continue;
    auto key = row.find("key");
    if (key == row.end() || !key->is_string() || !text->is_string()) {
      zv::Log::Errorf("语言表行格式错误: {}", row.dump());
      continue;
    }
    // The first row with a key wins; later duplicates are only logged.
    if (!LangConfigDic->emplace(key->get<std::string>(), text->get<std::string>()).second)
      zv::Log::Errorf("语言表key重复: {}", key->get<std::string>());
  }
}

void MutilangManager::ClearCache() {
  LangConfigDic.reset();
}

std::string MutilangManager::GetMuti(std::string_view key, const std::vector<std::string>& args) {
  if (!LangConfigDic) Init();
  auto it = LangConfigDic->find(key);
  if (it == LangConfigDic->end()) {
    zv::Log::Info("<color=#8A2BE2>不存在的key" + std::string(key) + "</color>");
    return std::string(key);
  }
  // Without arguments the text skips formatting, so "{{" stays doubled and "{0}" stays visible.
  if (args.empty()) return it->second;
  return CompositeFormat(it->second, args);
}

#include "save/save_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/json/json_parse.h"
#include "save/file_saving_method.h"
#include "save/player_prefs_save_method.h"
#include "services/date_time.h"

namespace {

// Ticks of 1970-01-01 08:00:00: the stamps count from there on the local clock.
constexpr std::int64_t kStampOriginTicks = 621'356'256'000'000'000;

std::string CopyName(std::string_view file, SaveFileNumSuffix suffix) {
  return std::string(file) + std::string(SaveFileNumSuffixName(suffix));
}

std::optional<double> StampOf(const SaveManager::JsonData& copy) {
  auto it = copy.find(SaveManager::timeStamp_Irreplaceable);
  if (it == copy.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // "nan" or "inf" would never compare as older or newer: such a stamp is damage.
    if (!s.empty() && end == s.c_str() + s.size() && std::isfinite(v)) return v;
  }
  return std::nullopt;
}

}  // namespace

void SaveManager::Init() {
  std::unique_ptr<ISave> backEnd;
  if (savingMethod == SavingMethod::FileSaving)
    backEnd = std::make_unique<FileSavingMethod>();
  else
    backEnd = std::make_unique<PlayerPrefsSaveMethod>();
  Init(std::move(backEnd));
}

void SaveManager::Init(std::unique_ptr<ISave> backEnd) {
  static bool flushAtExit = false;
  if (!flushAtExit) {
    flushAtExit = true;
    std::atexit([] { Flush(); });
  }
  allFileName.clear();
  allFileMessage.clear();
  saveFileNumSuffixes.clear();
  saveFileNumSuffixLength = kSaveFileNumSuffixCount;
  saveMethod = std::move(backEnd);
  saveFileNumSuffixes[allFileNameStr] = SaveFileNumSuffix::_First;
  allFileName = LoadAllFileName();
  for (const std::string& name : allFileName) {
    if (name == timeStamp_Irreplaceable) continue;
    saveFileNumSuffixes[name] = SaveFileNumSuffix::_First;
    allFileMessage[name] = LoadFile(name);
  }
}

SaveFileNumSuffix SaveManager::SetSaveEnumSuffixNext(SaveFileNumSuffix saveFileNumSuffix) {
  return static_cast<SaveFileNumSuffix>((static_cast<int>(saveFileNumSuffix) + 1) %
                                        kSaveFileNumSuffixCount);
}

SaveFileNumSuffix SaveManager::NextSuffixOf(const std::string& fileName) {
  auto it = saveFileNumSuffixes.find(fileName);
  if (it == saveFileNumSuffixes.end())
    it = saveFileNumSuffixes.emplace(fileName, SaveFileNumSuffix::_First).first;
  return it->second;
}

std::optional<SaveManager::JsonData> SaveManager::ChooseCopy(const std::string& fileName) {
  std::optional<JsonData> chosen;
  double bestStamp = -1.0;
  int readCount = 0;
  int damagedCount = 0;
  for (int i = static_cast<int>(NextSuffixOf(fileName)); i < kSaveFileNumSuffixCount; ++i) {
    auto suffix = static_cast<SaveFileNumSuffix>(i);
    bool unreadable = false;
    std::string text =
        saveMethod ? saveMethod->LoadCopy(CopyName(fileName, suffix), unreadable) : std::string();
    if (unreadable) {
      ++readCount;
      ++damagedCount;
      continue;
    }
    if (text.empty()) continue;
    ++readCount;
    JsonData copy = zv::platform::ParseJson<JsonData>(text);
    std::optional<double> stamp;
    if (!copy.is_discarded() && copy.is_object()) stamp = StampOf(copy);
    if (!stamp) {
      ++damagedCount;
      continue;
    }
    lastTimeStamp_ = std::max(lastTimeStamp_, *stamp);
    if (*stamp >= bestStamp) {
      chosen = std::move(copy);
      saveFileNumSuffixes[fileName] = suffix;
      bestStamp = *stamp;
    }
  }
  if (damagedCount != 0 && damagedCount == readCount) {
    dataCrash.Raise();
    zv::Log::Error(fileName + "数据已经崩溃");
  } else if (damagedCount != 0) {
    usingOldFile.Raise();
    zv::Log::Info(fileName + "数据使用了旧数据");
  }
  return chosen;
}

SaveManager::JsonData SaveManager::LoadFile(std::string_view fileName) {
  std::optional<JsonData> chosen = ChooseCopy(std::string(fileName));
  return chosen ? std::move(*chosen) : JsonData::object();
}

std::vector<std::string> SaveManager::LoadAllFileName() {
  std::vector<std::string> names;
  std::optional<JsonData> chosen = ChooseCopy(allFileNameStr);
  if (!chosen) return names;
  for (auto it = chosen->begin(); it != chosen->end(); ++it) names.push_back(it.key());
  saveFileNumSuffixes[allFileNameStr] = SetSaveEnumSuffixNext(NextSuffixOf(allFileNameStr));
  return names;
}

double SaveManager::CurrentTimeStamp() {
  double now = static_cast<double>(DateTime::Now().ticks - kStampOriginTicks) / 10000.0;
  // Two writes within one clock step, or a clock set back, must still order correctly.
  if (now <= lastTimeStamp_) now = lastTimeStamp_ + 0.01;
  lastTimeStamp_ = now;
  return now;
}

bool SaveManager::Dump(const JsonData& value, std::string& text) {
  try {
    text = value.dump();
    return true;
  } catch (const JsonData::exception& e) {
    text = e.what();
    return false;
  }
}

bool SaveManager::Save(std::string_view file, std::string_view key, JsonData value) {
  return SaveValue(file, key, std::move(value));
}

bool SaveManager::SaveValue(std::string_view file, std::string_view key, JsonData value) {
  std::string name(file);
  auto it = allFileMessage.find(name);
  if (it != allFileMessage.end()) {
    it->second[std::string(key)] = std::move(value);
  } else {
    JsonData object = JsonData::object();
    object[std::string(key)] = std::move(value);
    allFileMessage[name] = std::move(object);
    allFileName.push_back(name);
    SaveAllFileName();
    saveFileNumSuffixes[name] = SaveFileNumSuffix::_First;
  }
  return SaveFile(name);
}

bool SaveManager::ClearObject(std::string_view file, std::string_view key) {
  return SaveValue(file, key, JsonData());
}

std::optional<SaveManager::JsonData> SaveManager::Load(std::string_view file,
                                                       std::string_view key) {
  auto it = allFileMessage.find(std::string(file));
  if (it == allFileMessage.end() || !it->second.is_object()) return std::nullopt;
  auto entry = it->second.find(std::string(key));
  if (entry == it->second.end()) return std::nullopt;
  return *entry;
}

bool SaveManager::HasFile(std::string_view file) {
  return allFileMessage.find(std::string(file)) != allFileMessage.end();
}

bool SaveManager::SaveFile(std::string_view fileName) {
  std::string name(fileName);
  auto it = allFileMessage.find(name);
  if (it == allFileMessage.end()) return false;
  it->second[timeStamp_Irreplaceable] = CurrentTimeStamp();
  std::string text;
  if (!Dump(it->second, text)) {
    zv::Log::Error(name + "文件保存数据出错" + text);
    return false;
  }
  SaveFileNumSuffix suffix = NextSuffixOf(name);
  if (saveMethod) saveMethod->Save(CopyName(name, suffix), std::move(text));
  saveFileNumSuffixes[name] = SetSaveEnumSuffixNext(suffix);
  return true;
}

bool SaveManager::SaveAllFileName() {
  JsonData index = JsonData::object();
  for (const std::string& name : allFileName) index[name] = nullptr;
  index[timeStamp_Irreplaceable] = CurrentTimeStamp();
  std::string text;
  if (!Dump(index, text)) {
    zv::Log::Error(allFileNameStr + "文件保存数据错误");
    return false;
  }
  SaveFileNumSuffix suffix = NextSuffixOf(allFileNameStr);
  if (saveMethod) saveMethod->Save(CopyName(allFileNameStr, suffix), std::move(text));
  saveFileNumSuffixes[allFileNameStr] = SetSaveEnumSuffixNext(suffix);
  return true;
}

void SaveManager::DeleteFile(std::string_view path) {
  std::string name(path);
  if (allFileMessage.find(name) == allFileMessage.end()) {
    zv::Log::Info("存档中没有" + name + "文件");
    return;
  }
  allFileMessage.erase(name);
  allFileName.erase(std::remove(allFileName.begin(), allFileName.end(), name), allFileName.end());
  saveFileNumSuffixes.erase(name);
  SaveAllFileName();
  for (int i = 0; i < kSaveFileNumSuffixCount; ++i)
    if (saveMethod) saveMethod->Delete(CopyName(name, static_cast<SaveFileNumSuffix>(i)));
}

bool SaveManager::Import(std::string_view) {
  JsonData all = JsonData::object();
  for (const auto& [file, content] : allFileMessage) {
    if (!content.is_object()) continue;
    for (auto it = content.begin(); it != content.end(); ++it) all[it.key()] = it.value();
  }
  std::string text;
  if (!Dump(all, text)) {
    zv::Log::Error(gameData + "导出出错");
    return false;
  }
  SaveFileNumSuffix suffix = NextSuffixOf(gameData);
  if (saveMethod) {
    saveMethod->Save(CopyName(gameData, suffix), text);
    saveMethod->Save("游戏数据", std::move(text));
  }
  saveFileNumSuffixes[gameData] = SetSaveEnumSuffixNext(suffix);
  return true;
}

void SaveManager::Flush() {
  if (saveMethod) saveMethod->Flush();
}

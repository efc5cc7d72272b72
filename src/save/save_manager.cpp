/*
 * Holds each save file as a JSON object in memory and stores it as whole-file copies under four
 * rotating names. Init has to come first: it takes the back-end, reads the index, adds files known
 * only by their copies, and loads the newest intact copy of each into allFileMessage. From then on
 * Load reads memory only, while SaveValue changes memory and goes through SaveFile, which stamps
 * the object, hands its text to the back-end and rewrites the index if that is stale.
 * saveFileNumSuffixes carries each file's place in the rotation, and lastTimeStamp_ keeps stamps
 * rising across all files.
 */
#include "save/save_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/json/json_parse.h"
#include "platform/storage/stored_settings.h"
#include "save/file_saving_method.h"
#include "save/player_prefs_save_method.h"
#include "services/date_time.h"
#include "services/multilang_manager.h"

namespace {

// Ticks of 1970-01-01 08:00:00: the stamps count from there on the local clock.
constexpr std::int64_t kStampOriginTicks = 621'356'256'000'000'000;

// FindFilesByCopies undoes this by cutting the suffix off again: "Level" with _Third gives
// "Level_Third".
std::string CopyName(std::string_view file, SaveFileNumSuffix suffix) {
  return std::string(file) + std::string(SaveFileNumSuffixName(suffix));
}

// ChooseCopy counts a copy without a usable stamp as damaged, because it could not be ordered
// against the others. The stamp may be a number or numeric text: "12.5" gives 12.5, but "12x"
// gives none, as strtod stops before the end of the text.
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

// savingMethod has to be set before this call, since it is read only here.
void SaveManager::Init() {
  std::unique_ptr<ISave> backEnd;
  if (savingMethod == SavingMethod::FileSaving)
    backEnd = std::make_unique<FileSavingMethod>();
  else
    backEnd = std::make_unique<PlayerPrefsSaveMethod>();
  Init(std::move(backEnd));
}

void SaveManager::Init(std::unique_ptr<ISave> backEnd) {
  // Init may run again with another back-end, but the exit handler is registered once. It looks at
  // saveMethod when it runs, so it flushes whichever back-end is current then.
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
  olderCopies_.clear();
  indexStale_ = false;
  cannotSaveTipTaken_ = false;
  // ChooseCopy starts reading at the suffix held here, so _First makes it look at all four index
  // copies.
  saveFileNumSuffixes[allFileNameStr] = SaveFileNumSuffix::_First;
  allFileName = LoadAllFileName();
  // The copies on the disk are the truth: an index copy older than a file (the newest index
  // damaged), or one crafted to list less, must not hide that file, or its next write would
  // replace every run it holds with one.
  std::vector<std::string> unlisted = FindFilesByCopies();
  std::size_t recovered = 0;
  std::vector<std::string> listed;
  // Names found by their copies go after the indexed ones, so a position at or past listedCount
  // marks a recovered file in the loop below.
  const std::size_t listedCount = allFileName.size();
  for (const std::string& name : unlisted) allFileName.push_back(name);
  for (std::size_t i = 0; i < allFileName.size(); ++i) {
    const std::string& name = allFileName[i];
    // The index object carries its own stamp among the file names, so the stamp's key comes back
    // as a name. It stays in the list but has no file to load.
    if (name == timeStamp_Irreplaceable) {
      listed.push_back(name);
      continue;
    }
    // A name met a second time is dropped from the list and its loaded data is left alone.
    if (allFileMessage.find(name) != allFileMessage.end()) continue;
    saveFileNumSuffixes[name] = SaveFileNumSuffix::_First;
    std::optional<JsonData> chosen = ChooseCopy(name);
    // Listed but never written (the writing was cut short), or every copy damaged: there
    // is nothing of the file to offer. Its next write starts it afresh and lists it again.
    if (!chosen) {
      saveFileNumSuffixes.erase(name);
      continue;
    }
    allFileMessage[name] = std::move(*chosen);
    listed.push_back(name);
    if (i >= listedCount) ++recovered;
  }
  allFileName = std::move(listed);
  if (recovered != 0) {
    zv::Log::Info(indexRead_ ? allFileNameStr + "缺少文件，已从存档副本找回"
                             : allFileNameStr + "无法读取，已从存档副本找回文件列表");
    // Nothing is written during Init; the flag makes the next SaveFile write the completed index
    // after its own data.
    indexStale_ = true;
  }
}

// Turns the back-end's copy names into file names missing from allFileName, so the index must have
// been read before. "Level_First" and "Level_Third" together give one "Level".
std::vector<std::string> SaveManager::FindFilesByCopies() {
  std::vector<std::string> names;
  if (!saveMethod) return names;
  for (const std::string& copy : saveMethod->ListCopies()) {
    for (int i = 0; i < kSaveFileNumSuffixCount; ++i) {
      std::string_view suffix = SaveFileNumSuffixName(static_cast<SaveFileNumSuffix>(i));
      // A copy name that is nothing but a suffix would give an empty file name, so it is passed
      // over.
      if (copy.size() <= suffix.size() || !copy.ends_with(suffix)) continue;
      std::string name = copy.substr(0, copy.size() - suffix.size());
      // The index and the export are stored under the same suffixes but are not data files;
      // listing them would load them as such.
      if (name == allFileNameStr || name == gameData || name == timeStamp_Irreplaceable) break;
      if (std::find(names.begin(), names.end(), name) != names.end()) break;
      if (std::find(allFileName.begin(), allFileName.end(), name) != allFileName.end()) break;
      names.push_back(std::move(name));
      break;
    }
  }
  // Directory order is no order: recovered files are listed by name.
  std::sort(names.begin(), names.end());
  return names;
}

// The result is newest first, because ChooseCopy sorted the copies that way. Copies without the
// key are skipped, but a JSON null entry is returned and left for the caller to judge.
std::vector<SaveManager::JsonData> SaveManager::OlderEntries(std::string_view file,
                                                             std::string_view key) {
  std::vector<JsonData> entries;
  auto it = olderCopies_.find(file);
  if (it == olderCopies_.end()) return entries;
  for (const JsonData& copy : it->second) {
    auto entry = copy.find(std::string(key));
    if (entry != copy.end()) entries.push_back(*entry);
  }
  return entries;
}

// Changes memory only; the repaired entry reaches storage when something next saves this file. A
// file that is not loaded is ignored, not created.
void SaveManager::RepairEntry(std::string_view file, std::string_view key, const JsonData& value) {
  auto it = allFileMessage.find(std::string(file));
  if (it == allFileMessage.end() || !it->second.is_object()) return;
  it->second[std::string(key)] = value;
}

// Wraps after the last copy: _Forth is 3, and (3 + 1) % 4 gives 0, which is _First.
SaveFileNumSuffix SaveManager::SetSaveEnumSuffixNext(SaveFileNumSuffix saveFileNumSuffix) {
  return static_cast<SaveFileNumSuffix>((static_cast<int>(saveFileNumSuffix) + 1) %
                                        kSaveFileNumSuffixCount);
}

// A name not seen before is entered at _First, so this lookup can add to the map.
SaveFileNumSuffix SaveManager::NextSuffixOf(const std::string& fileName) {
  auto it = saveFileNumSuffixes.find(fileName);
  if (it == saveFileNumSuffixes.end())
    it = saveFileNumSuffixes.emplace(fileName, SaveFileNumSuffix::_First).first;
  return it->second;
}

// Reads from the file's current suffix up to _Forth and keeps the highest stamp. With stamps 100,
// 300, damaged, 200, the copy stamped 300 is chosen, 200 and 100 go to olderCopies_ in that order,
// and usingOldFile is raised. If every copy found is damaged, dataCrash is raised instead; if no
// copy exists, neither is.
std::optional<SaveManager::JsonData> SaveManager::ChooseCopy(const std::string& fileName,
                                                             int* copiesFound) {
  std::optional<JsonData> chosen;
  std::vector<std::pair<double, JsonData>> older;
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
    // Empty text means no copy under this name, which is normal for a file written fewer than four
    // times, so it is not counted as damage.
    if (text.empty()) continue;
    ++readCount;
    JsonData copy = zv::platform::ParseJson<JsonData>(text);
    std::optional<double> stamp;
    if (!copy.is_discarded() && copy.is_object()) stamp = StampOf(copy);
    if (!stamp) {
      ++damagedCount;
      continue;
    }
    // Older copies count too, so that a later write gets a higher stamp even if the clock has been
    // set back since.
    lastTimeStamp_ = std::max(lastTimeStamp_, *stamp);
    // On equal stamps the later suffix wins. The copy chosen until now moves to the older ones, so
    // LoadObject can still fall back on it.
    if (*stamp >= bestStamp) {
      if (chosen) older.emplace_back(bestStamp, std::move(*chosen));
      chosen = std::move(copy);
      saveFileNumSuffixes[fileName] = suffix;
      bestStamp = *stamp;
    } else {
      older.emplace_back(*stamp, std::move(copy));
    }
  }
  if (copiesFound) *copiesFound = readCount;
  std::stable_sort(older.begin(), older.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  auto& kept = olderCopies_[fileName];
  kept.clear();
  for (auto& [stamp, copy] : older) kept.push_back(std::move(copy));
  if (damagedCount != 0 && damagedCount == readCount) {
    dataCrash.Raise();
    zv::Log::Error(fileName + "数据已经崩溃");
  } else if (damagedCount != 0) {
    usingOldFile.Raise();
    zv::Log::Info(fileName + "数据使用了旧数据");
  }
  return chosen;
}

// Gives an empty object when no copy is usable. The result is not put into allFileMessage, but the
// file's suffix and older copies are updated as in any ChooseCopy call.
SaveManager::JsonData SaveManager::LoadFile(std::string_view fileName) {
  std::optional<JsonData> chosen = ChooseCopy(std::string(fileName));
  return chosen ? std::move(*chosen) : JsonData::object();
}

std::vector<std::string> SaveManager::LoadAllFileName() {
  std::vector<std::string> names;
  std::optional<JsonData> chosen = ChooseCopy(allFileNameStr);
  // Older copies serve to recover records, and the index has none.
  olderCopies_.erase(allFileNameStr);
  indexRead_ = chosen.has_value();
  if (!chosen) return names;
  for (auto it = chosen->begin(); it != chosen->end(); ++it) names.push_back(it.key());
  // Moves past the copy just read, so the next index write leaves the newest good one in place.
  saveFileNumSuffixes[allFileNameStr] = SetSaveEnumSuffixNext(NextSuffixOf(allFileNameStr));
  return names;
}

// Ticks are 100 ns, so dividing by 10000 gives milliseconds: 15000 ticks past the origin become
// 1.5. If the clock has not passed the last stamp, say 500, the result is 500.01.
double SaveManager::CurrentTimeStamp() {
  double now = static_cast<double>(DateTime::Now().ticks - kStampOriginTicks) / 10000.0;
  // Two writes within one clock step, or a clock set back, must still order correctly.
  if (now <= lastTimeStamp_) now = lastTimeStamp_ + 0.01;
  lastTimeStamp_ = now;
  return now;
}

// dump throws on text that is not valid UTF-8. In that case text receives the error message
// instead of JSON, so callers must check the result before storing it.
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
    // Indexing by key needs a JSON object, which holds because ChooseCopy accepts nothing else and
    // new files start as one.
    it->second[std::string(key)] = std::move(value);
  } else {
    JsonData object = JsonData::object();
    object[std::string(key)] = std::move(value);
    allFileMessage[name] = std::move(object);
    allFileName.push_back(name);
    saveFileNumSuffixes[name] = SaveFileNumSuffix::_First;
    // The index follows the data: a cut-short start must never list a file without data.
    indexStale_ = true;
  }
  return SaveFile(name);
}

// The key stays in the file, so Load still finds it and returns JSON null, while LoadObject
// reports no record.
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

// True means the text was handed to the back-end; a failing disk shows up through
// TakeCannotSaveTip instead.
bool SaveManager::SaveFile(std::string_view fileName) {
  std::string name(fileName);
  auto it = allFileMessage.find(name);
  if (it == allFileMessage.end()) return false;
  // Replaces the stamp of the previous write, so an entry saved under this key by a caller would
  // be lost.
  it->second[timeStamp_Irreplaceable] = CurrentTimeStamp();
  std::string text;
  if (!Dump(it->second, text)) {
    zv::Log::Error(name + "文件保存数据出错" + text);
    return false;
  }
  SaveFileNumSuffix suffix = NextSuffixOf(name);
  if (saveMethod) saveMethod->Save(CopyName(name, suffix), std::move(text));
  // Reached only after the text was produced, so a failed Dump does not use up a place in the
  // rotation.
  saveFileNumSuffixes[name] = SetSaveEnumSuffixNext(suffix);
  if (indexStale_) SaveAllFileName();
  return true;
}

bool SaveManager::SaveAllFileName() {
  indexStale_ = false;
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
  // The index goes out without the name before the copies are deleted, so it does not list a file
  // whose data is already gone.
  SaveAllFileName();
  // All four must go, since one left behind would bring the file back through FindFilesByCopies at
  // the next Init.
  for (int i = 0; i < kSaveFileNumSuffixCount; ++i)
    if (saveMethod) saveMethod->Delete(CopyName(name, static_cast<SaveFileNumSuffix>(i)));
}

// Writes an export and ignores its argument. Entries of all files are merged into one object, so
// when two files share a key, the file later in allFileMessage wins.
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

std::optional<std::string> SaveManager::TakeCannotSaveTip() {
  if (cannotSaveTipTaken_) return std::nullopt;
  std::string where = saveMethod ? saveMethod->UnwritableLocation() : std::string();
  if (where.empty() && zv::platform::StoredSettings::WritesFailing())
    where = zv::platform::StoredSettings::FilePath();
  if (where.empty()) return std::nullopt;
  // Set only once a failure was found, so asking while writes succeed does not use up the single
  // tip.
  cannotSaveTipTaken_ = true;
  while (where.size() > 1 && where.back() == '/') where.pop_back();
  return MutilangManager::GetMuti("存档无法保存") + where;
}

void SaveManager::Flush() {
  if (saveMethod) saveMethod->Flush();
}

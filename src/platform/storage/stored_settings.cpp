/*
 * Keeps settings in one in-memory map guarded by a mutex and mirrors the map to a JSON file. Calls
 * that read or change values take the lock, then go through Loaded, which reads the file if that
 * has not happened yet. Changes set dirty, and a hook at the end of the frame writes the whole map
 * when it is dirty and the back-off allows. LoadLocked, SaveLocked, Loaded and MarkDirty expect
 * the caller to hold the mutex, which is not recursive.
 */
#include "platform/storage/stored_settings.h"

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/json/json_parse.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"
#include "platform/storage/write_back_off.h"

namespace zv::platform {
namespace {

using Value = std::variant<std::string, int>;

struct Store {
  std::mutex lock;
  // Sorted keys keep the file stable from one save to the next.
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
  bool dirty = false;
  bool endOfFrameHooked = false;
  // A folder that cannot be written is tried again now and then, not every frame.
  WriteBackOff backOff;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Keeps the damaged file for inspection instead of overwriting it with the next save.
void MoveAside(const std::string& path, std::string_view why) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string aside = path + ".damaged-" + std::to_string(stamp);
  if (FileSystem::Move(path, aside)) {
    Log::Errorf("The stored settings in {} are damaged ({}); kept as {}, starting empty", path, why,
                aside);
  } else {
    Log::Errorf("The stored settings in {} are damaged ({}); starting empty", path, why);
  }
}

// Unsaved changes in memory are discarded, and the back-off starts afresh with its count and known
// causes cleared.
void LoadLocked(Store& s) {
  s.values.clear();
  // Set before the read, so a missing or damaged file gives an empty store once instead of a new
  // attempt on each call.
  s.loaded = true;
  s.dirty = false;
  s.backOff = WriteBackOff{};
  const std::string path = StoredSettings::FilePath();
  std::optional<std::string> text = FileSystem::ReadText(path, FileKind::Settings);
  if (!text) return;
  nlohmann::json root = ParseJson<nlohmann::json>(*text);
  if (root.is_discarded() || !root.is_object()) {
    MoveAside(path, root.is_discarded() ? "not JSON" : "not a JSON object");
    return;
  }
  for (const auto& [key, value] : root.items()) {
    // Numbers outside the range of int are dropped, not clamped: 3000000000 is whole but above a
    // 32-bit maximum. 2.0 parses as floating point and is dropped too. A dropped entry is gone
    // from the file after the next successful save.
    if (value.is_string()) {
      s.values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
               value <= std::numeric_limits<int>::max()) {
      s.values.emplace(key, value.get<int>());
    } else {
      Log::Errorf("Stored setting \"{}\" in {} is neither text nor a whole number; dropped", key,
                  path);
    }
  }
}

Store& Loaded() {
  Store& s = TheStore();
  if (!s.loaded) LoadLocked(s);
  return s;
}

// Checks neither dirty nor the back-off: the end-of-frame hook does that before calling, while
// Save comes straight here. On failure dirty stays as it was, so pending changes are tried again
// by the hook.
void SaveLocked(Store& s) {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (const auto& [key, value] : s.values) {
    std::visit([&root, &k = key](const auto& v) { root[k] = v; }, value);
  }
  // Replacement characters keep a bad byte in one value from losing the whole store.
  const std::string text = root.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  std::string error;
  if (FileSystem::WriteAtomic(StoredSettings::FilePath(), text, error)) {
    s.dirty = false;
    s.backOff.Succeeded();
    return;
  }
  if (s.backOff.Failed(error, WriteBackOff::Clock::now())) Log::Error(error);
}

void MarkDirty(Store& s) {
  s.dirty = true;
  // The hook is added once, at the first change; later changes just set dirty, which is how many
  // changes share one write.
  if (s.endOfFrameHooked) return;
  s.endOfFrameHooked = true;
  Engine::Instance().onEndOfFrame.Add([] {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    if (store.dirty && store.backOff.Due(WriteBackOff::Clock::now())) SaveLocked(store);
  });
}

}  // namespace

// Does not load the store, so before the first use it gives false, and FailedWrites gives 0.
bool StoredSettings::WritesFailing() {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  return s.backOff.failing();
}

int StoredSettings::FailedWrites() {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  return s.backOff.failures();
}

std::string StoredSettings::FilePath() {
  return DataPaths::PersistentDataPath() + "/settings.json";
}

void StoredSettings::Load() {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  LoadLocked(s);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(fallback);
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(fallback);
}

int StoredSettings::GetInt(std::string_view key, int fallback) {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (const int* number = std::get_if<int>(&it->second)) return *number;
  return fallback;
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  Loaded().values.insert_or_assign(std::string(key), Value(std::string(value)));
  MarkDirty(s);
}

void StoredSettings::SetInt(std::string_view key, int value) {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  Loaded().values.insert_or_assign(std::string(key), Value(value));
  MarkDirty(s);
}

bool StoredSettings::HasKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  return Loaded().values.find(key) != s.values.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  auto it = Loaded().values.find(key);
  // An absent key leaves dirty alone, so it causes no write.
  if (it == s.values.end()) return;
  s.values.erase(it);
  MarkDirty(s);
}

void StoredSettings::DeleteAll() {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  // The file is loaded first although its values are thrown away; otherwise the next call would
  // load it and bring the old values back.
  Loaded().values.clear();
  MarkDirty(s);
}

void StoredSettings::Save() {
  Store& s = TheStore();
  std::lock_guard guard(s.lock);
  // Loading first matters: saving a store that was not yet read would replace the file with an
  // empty object.
  SaveLocked(Loaded());
}

}  // namespace zv::platform

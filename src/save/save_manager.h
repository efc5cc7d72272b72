#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "save/i_save.h"
#include "save/save_file_num_suffix.h"
#include "save/saving_method.h"

// The game's keyed JSON store. Data is grouped in named files, each one JSON object of
// entries; all files are read into memory by Init and every change rewrites the whole
// file. Each file lives as four rotating copies stamped with their writing time; loading
// takes the newest copy that parses, so a cut-short write falls back to the previous
// state. The index file "AllFileName" lists the known files. Main thread only.
class SaveManager {
 public:
  using JsonData = nlohmann::ordered_json;
  using FileMap = nlohmann::ordered_map<std::string, JsonData>;

  static inline SavingMethod savingMethod = SavingMethod::FileSaving;
  static inline int saveFileNumSuffixLength = 0;
  static inline std::unique_ptr<ISave> saveMethod;
  static inline const std::string allFileNameStr = "AllFileName";
  static inline const std::string gameData = "GameData";
  static inline const std::string timeStamp_Irreplaceable = "TimeStamp_Irreplaceable";
  static inline std::vector<std::string> allFileName;
  static inline FileMap allFileMessage;
  static inline std::map<std::string, SaveFileNumSuffix, std::less<>> saveFileNumSuffixes;
  // Some copy of a file was damaged and an older one is used.
  static inline zv::Event<> usingOldFile;
  // Every stored copy of a file was damaged.
  static inline zv::Event<> dataCrash;

  // Sets the store up on the back-end named by savingMethod and loads every file.
  static void Init();
  // The same on a given back-end (tools, tests).
  static void Init(std::unique_ptr<ISave> backEnd);

  // SaveValue under another name. Returns false when the file could not be written.
  static bool Save(std::string_view file, std::string_view key, JsonData value);
  static bool SaveValue(std::string_view file, std::string_view key, JsonData value);
  // Stores the record's JSON text as a JSON string entry (see save/save_record.h).
  template <typename T>
  static bool SaveObject(std::string_view file, std::string_view key, const T& object_Save) {
    JsonData record = object_Save;
    std::string text;
    if (!Dump(record, text)) {
      zv::Log::Error(std::string(file) + "文件保存数据出错" + text);
      return false;
    }
    return SaveValue(file, key, JsonData(std::move(text)));
  }
  // Keeps the entry, holding JSON null.
  static bool ClearObject(std::string_view file, std::string_view key);

  // The entry's JSON value; none when the file or the entry is absent.
  static std::optional<JsonData> Load(std::string_view file, std::string_view key);
  // The record held in the entry; none when absent, JSON null or unreadable.
  template <typename T>
  static std::optional<T> LoadObject(std::string_view file, std::string_view key) {
    std::optional<JsonData> entry = Load(file, key);
    if (!entry || entry->is_null()) return std::nullopt;
    try {
      if (entry->is_string()) {
        JsonData record = zv::platform::ParseJson<JsonData>(entry->get_ref<const std::string&>());
        if (record.is_discarded()) {
          zv::Log::Error(std::string(file) + "/" + std::string(key) + "读取出错");
          return std::nullopt;
        }
        return record.get<T>();
      }
      return entry->get<T>();
    } catch (const JsonData::exception& e) {
      zv::Log::Error(std::string(file) + "/" + std::string(key) + "读取出错" + e.what());
      return std::nullopt;
    }
  }
  // True when the file is known (the title screen asks this of "Level").
  static bool HasFile(std::string_view file);

  // Forgets the file and deletes its copies.
  static void DeleteFile(std::string_view path);
  // Writes an export of every entry of every file ("GameData" copies and "游戏数据").
  static bool Import(std::string_view path);

  static std::vector<std::string> LoadAllFileName();
  static JsonData LoadFile(std::string_view fileName);
  static bool SaveAllFileName();
  static bool SaveFile(std::string_view fileName);
  static SaveFileNumSuffix SetSaveEnumSuffixNext(SaveFileNumSuffix saveFileNumSuffix);

  // The time stamp written into a copy now: local milliseconds since 1970-01-01 08:00,
  // never below a stamp already read or written, so the newest copy always wins.
  static double CurrentTimeStamp();
  // Blocks until the back-end has every write on storage (before the process exits).
  static void Flush();

 private:
  static bool Dump(const JsonData& value, std::string& text);
  // Reads the newest intact copy of a file; reports damaged copies.
  static std::optional<JsonData> ChooseCopy(const std::string& fileName);
  static SaveFileNumSuffix NextSuffixOf(const std::string& fileName);
  static inline double lastTimeStamp_ = 0.0;
};

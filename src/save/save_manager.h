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
#include "save/save_record.h"
#include "save/saving_method.h"

// The game's keyed JSON store. Data is grouped in named files, each one JSON object of
// entries; all files are read into memory by Init and every change rewrites the whole
// file. Each file lives as four rotating copies stamped with their writing time; loading
// takes the newest copy that parses, so a cut-short write falls back to the previous
// state. The index file "AllFileName" lists the known files; when no copy of it can be
// read, the files are found by their copies and the index is written again with the next
// write. A file's data is always written before the index that lists it. Main thread only.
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
  // The record held in the entry; none when absent, JSON null or unreadable. Members of
  // the wrong type keep the field's default; a record of which nothing can be used is taken
  // from the newest older copy of the file that holds a usable one, and that value is
  // written back with the file's next write.
  template <typename T>
  static std::optional<T> LoadObject(std::string_view file, std::string_view key) {
    std::optional<JsonData> entry = Load(file, key);
    if (!entry || entry->is_null()) return std::nullopt;
    T record{};
    if (MapRecord(*entry, record)) return record;
    zv::Log::Error(std::string(file) + "/" + std::string(key) + "读取出错");
    for (const JsonData& older : OlderEntries(file, key)) {
      T olderRecord{};
      if (older.is_null() || !MapRecord(older, olderRecord)) continue;
      zv::Log::Info(std::string(file) + "/" + std::string(key) + "使用了旧数据");
      RepairEntry(file, key, older);
      return olderRecord;
    }
    return std::nullopt;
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
  // Once per boot, when writes to the save folder (or to the stored settings) fail: the
  // tip telling the player that progress cannot be saved, naming the folder. The screens
  // ask for it and show it; none while writes succeed.
  static std::optional<std::string> TakeCannotSaveTip();
  // Blocks until the back-end has every write on storage (before the process exits).
  static void Flush();

 private:
  static bool Dump(const JsonData& value, std::string& text);
  // Maps an entry (a record's JSON text, or the record itself) onto record; false when
  // nothing of it can be used.
  template <typename T>
  static bool MapRecord(const JsonData& entry, T& record) {
    JsonData parsed;
    const JsonData* value = &entry;
    if (entry.is_string()) {
      parsed = zv::platform::ParseJson<JsonData>(entry.get_ref<const std::string&>());
      if (parsed.is_discarded()) return false;
      value = &parsed;
    }
    if constexpr (requires { ReadSaveRecord(*value, record); }) {
      return !ReadSaveRecord(*value, record).Failed();
    } else {
      try {
        record = value->template get<T>();
        return true;
      } catch (const JsonData::exception&) {
        return false;
      }
    }
  }
  // The entry in the file's older intact copies read at boot, newest first.
  static std::vector<JsonData> OlderEntries(std::string_view file, std::string_view key);
  // Puts an entry recovered from an older copy into the file, to be written with it.
  static void RepairEntry(std::string_view file, std::string_view key, const JsonData& value);
  // The data files that have copies on the back-end but are missing from the index read.
  static std::vector<std::string> FindFilesByCopies();
  // Reads the newest intact copy of a file; reports damaged copies.
  // copiesFound counts the copies that exist, damaged or not.
  static std::optional<JsonData> ChooseCopy(const std::string& fileName,
                                            int* copiesFound = nullptr);
  static SaveFileNumSuffix NextSuffixOf(const std::string& fileName);
  static inline double lastTimeStamp_ = 0.0;
  // The intact copies other than the chosen one, newest first, per file.
  static inline std::map<std::string, std::vector<JsonData>, std::less<>> olderCopies_;
  // The index on storage does not list every known file: write it with the next write.
  static inline bool indexStale_ = false;
  static inline bool indexRead_ = false;
  static inline bool cannotSaveTipTaken_ = false;
};

#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "platform/json/json_record.h"

// How well a stored record mapped onto its fields.
struct SaveRecordRead {
  bool isObject = false;
  int membersRead = 0;
  int membersWrong = 0;

  // Nothing of the record could be used: not an object, or every member present had the
  // wrong type.
  bool Failed() const { return !isObject || (membersRead == 0 && membersWrong > 0); }
};

namespace save_record_detail {

// One member into one field; a member of the wrong type leaves the field at its default,
// and a number beyond the field's range is held at the range's end.
template <typename Field>
void ReadMember(const nlohmann::ordered_json& j, const char* name, Field& field,
                SaveRecordRead& read) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if constexpr (std::is_arithmetic_v<Field> && !std::is_same_v<Field, bool>) {
    Field value = field;
    if (std::optional<bool> fits = zv::platform::detail::ReadJsonNumber(*it, value)) {
      if (!*fits && !std::isfinite(it->template get<double>())) {
        zv::Log::Errorf("存档记录的{}不是有限数值，使用默认值", name);
        ++read.membersWrong;
        return;
      }
      field = value;
      ++read.membersRead;
      return;
    }
  }
  try {
    Field value = it->template get<Field>();
    field = std::move(value);
    ++read.membersRead;
  } catch (const nlohmann::json::exception&) {
    zv::Log::Errorf("存档记录的{}类型错误，使用默认值", name);
    ++read.membersWrong;
  }
}

}  // namespace save_record_detail

#define SAVE_RECORD_WRITE_FIELD(field) j[#field] = v.field;
#define SAVE_RECORD_READ_FIELD(field) ::save_record_detail::ReadMember(j, #field, v.field, read);

// Declares how a record is stored through SaveManager::SaveObject / LoadObject: its public
// fields by name, written in declaration order; on reading, members naming no field are
// ignored, and missing members, or members of the wrong type, keep the field's default.
//   struct LevelSaveData { int score = 0; bool isPass = false; int playCount = 0; };
//   SAVE_RECORD_FIELDS(LevelSaveData, score, isPass, playCount)
#define SAVE_RECORD_FIELDS(Type, ...)                                              \
  inline void to_json(nlohmann::ordered_json& j, const Type& v) {                  \
    j = nlohmann::ordered_json::object();                                          \
    ZV_JSON_FOR_EACH(SAVE_RECORD_WRITE_FIELD, __VA_ARGS__)                         \
  }                                                                                \
  inline SaveRecordRead ReadSaveRecord(const nlohmann::ordered_json& j, Type& v) { \
    SaveRecordRead read;                                                           \
    read.isObject = j.is_object();                                                 \
    if (!read.isObject) return read;                                               \
    ZV_JSON_FOR_EACH(SAVE_RECORD_READ_FIELD, __VA_ARGS__)                          \
    return read;                                                                   \
  }                                                                                \
  inline void from_json(const nlohmann::ordered_json& j, Type& v) {                \
    ReadSaveRecord(j, v);                                                          \
  }

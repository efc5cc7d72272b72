#pragma once

#include <nlohmann/json.hpp>

// Declares how a record is stored through SaveManager::SaveObject / LoadObject: its public
// fields by name, written in declaration order; on reading, members naming no field are
// ignored and missing members keep the field's default.
//   struct LevelSaveData { int score = 0; bool isPass = false; int playCount = 0; };
//   SAVE_RECORD_FIELDS(LevelSaveData, score, isPass, playCount)
#define SAVE_RECORD_FIELDS(Type, ...)                                                           \
  inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                    \
  }                                                                                             \
  inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
    const Type nlohmann_json_default_obj{};                                                     \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))     \
  }

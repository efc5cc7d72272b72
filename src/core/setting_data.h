#pragma once

#include <string>

#include "save/save_record.h"

// The player's settings, stored as the record's JSON text in save file "setting",
// entry "data". No screen edits them, so in practice the defaults are in force.
struct SettingData {
  static inline const std::string saveFileName = "setting";
  static inline const std::string saveKey = "data";

  double sound = 1.0;
  double music = 1.0;
  int inputType = 0;
  std::string language = "cn";

  // Writes the record back to its file and entry.
  bool Save() const;
};

SAVE_RECORD_FIELDS(SettingData, sound, music, inputType, language)

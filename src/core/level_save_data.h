#pragma once

#include <string>

#include "save/save_record.h"

// The stored progress of one level.
struct LevelSaveData {
  // Best score among the passed runs.
  int score = 0;
  bool isPass = false;
  // Finished runs.
  int playCount = 0;

  // The record's JSON text: {"score":…,"isPass":…,"playCount":…}, members in this order.
  std::string ToJsonText() const;
};

SAVE_RECORD_FIELDS(LevelSaveData, score, isPass, playCount)

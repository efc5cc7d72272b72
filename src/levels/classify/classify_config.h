#pragma once

#include <string_view>

#include "platform/json/json_record.h"

// The authored tuning of Card classification: its clock, the cards in the stack and the
// length of every card animation.
struct ClassifyTuning {
  float timeLimit = 30.0f;
  int lifeMax = 0;
  int showCount = 6;
  float tweenTime = 0.3f;
};

ZV_JSON_RECORD(ClassifyTuning, timeLimit, lifeMax, showCount, tweenTime)

// Where the tuning is authored, in the content folder.
inline constexpr const char* kClassifyTuningPath = "levels/classify.json";

// Reads the tuning from its JSON text; a level without a clock never ends (no lives are
// taken), so a missing clock falls back to the default, and the stack keeps 1 to 12 cards.
ClassifyTuning ParseClassifyTuning(std::string_view text);
// The tuning from the content folder.
ClassifyTuning LoadClassifyTuning();

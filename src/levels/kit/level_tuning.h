#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// Checks the values of a level's tuning file as they are read. Every value the level
// cannot play with is logged with the file and the field, and replaced by a playable one.
class TuningRepair {
 public:
  explicit TuningRepair(std::string file) : file_(std::move(file)) {}

  // Keeps the value within [min, max]; a value outside, or not a number, is logged and
  // replaced by the nearest bound (by fallback when it is not a number).
  void Clamp(std::string_view field, int& value, int min, int max);
  void Clamp(std::string_view field, float& value, float min, float max);
  void Clamp(std::string_view field, float& value, float min, float max, float fallback);
  // Logs a problem of a field that the caller mends itself.
  void Error(std::string_view field, std::string_view problem);
  // A value that must be above 0: 0, less, or not a number is logged and takes the fallback.
  void Positive(std::string_view field, float& value, float fallback);
  // A level that only its clock ends: an untimed one is logged and gets the fallback time.
  void RequireClock(float& timeLimit, float fallback);
  // A level ended by its lives or its clock: with neither it gets the fallback lives.
  void RequireEnd(int& lifeMax, float timeLimit, int fallback);
  // A level's difficulty steps: an empty list is logged and gets one step of defaults, so
  // the level always has a step to play.
  template <typename Step>
  void NonEmpty(std::string_view field, std::vector<Step>& steps) {
    if (!steps.empty()) return;
    Error(field, "没有难度配置，使用默认配置");
    steps.push_back(Step{});
  }

  const std::string& file() const { return file_; }
  int errorCount() const { return errorCount_; }

 private:
  std::string file_;
  int errorCount_ = 0;
};

// What every level's tuning record carries: the clock (0: untimed) and the lives (0: none).
template <typename T>
concept LevelTuningRecord = requires(T tuning) {
  { tuning.timeLimit } -> std::same_as<float&>;
  { tuning.lifeMax } -> std::same_as<int&>;
};

// The level's own checks, run after the shared fields were checked.
template <typename T>
using TuningRepairHook = void (*)(T& tuning, TuningRepair& repair);

inline constexpr float kMaxTimeLimit = 3600.0f;
inline constexpr int kMaxLives = 99;

namespace level_tuning_detail {
// The JSON text of a tuning file in the content folder, "{}" (logged) when it is missing.
std::string ReadText(const std::string& path);
// timeLimit that is not a number falls back to the record's default.
void RepairShared(float& timeLimit, int& lifeMax, float defaultTimeLimit, TuningRepair& repair);
void LogUnreadable(const std::string& path);
}  // namespace level_tuning_detail

// Reads a tuning record from the JSON text of the file at path (the path only names it in
// the log). Unreadable text gives the record's defaults; members that are missing or of
// the wrong type keep their defaults.
template <LevelTuningRecord T>
T ParseLevelTuning(const std::string& path, std::string_view text,
                   TuningRepairHook<T> repairHook = nullptr) {
  auto parsed = zv::platform::FromJsonText<T>(text);
  if (!parsed) level_tuning_detail::LogUnreadable(path);
  T tuning = parsed.value_or(T{});
  TuningRepair repair(path);
  level_tuning_detail::RepairShared(tuning.timeLimit, tuning.lifeMax, T{}.timeLimit, repair);
  if (repairHook) repairHook(tuning, repair);
  return tuning;
}

// The tuning authored in the content folder, e.g. "levels/find_diamond.json".
template <LevelTuningRecord T>
T LoadLevelTuning(const std::string& path, TuningRepairHook<T> repairHook = nullptr) {
  return ParseLevelTuning<T>(path, level_tuning_detail::ReadText(path), repairHook);
}

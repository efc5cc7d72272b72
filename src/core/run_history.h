#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_input.h"
#include "save/save_record.h"
#include "services/date_time.h"

// One finished run of a level, as kept in the save file "History".
struct RunRecord {
  std::string levelName;
  int score = 0;
  // The percentile the result panel showed for the score at the time (0 to 100).
  int percent = 0;
  // Local date and time of the run's end, "YYYY-MM-DD HH:MM:SS".
  std::string date;
  // Game seconds from the level's start after the countdown to its end.
  double seconds = 0.0;
  // How the run was played; stored as "input": "keyboard" for keyboard runs only, so a
  // record without it (and every older one) is a run played by finger or mouse.
  RunInput input = RunInput::Pointer;
};

void to_json(nlohmann::ordered_json& j, const RunRecord& run);

// A level's stored runs, oldest first, read as far as they go: a run without a usable
// score is skipped, other bad members take a neutral value and count as mended.
struct RunHistoryList {
  std::vector<RunRecord> runs;
  int skipped = 0;
  int mended = 0;
};

// Read by SaveManager::LoadObject: nothing usable when the entry is not a list or when every
// stored run is unusable, so that an older copy of the file is tried.
SaveRecordRead ReadSaveRecord(const nlohmann::ordered_json& entry, RunHistoryList& list);

// Every finished run of every level, kept in its own save file beside the progress: one
// entry per level (its name), a JSON list of run objects, the newest last, at most kMaxRuns.
// A missing or unreadable history is an empty one; nothing here stops the game.
class RunHistory {
 public:
  static constexpr const char* kFileName = "History";
  static constexpr std::size_t kMaxRuns = 50;

  // The level's runs, oldest first.
  static std::vector<RunRecord> Load(std::string_view levelName);
  // Adds the run to the end of its level's list, dropping the oldest beyond kMaxRuns, and
  // rewrites the file. False when the file could not be written.
  static bool Append(RunRecord run);
  // The record of a run that ends now with this score, its percent from the table the run
  // is ranked on.
  static RunRecord MakeRecord(std::string_view levelName, int score, double seconds,
                              RunInput input = RunInput::Pointer);
  static std::string DateText(DateTime at);
};

// What the history card sums up of a list of runs.
struct RunHistorySummary {
  int count = 0;
  // The run that first reached the best score; -1 for no runs.
  int bestIndex = -1;
  int firstScore = 0;
  int bestScore = 0;

  static RunHistorySummary Of(const std::vector<RunRecord>& runs);
};

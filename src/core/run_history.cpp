/*
 * Keeps a bounded list of finished runs per level in the save store and reads it back tolerantly.
 * A finished run goes through MakeRecord, which ranks and dates it, then Append, which loads the
 * level's list, adds the run and writes the whole list again. Reading goes through ReadSaveRecord
 * and ReadRun, which tell unusable runs from ones that merely lack a member; Load then fills in
 * what can be worked out. The functions share no state in memory, so the stored list is the one
 * source of truth. RunHistorySummary works on a loaded list alone.
 */
#include "core/run_history.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/score_to_rank.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "save/save_manager.h"

namespace {

using Json = nlohmann::ordered_json;

// A finite number that fits an int, truncated; none otherwise.
std::optional<int> ReadInt(const Json& j) {
  // The range is checked before the cast because converting a double that does not fit an int is
  // undefined. 12.9 reads as 12 and -3.7 as -3.
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(std::trunc(v));
}

// to_json writes this word and ReadRun compares with it. With another word here, keyboard runs
// already stored would read as Pointer runs and count as mended.
constexpr const char* kKeyboardInput = "keyboard";

// The percentile of a score as the result panel shows it, on the table the run is ranked on.
int DisplayPercent(std::string_view levelName, int score, RunInput input) {
  const std::string rankName = ScoreToRank::RankName(levelName, input);
  return ScoreToRank::WholePercent(ScoreToRank::GetDisplayPercent(rankName, score));
}

// A member of the object, or none when it is absent or JSON null.
const Json* Member(const Json& j, const char* name) {
  // The pointer leads into j and is good only while j lives unchanged.
  auto it = j.find(name);
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

// One stored run; none when it has no usable score. A percent below 0 marks one to be
// worked out again from the score.
std::optional<RunRecord> ReadRun(const Json& stored, bool& mended) {
  // Declared outside the branch because j may point at it for the rest of the function. Text that
  // does not parse yields no object and is turned away by the check below.
  Json parsed;
  const Json* j = &stored;
  // Records elsewhere in the store are JSON text in a string; take that form too.
  if (stored.is_string()) {
    parsed = zv::platform::ParseJson<Json>(stored.get_ref<const std::string&>());
    j = &parsed;
  }
  if (!j->is_object()) return std::nullopt;
  const Json* score = Member(*j, "score");
  std::optional<int> scoreValue = score ? ReadInt(*score) : std::nullopt;
  if (!scoreValue) return std::nullopt;
  RunRecord run;
  run.score = *scoreValue;
  // A missing name or date stays empty. Load later fills an empty name from the list's own key; an
  // empty date is left so.
  for (auto [name, text] : {std::pair{"levelName", &run.levelName}, std::pair{"date", &run.date}}) {
    const Json* member = Member(*j, name);
    if (member && member->is_string())
      *text = member->get<std::string>();
    else
      mended = true;
  }
  const Json* percent = Member(*j, "percent");
  std::optional<int> percentValue = percent ? ReadInt(*percent) : std::nullopt;
  // A stored 101 or -5 is treated like a missing percent: it becomes -1, which Load replaces by
  // ranking the score again.
  if (percentValue && *percentValue >= 0 && *percentValue <= 100) {
    run.percent = *percentValue;
  } else {
    run.percent = -1;
    mended = true;
  }
  const Json* seconds = Member(*j, "seconds");
  if (seconds && seconds->is_number() && std::isfinite(seconds->get<double>()) &&
      seconds->get<double>() >= 0.0)
    run.seconds = seconds->get<double>();
  else
    mended = true;
  // An absent input is no defect, since to_json leaves it out for Pointer runs. A present value
  // other than the keyboard word counts as mended and the run stays Pointer.
  if (const Json* input = Member(*j, "input")) {
    if (input->is_string() && input->get_ref<const std::string&>() == kKeyboardInput)
      run.input = RunInput::Keyboard;
    else
      mended = true;
  }
  return run;
}

}  // namespace

void to_json(Json& j, const RunRecord& run) {
  j = Json::object();
  j["levelName"] = run.levelName;
  j["score"] = run.score;
  j["percent"] = run.percent;
  j["date"] = run.date;
  j["seconds"] = run.seconds;
  if (run.input == RunInput::Keyboard) j["input"] = kKeyboardInput;
}

SaveRecordRead ReadSaveRecord(const Json& entry, RunHistoryList& list) {
  SaveRecordRead read;
  // SaveRecordRead's "object" is the record's container, here the list.
  read.isObject = entry.is_array();
  if (!read.isObject) return read;
  // mended is reset for each run and counted once, however many of its members were bad. Of 10
  // stored runs, 2 without a score and 3 others without a date give 8 read, 2 wrong and 3 mended.
  for (const Json& stored : entry) {
    bool mended = false;
    if (std::optional<RunRecord> run = ReadRun(stored, mended)) {
      list.runs.push_back(std::move(*run));
      if (mended) ++list.mended;
    } else {
      ++list.skipped;
    }
  }
  read.membersRead = static_cast<int>(list.runs.size());
  read.membersWrong = list.skipped;
  return read;
}

std::vector<RunRecord> RunHistory::Load(std::string_view levelName) {
  std::optional<RunHistoryList> list =
      SaveManager::LoadObject<RunHistoryList>(kFileName, levelName);
  if (!list) return {};
  if (list->skipped > 0 || list->mended > 0)
    zv::Log::Errorf("{}的历史记录有{}条无法读取，{}条缺项已补上", levelName, list->skipped,
                    list->mended);
  std::vector<RunRecord>& runs = list->runs;
  // The oldest runs are at the front, so 53 stored runs lose their first 3. Trimming first also
  // spares the dropped ones the ranking below.
  if (runs.size() > kMaxRuns)
    runs.erase(runs.begin(), runs.end() - static_cast<std::ptrdiff_t>(kMaxRuns));
  for (RunRecord& run : runs) {
    if (run.levelName.empty()) run.levelName = std::string(levelName);
    if (run.percent < 0) run.percent = DisplayPercent(levelName, run.score, run.input);
  }
  // runs is a reference into list, so without the move the vector would be copied.
  return std::move(runs);
}

bool RunHistory::Append(RunRecord run) {
  // The name is copied first because run is moved into the list before the name is needed for
  // saving.
  const std::string levelName = run.levelName;
  std::vector<RunRecord> runs = Load(levelName);
  runs.push_back(std::move(run));
  // Load returns at most kMaxRuns, so at most one run, the oldest, is dropped here.
  if (runs.size() > kMaxRuns)
    runs.erase(runs.begin(), runs.end() - static_cast<std::ptrdiff_t>(kMaxRuns));
  Json list = Json::array();
  for (const RunRecord& kept : runs) list.push_back(kept);
  return SaveManager::SaveValue(kFileName, levelName, std::move(list));
}

RunRecord RunHistory::MakeRecord(std::string_view levelName, int score, double seconds,
                                 RunInput input) {
  RunRecord run;
  run.levelName = std::string(levelName);
  run.score = score;
  run.input = input;
  run.percent = DisplayPercent(levelName, score, input);
  run.date = DateText(DateTime::Now());
  // Tenths of a second are all the card shows.
  run.seconds = std::isfinite(seconds) && seconds > 0.0 ? std::round(seconds * 10.0) / 10.0 : 0.0;
  return run;
}

std::string RunHistory::DateText(DateTime at) {
  using namespace std::chrono;
  // The ticks are wall-clock time, so the calendar of the Unix clock reads them as they are.
  const sys_seconds when{
      seconds((at.ticks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond)};
  // floor, unlike a cast that cuts towards zero, keeps the time of day from going negative before
  // 1970: one second before the epoch gives 1969-12-31 23:59:59.
  const sys_days day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss time{when - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count());
}

RunHistorySummary RunHistorySummary::Of(const std::vector<RunRecord>& runs) {
  RunHistorySummary summary;
  summary.count = static_cast<int>(runs.size());
  if (runs.empty()) return summary;
  // The best starts from the first run instead of 0, so a list of negative scores still has a
  // right best.
  summary.firstScore = runs.front().score;
  summary.bestScore = runs.front().score;
  summary.bestIndex = 0;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    // An equal score does not replace the best, so the earliest run keeps it: 5, 9, 9, 7 gives
    // bestScore 9 and bestIndex 1.
    if (runs[i].score <= summary.bestScore) continue;
    summary.bestScore = runs[i].score;
    summary.bestIndex = static_cast<int>(i);
  }
  return summary;
}

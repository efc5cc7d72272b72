/*
 * Loads score tables into rankDataDict and turns a level's score into the share of measured people
 * below it. GetPercent tries the level's table, then its authored curve in percentDic, then
 * settles for 0.5, so Init and InitCurves have to run before lookups. Table lookups use
 * cumulative_, running totals built on a level's first lookup and dropped when Init adds a score
 * to that level. GetDisplayPercent sends the raw share through ShapePercent.
 */
#include "core/score_to_rank.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/score2_percent.h"
#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "platform/storage/checked_file_reader.h"
#include "services/expand.h"

namespace {

constexpr std::string_view kScoreMark = "得分";

std::string RemoveAll(std::string_view text, std::string_view what) {
  std::string out;
  std::size_t pos = 0;
  // The search resumes behind each hit, so what must not be empty: an empty pattern would match
  // without ever advancing pos.
  for (std::size_t hit; (hit = text.find(what, pos)) != std::string_view::npos;
       pos = hit + what.size())
    out.append(text.substr(pos, hit - pos));
  out.append(text.substr(pos));
  return out;
}

// A decimal 32-bit integer with an optional sign and surrounding white space.
std::optional<int> ReadInt(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // One sign at most: from_chars reads a minus itself, so "+-5" must not get through.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Empty pieces are kept and there is at least one, so "a//b" gives "a", "" and "b". The pieces are
// views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = text.find(at, pos);
    parts.push_back(text.substr(pos, hit == std::string_view::npos ? hit : hit - pos));
    if (hit == std::string_view::npos) return parts;
    pos = hit + 1;
  }
}

}  // namespace

void ScoreToRank::Init() {
  const std::string path = zv::AssetRoots::ContentDir() + "/score_tables.txt";
  zv::platform::CheckedFileRead read =
      zv::platform::ReadCheckedFile(path, zv::platform::FileKind::Content);
  if (!read.ok()) {
    zv::Log::Error("找不到分数表score_tables.txt: " + read.error);
    return;
  }
  Init(read.text);
}

void ScoreToRank::Init(std::string_view scoreText) {
  std::vector<std::string_view> lines = Split(scoreText, '\n');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> pieces = Split(lines[i], '/');
    if (pieces.size() < 2 || pieces[0].find(kScoreMark) == std::string_view::npos) continue;
    std::string level = RemoveAll(pieces[0], kScoreMark);
    // Kept in a named string because the views Split returns below point into it.
    std::string numbers = RemoveAll(pieces[1], "\r");
    std::vector<int> taken;
    // Cells that are not integers are skipped. The first integer is the score and the rest are
    // added up as people: cells 120, 3, x, 4 store 7 people at score 120.
    for (std::string_view part : Split(numbers, '\t'))
      if (auto v = ReadInt(part)) taken.push_back(*v);
    if (taken.empty()) continue;
    std::int64_t count = 0;
    for (std::size_t k = 1; k < taken.size(); ++k) count += taken[k];
    auto& table = rankDataDict[level];
    if (table.count(taken[0])) continue;
    table.emplace(taken[0],
                  static_cast<int>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX)));
    // Totals cached before this score was added are stale, so the next lookup rebuilds them.
    cumulative_.erase(level);
  }
}

void ScoreToRank::InitCurves() {
  if (curvesRead_) return;
  curvesRead_ = true;
  for (Score2Percent& entry : Score2Percent::LoadAuthored()) {
    if (!percentDic.emplace(entry.name, std::move(entry.curve)).second)
      zv::Log::Errorf("分数曲线重复：{}", entry.name);
  }
}

int ScoreToRank::WholePercent(float percentile) {
  // Converting NaN or infinity to int is undefined, so both leave here. A fraction of 0.975
  // becomes 97.5 and then 97.
  if (!std::isfinite(percentile)) return 0;
  return std::clamp(static_cast<int>(std::trunc(percentile * 100.0f)), 0, 100);
}

const std::map<int, int>* ScoreToRank::TableOf(std::string_view levelName) {
  auto table = rankDataDict.find(levelName);
  return table == rankDataDict.end() ? nullptr : &table->second;
}

const PercentCurve* ScoreToRank::CurveOf(std::string_view levelName) {
  auto curve = percentDic.find(levelName);
  return curve == percentDic.end() ? nullptr : &curve->second;
}

std::string ScoreToRank::RankName(std::string_view levelName, RunInput input) {
  std::string name(levelName);
  if (input != RunInput::Keyboard) return name;
  std::string keyboard = name + std::string(kKeyboardSuffix);
  const std::map<int, int>* table = TableOf(keyboard);
  return table && !table->empty() ? keyboard : name;
}

// Each below entry is the total before that score's own people are added: counts 4, 6, 10 give
// below 0, 4, 10 and total 20. The returned reference holds until Init erases the level's entry.
const ScoreToRank::Cumulative& ScoreToRank::CumulativeOf(const std::string& level,
                                                         const std::map<int, int>& table) {
  auto it = cumulative_.find(level);
  if (it != cumulative_.end()) return it->second;
  Cumulative c;
  for (auto [score, count] : table) {
    c.scores.push_back(score);
    c.below.push_back(c.total);
    c.counts.push_back(count);
    c.total += count;
  }
  return cumulative_.emplace(level, std::move(c)).first->second;
}

float ScoreToRank::GetPercent(std::string_view levelName, int score) {
  auto table = rankDataDict.find(levelName);
  if (table == rankDataDict.end() || table->second.empty()) {
    zv::Log::Errorf("没有关卡：{}", levelName);
    if (const PercentCurve* curve = CurveOf(levelName)) {
      // Between keys a curve may overshoot: a share of people stays within 0..1.
      const float p = curve->Evaluate(static_cast<float>(score));
      return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
    }
    zv::Log::Info("未配置分数" + std::string(levelName));
    return 0.5f;
  }
  if (score == 0) return 0.0f;
  const Cumulative& c = CumulativeOf(table->first, table->second);
  // These two exits also ensure that lower_bound further down finds an entry, so pos can be
  // dereferenced.
  if (score < c.scores.front()) return 0.0f;
  if (score > c.scores.back()) return 1.0f;
  if (c.total <= 0) {
    // Nobody was measured: no one is known to be below or above.
    zv::Log::Errorf("分数表人数为0：{}", levelName);
    return 0.5f;
  }
  auto pos = std::lower_bound(c.scores.begin(), c.scores.end(), score);
  auto i = static_cast<std::size_t>(pos - c.scores.begin());
  // With scores 10, 20, 30 and counts 4, 6, 10, a score of 25 lands on 30 and has 10 of 20 people
  // below, 0.5. A score of 20 matches its entry and adds half of its 6 people: 7 of 20, 0.35.
  std::int64_t below = c.below[i];
  if (*pos == score) below = (below + c.counts[i] / 2);
  // Negative head counts in a table can put a score below nobody: a share stays in 0..1.
  return static_cast<float>(
      std::clamp(static_cast<double>(below) / static_cast<double>(c.total), 0.0, 1.0));
}

// Multiplied out this is 3x^2 - 2x^3: 0, 0.5 and 1 stay put and 0.75 rises to 0.84375.
float ScoreToRank::GetHeightcore(float result) {
  double x = result;
  return static_cast<float>((1 - (x - 1) * (x - 1)) * x + x * x * (1 - x));
}

// Multiplied out this is 2x - 3x^2 + 2x^3: 0 and 0.5 stay put and 0.25 rises to 0.34375.
float ScoreToRank::GetLowScore(float result) {
  double x = result;
  return static_cast<float>((1 - (x - 1) * (x - 1)) * (1 - x) + x * x * x);
}

float ScoreToRank::ShapePercent(float raw) {
  float p;
  // Both branches give 0.5 at 0.5, so they join without a jump. The upper one averages one and two
  // passes of its curve: 0.75 gives 0.84375 and about 0.934, so about 0.889.
  if (raw > 0.5f) {
    float h = GetHeightcore(raw);
    p = (h + GetHeightcore(h)) * 0.5f;
  } else {
    p = GetLowScore(raw);
  }
  if (static_cast<double>(p) > 0.97) {
    Expand::SetRandomSeed2TrueRandom(100);
    Expand::SetRandomSeed(100);
    return 0.97f + Expand::GetRandom(0.0f, 0.02f, true);
  }
  return p;
}

float ScoreToRank::GetDisplayPercent(std::string_view levelName, int score) {
  return ShapePercent(GetPercent(levelName, score));
}

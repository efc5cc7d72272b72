/*
 * Mends tuning values in place and supplies the text they are parsed from. Each repair returns
 * early on a playable value; otherwise it reports through Error, which counts and logs, and then
 * overwrites the value. ParseLevelTuning runs RepairShared before a level's own hook, so the hook
 * sees a clock and lives already in range.
 */
#include "levels/kit/level_tuning.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

void TuningRepair::Clamp(std::string_view field, int& value, int min, int max) {
  if (value >= min && value <= max) return;
  // With bounds 0 and 99, 120 becomes 99 and -3 becomes 0.
  const int mended = std::clamp(value, min, max);
  Error(field, fmt::format("{}不在{}到{}之间，改为{}", value, min, max, mended));
  value = mended;
}

void TuningRepair::Clamp(std::string_view field, float& value, float min, float max) {
  // A value that is not finite becomes min here.
  Clamp(field, value, min, max, min);
}

void TuningRepair::Clamp(std::string_view field, float& value, float min, float max,
                         float fallback) {
  if (std::isfinite(value) && value >= min && value <= max) return;
  // Infinity also takes the fallback, not the nearest bound, because only finite values are
  // clamped.
  const float mended = std::isfinite(value) ? std::clamp(value, min, max) : fallback;
  Error(field, fmt::format("{}不在{}到{}之间，改为{}", value, min, max, mended));
  value = mended;
}

void TuningRepair::Error(std::string_view field, std::string_view problem) {
  ++errorCount_;
  zv::Log::Errorf("关卡配置{}的{}：{}", file_, field, problem);
}

void TuningRepair::Positive(std::string_view field, float& value, float fallback) {
  if (std::isfinite(value) && value > 0.0f) return;
  Error(field, fmt::format("{}必须大于0，改为{}", value, fallback));
  value = fallback;
}

void TuningRepair::RequireClock(float& timeLimit, float fallback) {
  if (timeLimit > 0.0f) return;
  Error("timeLimit", fmt::format("{}不能让测试结束，改为{}", timeLimit, fallback));
  timeLimit = fallback;
}

void TuningRepair::RequireEnd(int& lifeMax, float timeLimit, int fallback) {
  // Either one above 0 is enough to end the level.
  if (lifeMax > 0 || timeLimit > 0.0f) return;
  Error("lifeMax", fmt::format("没有生命也不限时，测试无法结束，改为{}", fallback));
  lifeMax = fallback;
}

namespace level_tuning_detail {

std::string ReadText(const std::string& path) {
  auto asset = zv::AssetStore::Load<zv::TextAsset>(path);
  if (!asset) {
    zv::Log::Errorf("找不到关卡配置文件{}，使用默认配置", path);
    // An empty object parses like any other text, and its missing members keep the record's
    // defaults.
    return "{}";
  }
  return asset->text;
}

void RepairShared(float& timeLimit, int& lifeMax, float defaultTimeLimit, TuningRepair& repair) {
  repair.Clamp("timeLimit", timeLimit, 0.0f, kMaxTimeLimit, defaultTimeLimit);
  repair.Clamp("lifeMax", lifeMax, 0, kMaxLives);
}

void LogUnreadable(const std::string& path) {
  zv::Log::Errorf("关卡配置文件{}无法读取，使用默认配置", path);
}

}  // namespace level_tuning_detail

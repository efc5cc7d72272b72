#include "levels/color_matrix/color_matrix_config.h"

#include <fmt/format.h>

#include <charconv>

#include "levels/kit/level_tuning.h"

namespace {

constexpr const char* kDefaultColor = "#6A9FD4";

void Repair(ColorMatrixTuning& tuning, TuningRepair& repair) {
  // Without a clock the level, which takes no lives, could never end.
  if (tuning.timeLimit <= 0.0f) {
    repair.Error("timeLimit", fmt::format("{}不能让测试结束，改为{}", tuning.timeLimit,
                                          ColorMatrixTuning{}.timeLimit));
    tuning.timeLimit = ColorMatrixTuning{}.timeLimit;
  }
  if (tuning.config.empty()) {
    repair.Error("config", "没有难度配置，使用默认配置");
    tuning.config.push_back(ColorMatrixConfig{});
  }
  for (std::size_t i = 0; i < tuning.config.size(); ++i) {
    ColorMatrixConfig& step = tuning.config[i];
    const std::string at = fmt::format("config[{}].", i);
    repair.Clamp(at + "count", step.count, 2, kColorMatrixMaxCount);
    repair.Clamp(at + "colorDelta", step.colorDelta, 0.0f, 256.0f, ColorMatrixConfig{}.colorDelta);
  }
  std::vector<std::string> colors;
  for (std::size_t i = 0; i < tuning.defoultColors.size(); ++i) {
    zv::Color color;
    if (ParseHexColor(tuning.defoultColors[i], color))
      colors.push_back(tuning.defoultColors[i]);
    else
      repair.Error(fmt::format("defoultColors[{}]", i), "不是#RRGGBB颜色，已忽略");
  }
  if (colors.empty()) {
    repair.Error("defoultColors", "没有可用的颜色，使用默认颜色");
    colors.emplace_back(kDefaultColor);
  }
  tuning.defoultColors = std::move(colors);
}

}  // namespace

bool ParseHexColor(std::string_view text, zv::Color& color) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned value = 0;
  const char* first = text.data() + 1;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, value, 16);
  if (error != std::errc() || end != last) return false;
  color = zv::Color::FromHex(value);
  return true;
}

std::vector<zv::Color> TuningColors(const ColorMatrixTuning& tuning) {
  std::vector<zv::Color> colors;
  for (const std::string& text : tuning.defoultColors) {
    zv::Color color;
    if (ParseHexColor(text, color)) colors.push_back(color);
  }
  return colors;
}

ColorMatrixTuning ParseColorMatrixTuning(std::string_view text) {
  return ParseLevelTuning<ColorMatrixTuning>(kColorMatrixTuningPath, text, &Repair);
}

ColorMatrixTuning LoadColorMatrixTuning() {
  return LoadLevelTuning<ColorMatrixTuning>(kColorMatrixTuningPath, &Repair);
}

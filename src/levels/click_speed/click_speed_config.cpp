#include "levels/click_speed/click_speed_config.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "levels/kit/level_tuning.h"

namespace {

constexpr const char* kDefaultColor = "#EF8354";

std::optional<zv::Color> HexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned value = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data() + 1, last, value, 16);
  if (error != std::errc() || end != last) return std::nullopt;
  return zv::Color::FromHex(value);
}

void Repair(ClickSpeedTuning& tuning, TuningRepair& repair) {
  // Without a clock the level, which takes no lives, could never end.
  if (tuning.timeLimit <= 0.0f) {
    repair.Error("timeLimit", fmt::format("{}不能让测试结束，改为{}", tuning.timeLimit,
                                          ClickSpeedTuning{}.timeLimit));
    tuning.timeLimit = ClickSpeedTuning{}.timeLimit;
  }
  repair.Clamp("clickCount", tuning.clickCount, 1, 100);
  std::vector<std::string> colors;
  for (std::size_t i = 0; i < tuning.colors.size(); ++i) {
    if (HexColor(tuning.colors[i]))
      colors.push_back(tuning.colors[i]);
    else
      repair.Error(fmt::format("colors[{}]", i), "不是#RRGGBB颜色，已忽略");
  }
  if (colors.empty()) {
    repair.Error("colors", "没有可用的颜色，使用默认颜色");
    colors.emplace_back(kDefaultColor);
  }
  tuning.colors = std::move(colors);
}

}  // namespace

std::vector<zv::Color> ClickSpeedColors(const ClickSpeedTuning& tuning) {
  std::vector<zv::Color> colors;
  for (const std::string& text : tuning.colors)
    if (auto color = HexColor(text)) colors.push_back(*color);
  return colors;
}

ClickSpeedTuning ParseClickSpeedTuning(std::string_view text) {
  return ParseLevelTuning<ClickSpeedTuning>(kClickSpeedTuningPath, text, &Repair);
}

ClickSpeedTuning LoadClickSpeedTuning() {
  return LoadLevelTuning<ClickSpeedTuning>(kClickSpeedTuningPath, &Repair);
}

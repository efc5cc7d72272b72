/*
 * Turns "#RRGGBB" text into colours and mends colour lists from tuning files. RepairColors and
 * ParseColors share ParseHexColor as their test, so every entry kept by a repair also parses
 * later.
 */
#include "levels/kit/tuning_colors.h"

#include <fmt/format.h>

#include <charconv>

std::optional<zv::Color> ParseHexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned value = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data() + 1, last, value, 16);
  // Parsing must reach the end of the text: "#12G456" stops at the G and is refused.
  if (error != std::errc() || end != last) return std::nullopt;
  return zv::Color::FromHex(value);
}

void RepairColors(TuningRepair& repair, std::string_view field, std::vector<std::string>& colors,
                  std::span<const char* const> fallback) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (ParseHexColor(colors[i]))
      kept.push_back(colors[i]);
    else
      repair.Error(fmt::format("{}[{}]", field, i), "不是#RRGGBB颜色，已忽略");
  }
  // Also covers a list that was empty from the start.
  if (kept.empty()) {
    repair.Error(field, "没有可用的颜色，使用默认颜色");
    kept.assign(fallback.begin(), fallback.end());
  }
  colors = std::move(kept);
}

std::vector<zv::Color> ParseColors(const std::vector<std::string>& colors) {
  std::vector<zv::Color> parsed;
  for (const std::string& text : colors)
    if (auto color = ParseHexColor(text)) parsed.push_back(*color);
  return parsed;
}

#include "core/score2_percent.h"

#include <fstream>
#include <iterator>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"

std::vector<Score2Percent> Score2Percent::Parse(std::string_view text) {
  std::vector<Score2Percent> out;
  auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    zv::Log::Error("分数曲线格式错误");
    return out;
  }
  for (const auto& entry : doc) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("curve")) {
      zv::Log::Error("分数曲线缺少name或curve");
      continue;
    }
    auto curve = PercentCurve::FromJson(entry["curve"]);
    if (!curve) {
      zv::Log::Error("分数曲线格式错误: " + entry["name"].get<std::string>());
      continue;
    }
    out.push_back({entry["name"].get<std::string>(), std::move(*curve)});
  }
  return out;
}

std::vector<Score2Percent> Score2Percent::LoadAuthored() {
  std::ifstream in(zv::AssetRoots::ContentDir() + "/percent_curves.json", std::ios::binary);
  if (!in) {
    zv::Log::Error("找不到分数曲线文件percent_curves.json");
    return {};
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text);
}

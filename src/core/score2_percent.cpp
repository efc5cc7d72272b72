/*
 * Loads the authored percentile curves from the content folder and checks them entry by entry.
 * LoadAuthored reads the file and hands its text to Parse, which leaves the keys to
 * PercentCurve::FromJson and limits their values to 0..1. Problems are logged, and callers get
 * whatever could be read, possibly nothing.
 */
#include "core/score2_percent.h"

#include <algorithm>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "platform/storage/checked_file_reader.h"

std::vector<Score2Percent> Score2Percent::Parse(std::string_view text) {
  std::vector<Score2Percent> out;
  auto doc = zv::platform::ParseJson<nlohmann::ordered_json>(text);
  // A document that is not a list yields no curves at all, whereas a bad entry further down costs
  // only itself.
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
    const std::string& name = entry["name"].get_ref<const std::string&>();
    // A percentile is a share of people: values beyond 0..1 are held at the ends.
    std::vector<PercentCurve::Key> keys = curve->keys();
    bool clamped = false;
    for (PercentCurve::Key& key : keys) {
      const float v = std::clamp(key.value, 0.0f, 1.0f);
      // Remembers whether a value really changed, such as 1.2 held at 1, so the curve is rebuilt
      // and the message logged only then.
      clamped = clamped || v != key.value;
      key.value = v;
    }
    if (clamped) {
      zv::Log::Errorf("percent_curves.json: {}的curve取值超出0到1，已限制在范围内", name);
      *curve = PercentCurve(std::move(keys));
    }
    out.push_back({name, std::move(*curve)});
  }
  return out;
}

std::vector<Score2Percent> Score2Percent::LoadAuthored() {
  const std::string path = zv::AssetRoots::ContentDir() + "/percent_curves.json";
  zv::platform::CheckedFileRead read =
      zv::platform::ReadCheckedFile(path, zv::platform::FileKind::Content);
  // A file that cannot be read leaves the list empty rather than stopping the start-up.
  if (!read.ok()) {
    zv::Log::Error("找不到分数曲线文件percent_curves.json: " + read.error);
    return {};
  }
  return Parse(read.text);
}

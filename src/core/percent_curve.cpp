#include "core/percent_curve.h"

#include <algorithm>
#include <cmath>

PercentCurve::PercentCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

PercentCurve PercentCurve::FromPoints(std::vector<std::pair<float, float>> points) {
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t n = points.size();
  std::vector<Key> keys(n);
  std::vector<float> secant(n > 1 ? n - 1 : 0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    float dx = points[i + 1].first - points[i].first;
    secant[i] = dx > 0 ? (points[i + 1].second - points[i].second) / dx : 0.0f;
  }
  for (std::size_t i = 0; i < n; ++i) {
    keys[i].time = points[i].first;
    keys[i].value = points[i].second;
    float m;
    if (n < 2)
      m = 0.0f;
    else if (i == 0)
      m = secant[0];
    else if (i == n - 1)
      m = secant[n - 2];
    else if (secant[i - 1] * secant[i] <= 0)
      m = 0.0f;
    else
      m = 2.0f / (1.0f / secant[i - 1] + 1.0f / secant[i]);  // harmonic mean: monotone
    keys[i].inTangent = keys[i].outTangent = m;
  }
  PercentCurve curve;
  curve.keys_ = std::move(keys);
  return curve;
}

std::optional<PercentCurve> PercentCurve::FromJson(const nlohmann::ordered_json& keys) {
  if (!keys.is_array() || keys.empty()) return std::nullopt;
  bool pairs = keys.front().is_array();
  std::vector<std::pair<float, float>> points;
  std::vector<Key> full;
  for (const auto& k : keys) {
    if (pairs) {
      if (!k.is_array() || k.size() < 2 || !k[0].is_number() || !k[1].is_number())
        return std::nullopt;
      points.emplace_back(k[0].get<float>(), k[1].get<float>());
    } else {
      if (!k.is_object() || !k.contains("time") || !k.contains("value") || !k["time"].is_number() ||
          !k["value"].is_number())
        return std::nullopt;
      Key key;
      key.time = k["time"].get<float>();
      key.value = k["value"].get<float>();
      // Slopes are optional, but one that is there must be a number.
      for (auto [name, slope] :
           {std::pair{"inTangent", &key.inTangent}, std::pair{"outTangent", &key.outTangent}}) {
        auto it = k.find(name);
        if (it == k.end()) continue;
        if (!it->is_number()) return std::nullopt;
        *slope = it->get<float>();
      }
      full.push_back(key);
    }
  }
  if (pairs) return FromPoints(std::move(points));
  return PercentCurve(std::move(full));
}

float PercentCurve::Evaluate(float x) const {
  if (keys_.empty()) return 0.0f;
  if (x <= keys_.front().time) return keys_.front().value;
  if (x >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), x,
                             [](float v, const Key& k) { return v < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  float dx = b.time - a.time;
  if (dx <= 0) return b.value;
  float t = (x - a.time) / dx;
  float t2 = t * t, t3 = t2 * t;
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
  float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * dx * a.outTangent + h01 * b.value + h11 * dx * b.inTangent;
}

/*
 * Turns authored keys into a sorted list and evaluates a cubic Hermite curve through it. FromJson
 * reads one of two key forms and passes plain points to FromPoints, which works out slopes, or
 * full keys to the constructor, which keeps theirs. Evaluate relies on the keys being in time
 * order, which both routes ensure.
 */
#include "core/percent_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A stable sort keeps keys with the same time in their authored order, so a vertical step keeps
// its direction.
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
    // Two points with the same x would divide by zero; their secant counts as flat instead.
    secant[i] = dx > 0 ? (points[i + 1].second - points[i].second) / dx : 0.0f;
  }
  // End keys take the slope of their only neighbouring segment. An inner key gets 0 at a peak,
  // valley or flat stretch, else the harmonic mean: secants 1 and 3 give 2 / (1 + 1/3) = 1.5,
  // nearer the gentler side than the average of 2.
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

namespace {

// A JSON number that a float holds: finite and within the float range.
bool ReadFloat(const nlohmann::ordered_json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

std::optional<PercentCurve> PercentCurve::FromJson(const nlohmann::ordered_json& keys) {
  if (!keys.is_array() || keys.empty()) return std::nullopt;
  // The first entry decides the form for the whole list, and a later entry of the other form makes
  // the whole curve unreadable.
  bool pairs = keys.front().is_array();
  std::vector<std::pair<float, float>> points;
  std::vector<Key> full;
  for (const auto& k : keys) {
    if (pairs) {
      std::pair<float, float> point;
      if (!k.is_array() || k.size() < 2 || !ReadFloat(k[0], point.first) ||
          !ReadFloat(k[1], point.second))
        return std::nullopt;
      points.push_back(point);
    } else {
      Key key;
      if (!k.is_object() || !k.contains("time") || !k.contains("value") ||
          !ReadFloat(k["time"], key.time) || !ReadFloat(k["value"], key.value))
        return std::nullopt;
      // Slopes are optional, but one that is there must be a number.
      for (auto [name, slope] :
           {std::pair{"inTangent", &key.inTangent}, std::pair{"outTangent", &key.outTangent}}) {
        auto it = k.find(name);
        // A missing slope stays at Key's default of 0, which makes the curve flat at that key.
        if (it == k.end()) continue;
        if (!ReadFloat(*it, *slope)) return std::nullopt;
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
  // b is the first key later than x, so an x exactly on an inner key starts the segment at that
  // key with t = 0.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), x,
                             [](float v, const Key& k) { return v < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  float dx = b.time - a.time;
  if (dx <= 0) return b.value;
  float t = (x - a.time) / dx;
  float t2 = t * t, t3 = t2 * t;
  // The slopes are per unit of x, hence the factor dx below. Between (0, 0) and (10, 1) with zero
  // slopes, x = 5 gives t = 0.5, h01 = 0.5 and the result 0.5.
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
  float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * dx * a.outTangent + h01 * b.value + h11 * dx * b.inTangent;
}

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// A piecewise cubic curve through authored keys (x, y) with a slope at each key, the
// kind of curve a designer draws: between two keys it is a cubic Hermite segment, before
// the first key and after the last it holds the end value. Keys authored without slopes
// get slopes that keep the curve monotone wherever the keys are, so a percentile curve
// never dips.
class PercentCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };

  PercentCurve() = default;
  // Keys sorted by time; the slopes are used as given.
  explicit PercentCurve(std::vector<Key> keys);
  // Keys given as (x, y) pairs; the slopes are chosen to keep the curve monotone.
  static PercentCurve FromPoints(std::vector<std::pair<float, float>> points);
  // [[x, y], …] or [{"time", "value", "inTangent", "outTangent"}, …]; none when unreadable.
  static std::optional<PercentCurve> FromJson(const nlohmann::ordered_json& keys);

  float Evaluate(float x) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

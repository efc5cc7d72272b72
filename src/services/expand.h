#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "services/date_time.h"
#include "services/vector3.h"

namespace zv {
class Animator;
class Collider2D;
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace zv

// Small utilities shared by the whole game. The two random streams are two saved states
// of the engine's one global generator: every draw loads the chosen stream's state,
// draws, and stores the state back, so the streams never disturb each other.
class Expand {
 public:
  using JsonData = nlohmann::ordered_json;

  static inline zv::Random::State staticRandomState{};
  static inline zv::Random::State trueRandomState{};
  static inline std::vector<zv::Node*> goList;
  static inline std::string setColorFormat = "<color=#{0}>{1}</color>";

  // ---- random streams (bySeedStatic / isStatic: true = seeded, false = true-random) ----
  static void SetRandomSeed(int seed);
  static void SetRandomSeed2TrueRandom(int seed);
  // Integer in [min, max), max excluded; min when max <= min.
  static int GetRandom(int min, int max, bool bySeedStatic);
  // Real in [min, max], both ends included.
  static float GetRandom(float min, float max, bool bySeedStatic);
  static bool GetProbability(int value, bool bySeedStatic);
  static bool GetProbability(float value, bool bySeedStatic);
  static bool Probability(float weight, bool bySeedStatic);
  // Index chosen by the weights; -1 for an empty array.
  static int GetRandomByWeight(std::span<const int> arr, bool bySeedStatic);
  // A random element; the collection must not be empty.
  template <typename T>
  static const T& GetRandom(std::span<const T> arr, bool isStatic) {
    return arr[static_cast<std::size_t>(GetRandom(0, static_cast<int>(arr.size()), isStatic))];
  }
  template <typename T>
  static const T& GetRandom(const std::vector<T>& list, bool isStatic) {
    return GetRandom(std::span<const T>(list), isStatic);
  }
  // A random element, or none for an empty array.
  template <typename T>
  static std::optional<T> GetRandomArray(std::span<const T> array, bool bySeedStatic) {
    if (array.empty()) return std::nullopt;
    return GetRandom(array, bySeedStatic);
  }
  template <typename T>
  static bool Contains(std::span<const T> arr, const T& obj) {
    for (const T& e : arr)
      if (e == obj) return true;
    return false;
  }

  // ---- time, version and number formatting ----
  static std::string FormatSecondHMS(int second);
  static std::string FormatSecondMS(int second);
  static std::string GetTime(int time, bool haveHour);
  static std::string NumberToStringVersion(int version);
  // major * 1000000 + minor * 1000 + patch; 0 (and an error line) unless the text has three
  // decimal pieces.
  static int StringToNumberVersion(std::string_view version);
  static bool IsNotNullOrEmpty(const std::string* str);
  static bool IsNotNullOrEmpty(std::string_view str) { return !str.empty(); }
  static std::string RelativePath(std::string_view absolutePath, std::string_view relativeTo);

  // ---- timestamps ----
  static std::int64_t ToTimeStamp(DateTime value);
  static DateTime ConvertTimestamp(std::int64_t timestamp);
  static double GetTimeStamp(DateTime time);

  // ---- JSON conversions (a null pointer stands for a missing value) ----
  static int ToInt(const JsonData* jsonData);
  static int ToInt(const JsonData& jsonData) { return ToInt(&jsonData); }
  static std::int64_t TOLong(const JsonData* jsonData);
  static std::int64_t TOLong(const JsonData& jsonData) { return TOLong(&jsonData); }
  static float ToFloat(const JsonData& jsonData);
  static double ToDouble(const JsonData* jsonData);
  static double ToDouble(const JsonData& jsonData) { return ToDouble(&jsonData); }
  static bool IsVector(const JsonData& data);
  static zv::Vec2 ToVector2(const JsonData& data);
  static zv::Vec2 ToVector(const JsonData& data) { return ToVector2(data); }
  static Vector3 ToVector3(const JsonData& data);
  static Vector2Int ToVector2Int(const JsonData& data);
  static JsonData ToJsonData(Vector2Int vector2);
  static JsonData ToJson(zv::Vec2 vector);
  static JsonData ToJson(Vector3 vector);

  // ---- geometry and numbers (degrees unless stated) ----
  static constexpr float kPi = 3.1415927f;
  static zv::Vec2 RotateByAngle(zv::Vec2 ori, float angle);
  static zv::Vec2 RotateByAngle(Vector3 ori, float angle);
  static zv::Vec2 RotateAngle(zv::Vec2 org, float angle);
  static Vector3 VectorRotate(Vector3 ori, float angle, Vector3 axe);
  static float Angle2PiAngle(float angle) { return angle * kPi / 180.0f; }
  static float PiAngle2Angle(float angle) { return angle / kPi * 180.0f; }
  static zv::Vec2 GetProjection(Vector3 org, Vector3 target);
  static zv::Vec2 GetProjection(zv::Vec2 org, zv::Vec2 target);
  static float GetProjectionValue(Vector3 org, Vector3 target);
  static float GetProjectionValue(zv::Vec2 org, zv::Vec2 target);
  static void SetUp(zv::Node& transform, Vector3 up);
  static Vector3 GetRelativePosition(const zv::Node& origin, Vector3 position);
  static bool IsDistanceLess(zv::Vec2 v1, zv::Vec2 v2, float distance);
  static float GetValueInRange(std::span<const float> arr, int index);
  static bool IsSameSymbol(float a, float b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }
  static bool IsSameSymbol(int a, int b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }
  static int Round(float value);
  static bool IsInt(float value);
  static int GetFloor(float fl);
  static int GetCeil(float fl);
  static float GetAbs(float value);
  static int GetAbs(int value);
  static Vector2Int ToInt(zv::Vec2 vector);
  static Vector2Int ToInt(Vector3 vector);
  static zv::Vec2 To2D(Vector3 vector3) { return {vector3.x, vector3.y}; }
  static Vector3 To3D(zv::Vec2 vector2) { return {vector2.x, vector2.y, 0.0f}; }
  static Vector3 To3D(Vector2Int vector2) {
    return {static_cast<float>(vector2.x), static_cast<float>(vector2.y), 0.0f};
  }
  static bool Incloud(int mask, int layer);

  // ---- colour ----
  static std::string SetColor(std::string_view text, zv::Color color);
  static std::string SetColor(std::string_view text, std::string_view colorStr);
  // An HTML colour: '#' with 3, 4, 6 or 8 hex digits, or a colour name.
  static std::optional<zv::Color> ParseHtmlColor(std::string_view colorStr);
  static zv::Color SetColorAlpha(zv::Color color, float a) { return color.WithAlpha(a); }
  static zv::Color AddLight(zv::Color color, float value);

  // ---- scene ----
  // parent first, then every descendant in depth-first pre-order.
  static std::vector<zv::Node*> GetAllChild(zv::Node* parent);
  // The mean centre of the sprite renderers on gameObject and its active descendants;
  // (0, 0) when there are none.
  static zv::Vec2 GetObjectCenter(const zv::Node* gameObject);
  // The world centre of the drawn rectangle, ignoring rotation.
  static zv::Vec2 GetSpriteRenderCenter(const zv::SpriteRenderer& sr);
  // A new collider of exactly the same kind on go, with the kind's shape settings, the
  // offset and the trigger flag copied (an edge copies its radius, not its points);
  // nullptr, with an error line, for a missing collider or another kind.
  static zv::Collider2D* CopyCollider(zv::Node* go, const zv::Collider2D* collider);

  // ---- animation and images ----
  // Seconds of the animator's first clip named exactly clip; 0 when there is none.
  static float GetClipLength(const zv::Animator* animator, std::string_view clip);
  // Plays state name from normalized time min(progress, 1).
  static void SetAnimProgress(zv::Animator* anim, std::string_view name, float progress);
  // A new image of width x height holding tex stretched over it (bilinear, as a drawn
  // quad would sample it); nullptr, with an error line, for no image or a bad size.
  static std::shared_ptr<zv::Sprite> ReSetTextureSize(const zv::Sprite* tex, int width, int height);
};

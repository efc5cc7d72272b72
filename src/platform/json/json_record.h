#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "platform/json/json_parse.h"

namespace zv::platform {

// Member order is kept as written: records come out with their fields in declaration order.
using Json = nlohmann::ordered_json;

namespace detail {

// A JSON number into an arithmetic field without undefined conversions: a value beyond the
// field's range is held at its end (false then, so the caller can report it); a number
// that is not finite is refused. Not a number at all: nullopt, the caller decides.
template <typename J, typename T>
std::optional<bool> ReadJsonNumber(const J& j, T& field) {
  if (!j.is_number() || std::is_same_v<T, bool>) return std::nullopt;
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    if (j.is_number_unsigned()) {
      const auto u = j.template get<std::uint64_t>();
      const bool fits = u <= static_cast<std::uint64_t>(Limits::max());
      field = fits ? static_cast<T>(u) : Limits::max();
      return fits;
    }
    if (j.is_number_integer()) {
      const auto v = j.template get<std::int64_t>();
      const bool fits = v >= static_cast<std::int64_t>(Limits::min()) &&
                        v <= static_cast<std::int64_t>(Limits::max());
      field = fits ? static_cast<T>(v) : (v < 0 ? Limits::min() : Limits::max());
      return fits;
    }
    const double v = j.template get<double>();
    if (!std::isfinite(v)) return false;
    if (v >= static_cast<double>(Limits::max())) {
      field = Limits::max();
      return v == static_cast<double>(Limits::max());
    }
    if (v <= static_cast<double>(Limits::min())) {
      field = Limits::min();
      return v == static_cast<double>(Limits::min());
    }
    field = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    const double v = j.template get<double>();
    if (!std::isfinite(v)) return false;
    const bool fits = std::fabs(v) <= static_cast<double>(Limits::max());
    field = fits ? static_cast<T>(v) : (v < 0 ? Limits::lowest() : Limits::max());
    return fits;
  } else {
    return std::nullopt;
  }
}

template <typename J, typename T>
void ReadJsonField(const J& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;  // missing: the field keeps its default
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    T value = field;
    if (std::optional<bool> fits = ReadJsonNumber(*it, value)) {
      if (!*fits && !std::isfinite(it->template get<double>())) {
        Log::Errorf("JSON member \"{}\" is not a finite number; default kept", name);
        return;
      }
      if (!*fits) Log::Errorf("JSON member \"{}\" is out of range; held at {}", name, value);
      field = value;
      return;
    }
  }
  try {
    it->get_to(field);
  } catch (const nlohmann::json::exception& e) {
    Log::Errorf("JSON member \"{}\" has the wrong type ({}); default kept", name, e.what());
  }
}

}  // namespace detail

// Whole-text helpers for records declared with ZV_JSON_RECORD (and anything else
// nlohmann can convert). Bad text is logged and answered with nullopt.
template <typename T>
std::optional<T> FromJsonText(std::string_view text) {
  Json j = ParseJson<Json>(text);
  if (j.is_discarded()) {
    Log::Error("Text is not valid JSON");
    return std::nullopt;
  }
  try {
    return j.get<T>();
  } catch (const nlohmann::json::exception& e) {
    Log::Errorf("JSON does not fit the record: {}", e.what());
    return std::nullopt;
  }
}

template <typename T>
std::string ToJsonText(const T& value, int indent = -1) {
  return Json(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zv::platform

#define ZV_JSON_PARENS ()
#define ZV_JSON_EXPAND(...) ZV_JSON_EXPAND3(ZV_JSON_EXPAND3(ZV_JSON_EXPAND3(__VA_ARGS__)))
#define ZV_JSON_EXPAND3(...) ZV_JSON_EXPAND2(ZV_JSON_EXPAND2(ZV_JSON_EXPAND2(__VA_ARGS__)))
#define ZV_JSON_EXPAND2(...) ZV_JSON_EXPAND1(ZV_JSON_EXPAND1(ZV_JSON_EXPAND1(__VA_ARGS__)))
#define ZV_JSON_EXPAND1(...) __VA_ARGS__
#define ZV_JSON_FOR_EACH(macro, ...) \
  __VA_OPT__(ZV_JSON_EXPAND(ZV_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ZV_JSON_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(ZV_JSON_FOR_EACH_AGAIN ZV_JSON_PARENS(macro, __VA_ARGS__))
#define ZV_JSON_FOR_EACH_AGAIN() ZV_JSON_FOR_EACH_STEP
#define ZV_JSON_WRITE_FIELD(field) j[#field] = v.field;
#define ZV_JSON_READ_FIELD(field) ::zv::platform::detail::ReadJsonField(j, #field, v.field);

// Maps a record to and from JSON by its field names, written once, in declaration order:
//
//   struct LevelSaveData { std::string levelName; int bestScore = 0; };
//   ZV_JSON_RECORD(LevelSaveData, levelName, bestScore)
//
// Place it in the record's namespace; it works with Json and with plain nlohmann::json. Reading
// ignores members the record does not have, leaves fields whose member is missing (or null, or of
// the wrong type) at their defaults, and so reads what older and newer versions of the game wrote.
#define ZV_JSON_RECORD(Type, ...)                                             \
  template <typename BasicJson>                                               \
  void to_json(BasicJson& j, const Type& v) {                                 \
    j = BasicJson::object();                                                  \
    ZV_JSON_FOR_EACH(ZV_JSON_WRITE_FIELD, __VA_ARGS__)                        \
  }                                                                           \
  template <typename BasicJson>                                               \
  void from_json(const BasicJson& j, Type& v) {                               \
    if (!j.is_object()) {                                                     \
      ::zv::Log::Error("JSON for " #Type " is not an object; defaults kept"); \
      return;                                                                 \
    }                                                                         \
    ZV_JSON_FOR_EACH(ZV_JSON_READ_FIELD, __VA_ARGS__)                         \
  }

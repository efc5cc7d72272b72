/*
 * Reads one JSON text into strings, tables and maps, and turns each mismatch into a DocumentError.
 * The constructor makes sure that the root is an object; callers then walk down from it, passing
 * the path reached so far, which serves the messages and plays no part in the lookup. TextMember,
 * Table and Map send their values through Text, so the rule for what counts as a leaf lives in one
 * place.
 */
#include "online/online_document.h"

#include <fmt/format.h>

#include "platform/json/json_parse.h"

namespace OnlineConfigMng {

DocumentReader::DocumentReader(std::string documentName, std::string_view text)
    : name_(std::move(documentName)) {
  root_ = zv::platform::ParseJson<Json>(text);
  // This test comes first because a discarded value is not an object either, and the next line
  // would report the wrong cause.
  if (root_.is_discarded()) throw DocumentError(fmt::format("{}: 不是有效的JSON", name_));
  if (!root_.is_object()) throw DocumentError(fmt::format("{}: 文档应为JSON对象", name_));
}

void DocumentReader::Fail(const std::string& path, std::string_view what,
                          std::string_view key) const {
  // Object, OptionalObject and TextMember pass no key, so their messages show just the path the
  // caller gave.
  if (key.empty()) throw DocumentError(fmt::format("{}: {} {}", name_, what, path));
  throw DocumentError(fmt::format("{}: {} {}/{}", name_, what, path, key));
}

const DocumentReader::Json& DocumentReader::Object(const Json& parent, std::string_view key,
                                                   const std::string& path) const {
  const Json* found = OptionalObject(parent, key, path);
  if (!found) Fail(path, "缺少成员");
  return *found;
}

const DocumentReader::Json* DocumentReader::OptionalObject(const Json& parent, std::string_view key,
                                                           const std::string& path) const {
  auto it = parent.find(key);
  if (it == parent.end()) return nullptr;
  if (!it->is_object()) Fail(path, "应为JSON对象的成员");
  // Points into the parent's JSON, so it is valid only as long as that value lives unchanged.
  return &*it;
}

std::string DocumentReader::Text(const Json& value, const std::string& path,
                                 std::string_view key) const {
  if (value.is_string()) return value.get<std::string>();
  // Integers are written digit for digit without passing through a double, which would round
  // 9007199254740993.
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  // The number is formatted anew, so 1.50 in the document becomes "1.5". Booleans, null, arrays
  // and objects reach the Fail below.
  if (value.is_number_float()) return fmt::format("{}", value.get<double>());
  Fail(path, "应为文本的成员", key);
}

std::string DocumentReader::TextMember(const Json& parent, std::string_view key,
                                       const std::string& path) const {
  auto it = parent.find(key);
  if (it == parent.end()) Fail(path, "缺少成员");
  return Text(*it, path);
}

OrderedTable DocumentReader::Table(const Json& object, const std::string& path) const {
  OrderedTable table;
  table.reserve(object.size());
  for (auto it = object.begin(); it != object.end(); ++it)
    table.emplace_back(it.key(), Text(it.value(), path, it.key()));
  return table;
}

std::map<std::string, std::string> DocumentReader::Map(const Json& object,
                                                       const std::string& path) const {
  std::map<std::string, std::string> map;
  // The map sorts by key as text, so document order is lost and "1.10" comes before "1.9"; Table
  // keeps the order.
  for (auto it = object.begin(); it != object.end(); ++it)
    map.emplace(it.key(), Text(it.value(), path, it.key()));
  return map;
}

const std::string* Find(const OrderedTable& table, std::string_view key) {
  // The first match wins, and the returned pointer is valid only until the table changes.
  for (const auto& [k, v] : table)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace OnlineConfigMng

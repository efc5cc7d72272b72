#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OnlineConfigMng {

// A table read from a document, in document order.
using OrderedTable = std::vector<std::pair<std::string, std::string>>;

// Why a downloaded document cannot be used: the document's name and the member at fault.
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one downloaded document. Every problem ends the parse with a DocumentError whose
// text names the document and the member, e.g. "游戏公告: 缺少成员 所有公告/n1/多语言信息".
class DocumentReader {
 public:
  using Json = nlohmann::ordered_json;

  // Parses the text; throws DocumentError when it is not a JSON object.
  DocumentReader(std::string documentName, std::string_view text);

  const Json& root() const { return root_; }
  // The object member key of parent (at path, for the message); throws when missing or
  // not an object.
  const Json& Object(const Json& parent, std::string_view key, const std::string& path) const;
  // The object member, or nullptr when there is none (throws when it is not an object).
  const Json* OptionalObject(const Json& parent, std::string_view key,
                             const std::string& path) const;
  // A leaf: a string, or a number taken as its decimal text (key: the member's name
  // under path, for the message).
  std::string Text(const Json& value, const std::string& path, std::string_view key = {}) const;
  std::string TextMember(const Json& parent, std::string_view key, const std::string& path) const;
  // Every member of an object whose values are leaves.
  OrderedTable Table(const Json& object, const std::string& path) const;
  std::map<std::string, std::string> Map(const Json& object, const std::string& path) const;
  // Throws the error for a member.
  [[noreturn]] void Fail(const std::string& path, std::string_view what,
                         std::string_view key = {}) const;

 private:
  std::string name_;
  Json root_;
};

// The value of a table entry, or nullptr.
const std::string* Find(const OrderedTable& table, std::string_view key);

}  // namespace OnlineConfigMng

// Every text key the game's code looks up has a row in the language table, and every call
// passes as many arguments as its text has placeholders.
//
// The sources under src/ are read as text: calls of GetMuti(...) and Tr(...) with a string
// literal name their key directly; a literal followed by "+" starts a key built at run time,
// whose whole family is listed below against the level catalogue. Calls that pass a name
// (an array element, a parameter, a constant) are listed below too, with where their keys
// are written; a new such call fails the test until it is added there.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Comments blanked out (newlines kept, so offsets still give the right line); string and
// character literals, raw strings included, are left as they are.
std::string StripComments(const std::string& s) {
  std::string out = s;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      std::size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      for (; i < end; ++i)
        if (s[i] != '\n') out[i] = ' ';
    } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
               (i == 0 || !IsIdentifierChar(s[i - 1]))) {
      std::size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = fmt::format("){}\"", s.substr(i + 2, open - i - 2));
      std::size_t end = s.find(close, open);
      i = end == std::string::npos ? s.size() : end + close.size();
    } else if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i++];
      while (i < s.size() && s[i] != quote) i += s[i] == '\\' ? 2 : 1;
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

struct Source {
  std::string path;  // below src/, with forward slashes
  std::string text;  // comments blanked
};

const std::vector<Source>& Sources() {
  static const std::vector<Source> sources = [] {
    std::vector<Source> all;
    const fs::path root = fs::path(ZORVANE_TEST_SOURCE_DIR).parent_path() / "src";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      all.push_back({fs::relative(entry.path(), root).generic_string(),
                     StripComments(ReadFile(entry.path()))});
    }
    std::sort(all.begin(), all.end(),
              [](const Source& a, const Source& b) { return a.path < b.path; });
    return all;
  }();
  return sources;
}

const Source* FindSource(const std::string& path) {
  for (const Source& s : Sources())
    if (s.path == path) return &s;
  return nullptr;
}

int LineOf(const std::string& text, std::size_t pos) {
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Index just past the literal starting at s[i] (which is '"').
std::size_t SkipLiteral(const std::string& s, std::size_t i) {
  for (++i; i < s.size() && s[i] != '"'; i += s[i] == '\\' ? 2 : 1) {
  }
  return i + 1;
}

// The arguments of the call whose '(' is at s[open], as written; `end` is set past ')'.
std::vector<std::string> Arguments(const std::string& s, std::size_t open, std::size_t* end) {
  std::vector<std::string> args;
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < s.size();) {
    const char c = s[i];
    if (c == '"') {
      i = SkipLiteral(s, i);
      continue;
    }
    if (c == '\'') {
      for (++i; i < s.size() && s[i] != '\''; i += s[i] == '\\' ? 2 : 1) {
      }
      ++i;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        std::string last = Trim(s.substr(start, i - start));
        if (!last.empty() || !args.empty()) args.push_back(last);
        if (end) *end = i + 1;
        return args;
      }
    }
    if (c == ',' && depth == 1) {
      args.push_back(Trim(s.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  if (end) *end = s.size();
  return args;
}

// The value of the string literal(s) at the start of `raw` (adjacent literals joined);
// `rest` receives what follows them. None when `raw` does not start with a literal.
std::optional<std::string> LeadingLiteral(const std::string& raw, std::string* rest = nullptr) {
  std::string value;
  std::size_t i = 0;
  bool any = false;
  for (;;) {
    while (i < raw.size() && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
    if (raw.compare(i, 3, "u8\"") == 0) i += 2;
    if (i >= raw.size() || raw[i] != '"') break;
    any = true;
    for (++i; i < raw.size() && raw[i] != '"'; ++i) {
      if (raw[i] != '\\') {
        value += raw[i];
        continue;
      }
      const char e = raw[++i];
      value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    ++i;
  }
  if (!any) return std::nullopt;
  if (rest) *rest = Trim(raw.substr(std::min(i, raw.size())));
  return value;
}

// A literal and nothing else.
std::optional<std::string> WholeLiteral(const std::string& raw) {
  std::string rest;
  auto value = LeadingLiteral(raw, &rest);
  if (!value || !rest.empty()) return std::nullopt;
  return value;
}

// Positions of '(' after every call of `name` (a whole identifier, qualified or not).
std::vector<std::size_t> CallsOf(const std::string& text, const std::string& name) {
  std::vector<std::size_t> found;
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if (at > 0 && IsIdentifierChar(text[at - 1])) continue;
    std::size_t open = text.find_first_not_of(" \t\r\n", at + name.size());
    if (open != std::string::npos && text[open] == '(') found.push_back(open);
  }
  return found;
}

// Number of format arguments a call passes after its key: the elements of a braced list;
// none when no second argument; unknown (nullopt) when it is a name.
std::optional<int> ArgumentCount(const std::vector<std::string>& args) {
  if (args.size() < 2) return 0;
  const std::string& list = args[1];
  if (list.empty() || list.front() != '{') return std::nullopt;
  std::size_t end = 0;
  std::vector<std::string> items = Arguments(list, 0, &end);
  return static_cast<int>(items.size());
}

// A key site found in the code.
struct Site {
  std::string where;  // path:line
  std::optional<int> argumentCount;
};

struct Scan {
  std::map<std::string, std::vector<Site>> keys;                 // literal keys
  std::map<std::string, std::vector<Site>> prefixes;             // "prefix" + something
  std::map<std::pair<std::string, std::string>, Site> indirect;  // (path, argument) -> site
  std::vector<std::string> unreadable;
};

bool IsDeclaration(const std::string& argument) {
  static const std::regex declaration(R"(^(const\s|std::|char\b|auto\b).*\w$)");
  return std::regex_search(argument, declaration) && argument.find('(') == std::string::npos;
}

const Scan& ScanSources() {
  static const Scan scan = [] {
    Scan result;
    for (const Source& source : Sources()) {
      for (const char* function : {"GetMuti", "Tr"}) {
        for (std::size_t open : CallsOf(source.text, function)) {
          std::size_t end = 0;
          const std::vector<std::string> args = Arguments(source.text, open, &end);
          const Site site{source.path + ":" + std::to_string(LineOf(source.text, open)),
                          ArgumentCount(args)};
          if (args.empty()) {
            result.unreadable.push_back(site.where + " (no key)");
            continue;
          }
          std::string rest;
          if (auto literal = LeadingLiteral(args[0], &rest)) {
            if (rest.empty())
              result.keys[*literal].push_back(site);
            else if (rest.front() == '+')
              result.prefixes[*literal].push_back(site);
            else
              result.unreadable.push_back(site.where + ": " + args[0]);
            continue;
          }
          if (IsDeclaration(args[0])) continue;
          result.indirect.emplace(std::make_pair(source.path, args[0]), site);
        }
      }
    }
    return result;
  }();
  return scan;
}

// Where the keys of a call that passes a name are written.
using KeySource = std::function<std::vector<std::string>()>;

// The literal at position `index` of every call of `function` in `path`.
KeySource LiteralArgumentsOf(std::string path, std::string function, std::size_t index) {
  return [=] {
    std::vector<std::string> keys;
    const Source* source = FindSource(path);
    EXPECT_TRUE(source) << path;
    if (!source) return keys;
    for (std::size_t open : CallsOf(source->text, function)) {
      std::vector<std::string> args = Arguments(source->text, open, nullptr);
      if (args.size() > index)
        if (auto literal = WholeLiteral(args[index])) keys.push_back(*literal);
    }
    EXPECT_FALSE(keys.empty()) << "no literal keys passed to " << function << " in " << path;
    return keys;
  };
}

// The literals a constant `name` in `path` is initialised with: `name = "..."`, or every
// literal of `name{...}` / `name = {...}`; with `firstOfRow`, only the first literal of each
// inner braced row (an array of records whose first member is the key).
KeySource InitialiserOf(std::string path, std::string name, bool firstOfRow = false) {
  return [=] {
    std::vector<std::string> keys;
    const Source* source = FindSource(path);
    EXPECT_TRUE(source) << path;
    if (!source) return keys;
    const std::string& t = source->text;
    std::smatch m;
    const std::regex decl("[^A-Za-z0-9_]" + name + R"(\s*(=\s*)?([{"]))");
    if (!std::regex_search(t, m, decl)) {
      ADD_FAILURE() << name << " not found in " << path;
      return keys;
    }
    std::size_t at = static_cast<std::size_t>(m.position(2));
    if (t[at] == '"') {
      std::size_t semicolon = t.find(';', at);
      if (auto literal = WholeLiteral(t.substr(at, semicolon - at))) keys.push_back(*literal);
    } else {
      int depth = 0;
      bool rowTaken = false;
      bool rowClosed = true;
      for (std::size_t i = at; i < t.size();) {
        if (t[i] == '"') {
          std::size_t end = SkipLiteral(t, i);
          if (!firstOfRow || !rowTaken) keys.push_back(*LeadingLiteral(t.substr(i, end - i)));
          rowTaken = true;
          rowClosed = false;
          i = end;
          continue;
        }
        // A brace inside a row whose key is taken (a nested list of the row) starts no row.
        if (t[i] == '{') {
          ++depth;
          if (rowClosed) rowTaken = false;
        }
        if (t[i] == '}') {
          rowClosed = true;
          if (--depth == 0) break;
        }
        ++i;
      }
    }
    EXPECT_FALSE(keys.empty()) << name << " in " << path;
    return keys;
  };
}

// The literals every source under `folder` gives a designated member `.member = ...`: one
// text, or every text of a braced list (a level's tutorial rules, say).
KeySource MemberInitialisersUnder(std::string folder, std::string member) {
  return [=] {
    std::vector<std::string> keys;
    const std::regex designated(R"([.])" + member + R"(\s*=\s*([{"]))");
    for (const Source& source : Sources()) {
      if (source.path.rfind(folder, 0) != 0) continue;
      const std::string& t = source.text;
      for (auto it = std::sregex_iterator(t.begin(), t.end(), designated);
           it != std::sregex_iterator(); ++it) {
        std::size_t at = static_cast<std::size_t>(it->position(1));
        if (t[at] == '"') {
          keys.push_back(*LeadingLiteral(t.substr(at, SkipLiteral(t, at) - at)));
          continue;
        }
        for (int depth = 0; at < t.size();) {
          if (t[at] == '"') {
            const std::size_t end = SkipLiteral(t, at);
            keys.push_back(*LeadingLiteral(t.substr(at, end - at)));
            at = end;
            continue;
          }
          if (t[at] == '{') ++depth;
          if (t[at] == '}' && --depth == 0) break;
          ++at;
        }
      }
    }
    EXPECT_FALSE(keys.empty()) << "no ." << member << " under " << folder;
    return keys;
  };
}

// The literals a function defined in `path` returns.
KeySource ReturnsOf(std::string path, std::string function) {
  return [=] {
    std::vector<std::string> keys;
    const Source* source = FindSource(path);
    EXPECT_TRUE(source) << path;
    if (!source) return keys;
    const std::string& t = source->text;
    std::smatch m;
    const std::regex definition(function + R"(\([^()]*\)\s*(const\s*)?(noexcept\s*)?\{)");
    if (!std::regex_search(t, m, definition)) {
      ADD_FAILURE() << "no definition of " << function << " in " << path;
      return keys;
    }
    std::size_t end = 0;
    const std::string body = t.substr(static_cast<std::size_t>(m.position(0) + m.length(0) - 1));
    Arguments(body, 0, &end);
    const std::string inner = body.substr(0, end);
    const std::regex ret(R"(return\s+("(?:[^"\\]|\\.)*"))");
    for (auto it = std::sregex_iterator(inner.begin(), inner.end(), ret);
         it != std::sregex_iterator(); ++it)
      keys.push_back(*WholeLiteral((*it)[1]));
    EXPECT_FALSE(keys.empty()) << "no literal returns of " << function << " in " << path;
    return keys;
  };
}

// A forwarder: its own parameter is the key; its callers are checked where they are.
KeySource Forwarded() {
  return [] { return std::vector<std::string>{}; };
}

// The literals assigned to a member named `member` anywhere in the sources (keys set on a
// component that looks them up itself); none is fine.
KeySource AssignedLiterals(std::string member) {
  return [=] {
    std::vector<std::string> keys;
    const std::regex assignment("(^|[^A-Za-z0-9_])" + member + R"(\s*=\s*("(?:[^"\\]|\\.)*"))");
    for (const Source& source : Sources())
      for (auto it = std::sregex_iterator(source.text.begin(), source.text.end(), assignment);
           it != std::sregex_iterator(); ++it)
        keys.push_back(*WholeLiteral((*it)[2]));
    return keys;
  };
}

struct IndirectUse {
  std::string path;
  std::string argument;
  KeySource keys;
  // The arguments come from wherever the key is set, so the call's own count says nothing.
  bool argumentsSetElsewhere = false;
};

// Calls that pass a parameter, a record's member or a constant of another file. A constant
// array of the calling file itself (`kNames[i]`, `kRows[i].name`) needs no entry.
const std::vector<IndirectUse>& IndirectUses() {
  static const std::vector<IndirectUse> uses = {
      {"ui/ui_widgets.cpp", "key", Forwarded()},
      // The component shows whatever key its owner puts into its Key field.
      {"services/multilang_text.cpp", "Key", Forwarded()},
      {"levels/find_diamond/level_object_find_diamond.cpp", "key",
       LiteralArgumentsOf("levels/find_diamond/level_object_find_diamond.cpp", "ShowTip", 0)},
      {"ui/level_select.cpp", "key", LiteralArgumentsOf("ui/level_select.cpp", "ShowTip", 0)},
      // The attribute keys, first of each row of the one attribute table.
      {"ui/level_select_layout.cpp", "attribute.key",
       InitialiserOf("ui/ability_attributes.h", "kAbilityAttributes", true)},
      {"ui/teach_templates.cpp", "ability.key",
       InitialiserOf("ui/ability_attributes.h", "kAbilityAttributes", true)},
      {"ui/end_panel_layout.cpp", "kAttributes[i].key",
       InitialiserOf("ui/ability_attributes.h", "kAbilityAttributes", true)},
      {"ui/share_card.cpp", "a.key",
       InitialiserOf("ui/ability_attributes.h", "kAbilityAttributes", true)},
      // The report's levelKey holds the same attribute keys.
      {"ui/end_panel.cpp", "key",
       InitialiserOf("ui/ability_attributes.h", "kAbilityAttributes", true)},
      {"ui/common_game_ui_layout.cpp", "caption",
       LiteralArgumentsOf("ui/common_game_ui_layout.cpp", "BuildStat", 3)},
      {"ui/common_game_ui.cpp", "JudgementKey(p)",
       ReturnsOf("ui/common_game_ui.cpp", "JudgementKey")},
      {"ui/level_teach.cpp", "adNotReadyTip", InitialiserOf("ui/level_teach.h", "adNotReadyTip")},
      // The level shells and tutorial cards of the levels, authored in each level's entry.
      {"levels/kit/level_shell.cpp", "look.giveUpKey.c_str()",
       MemberInitialisersUnder("levels/", "giveUpKey")},
      {"ui/teach_card.cpp", "card.phases[i].c_str()", MemberInitialisersUnder("levels/", "phases")},
      {"ui/teach_card.cpp", "card.rules[i].c_str()", MemberInitialisersUnder("levels/", "rules")},
      {"ui/teach_card.cpp", "card.ending.c_str()", MemberInitialisersUnder("levels/", "ending")},
      {"services/multilang_text.cpp", "Key", AssignedLiterals("Key"), true},
  };
  return uses;
}

// Where the keys of the call in `path` passing `argument` come from, if known.
std::optional<KeySource> KeysOf(const std::string& path, const std::string& argument,
                                bool* argumentsSetElsewhere = nullptr) {
  for (const auto& use : IndirectUses())
    if (use.path == path && use.argument == argument) {
      if (argumentsSetElsewhere) *argumentsSetElsewhere = use.argumentsSetElsewhere;
      return use.keys;
    }
  static const std::regex element(R"(^(k[A-Z]\w*)\s*(\[[^\]]*\])?\s*(\.\s*\w+)?$)");
  std::smatch m;
  if (!std::regex_match(argument, m, element)) return std::nullopt;
  const Source* source = FindSource(path);
  const std::regex declared("[^A-Za-z0-9_]" + m[1].str() + R"(\s*(=\s*)?[{"])");
  if (!source || !std::regex_search(source->text, declared)) return std::nullopt;
  return InitialiserOf(path, m[1].str(), m[3].matched);
}

// The catalogue's level names and, in first-seen order, the attributes they test.
struct Catalogue {
  std::vector<std::string> levels;
  std::vector<std::string> attributes;
};

Catalogue ReadCatalogue() {
  Catalogue c;
  Json levels = Json::parse(ReadFile(fs::path(ZORVANE_CONTENT_DIR) / "levels.json"));
  for (const auto& level : levels) {
    c.levels.push_back(level.at("levelName").get<std::string>());
    std::string attribute = level.at("unlockTask").get<std::string>();
    if (std::find(c.attributes.begin(), c.attributes.end(), attribute) == c.attributes.end())
      c.attributes.push_back(attribute);
  }
  return c;
}

// Every key of a family built at run time from a literal prefix.
std::map<std::string, std::vector<std::string>> KeyFamilies() {
  const Catalogue c = ReadCatalogue();
  std::map<std::string, std::vector<std::string>> families;
  for (const auto& level : c.levels) {
    families["LevelName_"].push_back("LevelName_" + level);
    families["levelMessageSort_"].push_back("levelMessageSort_" + level);
  }
  for (int i = 1; i <= 8; ++i)
    families["startGameMsg"].push_back("startGameMsg" + std::to_string(i));
  for (const auto& attribute : c.attributes)
    for (int grade = 1; grade <= 4; ++grade)
      for (const char* prefix : {"desc_", "desc2_"})
        families[prefix].push_back(prefix + attribute + std::to_string(grade));
  return families;
}

std::map<std::string, std::string> LanguageTable() {
  std::map<std::string, std::string> cn;
  Json table = Json::parse(ReadFile(fs::path(ZORVANE_CONTENT_DIR) / "language.json"));
  for (const auto& row : table)
    if (row.contains("cn")) cn[row.at("key").get<std::string>()] = row.at("cn").get<std::string>();
  return cn;
}

// Highest placeholder index + 1 of a text.
int PlaceholderCount(const std::string& text) {
  static const std::regex placeholder(R"(\{(\d+)\})");
  int count = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    count = std::max(count, std::stoi((*it)[1]) + 1);
  return count;
}

// Every key the code can look up, with the sites that use it.
std::map<std::string, std::vector<Site>> AllKeys() {
  const Scan& scan = ScanSources();
  std::map<std::string, std::vector<Site>> keys = scan.keys;
  const auto families = KeyFamilies();
  for (const auto& [prefix, sites] : scan.prefixes) {
    auto family = families.find(prefix);
    if (family == families.end()) continue;
    for (const auto& key : family->second)
      keys[key].insert(keys[key].end(), sites.begin(), sites.end());
  }
  for (const auto& [at, site] : scan.indirect) {
    bool argumentsSetElsewhere = false;
    if (auto source = KeysOf(at.first, at.second, &argumentsSetElsewhere)) {
      Site use = site;
      if (argumentsSetElsewhere) use.argumentCount.reset();
      for (const auto& key : (*source)()) keys[key].push_back(use);
    }
  }
  // The final report's keys are looked up by a screen of their own.
  for (const char* prefix : {"desc_", "desc2_"})
    for (const auto& key : families.at(prefix)) keys[key];
  keys["endpanelTitle"];
  return keys;
}

TEST(LanguageCoverage, TheScanFindsTheKnownKinds) {
  const Scan& scan = ScanSources();
  EXPECT_GT(scan.keys.size(), 20u);
  // Keys the screens are known to look up, one of each kind of call.
  for (const char* key : {"分数:x", "开始测试", "确定"}) EXPECT_TRUE(scan.keys.count(key)) << key;
  for (const char* prefix : {"LevelName_", "levelMessageSort_", "startGameMsg"})
    EXPECT_TRUE(scan.prefixes.count(prefix)) << prefix;
  EXPECT_TRUE(scan.unreadable.empty()) << ::testing::PrintToString(scan.unreadable);
}

TEST(LanguageCoverage, KeysBuiltAtRunTimeBelongToAKnownFamily) {
  const auto families = KeyFamilies();
  for (const auto& [prefix, sites] : ScanSources().prefixes)
    EXPECT_TRUE(families.count(prefix))
        << "\"" << prefix << "\" + ... at " << sites.front().where
        << " builds keys this test does not know; list their family in KeyFamilies()";
}

TEST(LanguageCoverage, CallsThatPassANameAreListed) {
  const Scan& scan = ScanSources();
  for (const auto& [at, site] : scan.indirect)
    EXPECT_TRUE(KeysOf(at.first, at.second))
        << site.where << " looks up the text of \"" << at.second
        << "\"; list where its keys come from in IndirectUses()";
  for (const auto& use : IndirectUses())
    EXPECT_TRUE(scan.indirect.count({use.path, use.argument}))
        << "no call passes \"" << use.argument << "\" in " << use.path << " any more";
}

TEST(LanguageCoverage, EveryKeyTheCodeLooksUpHasARow) {
  const auto table = LanguageTable();
  std::ostringstream missing;
  int count = 0;
  for (const auto& [key, sites] : AllKeys()) {
    auto row = table.find(key);
    if (row != table.end() && !row->second.empty()) continue;
    ++count;
    missing << "\n  " << Json(key).dump() << "  ("
            << (sites.empty() ? "final report" : sites.front().where) << ")";
  }
  EXPECT_EQ(count, 0) << "keys without a \"cn\" text in content/language.json:" << missing.str();
}

TEST(LanguageCoverage, EveryCallPassesTheArgumentsItsTextExpects) {
  const auto table = LanguageTable();
  for (const auto& [key, sites] : AllKeys()) {
    auto row = table.find(key);
    if (row == table.end()) continue;
    const int wanted = PlaceholderCount(row->second);
    for (const Site& site : sites)
      if (site.argumentCount) {
        EXPECT_EQ(*site.argumentCount, wanted)
            << site.where << " looks up " << Json(key).dump() << " = " << Json(row->second).dump();
      }
  }
}

}  // namespace

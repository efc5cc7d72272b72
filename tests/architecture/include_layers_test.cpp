/*
 * Checks the order of the source layers by reading the sources as text, line by line with regular
 * expressions. SourceTree loads everything below src/, and two scanners look for includes and for
 * forward declarations that reach into a higher layer; an empty list means that the order holds.
 * The scanners take the files as values, so the planted tests can hand them invented ones and show
 * that they report the right lines and leave the others alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layers from the bottom up: a file may include its own layer and those below it.
constexpr std::array<std::string_view, 10> kLayers{
    "engine", "platform", "online", "services", "save", "sdk", "core", "ui", "levels", "app"};

// The position in kLayers is the rank, from 0 for engine to 9 for app, so the order of that list
// is the rule itself. A folder that is not listed has no rank.
std::optional<std::size_t> LayerOf(std::string_view folder) {
  auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  if (it == kLayers.end()) return std::nullopt;
  return static_cast<std::size_t>(it - kLayers.begin());
}

struct SourceFile {
  std::string path;  // below src/, with forward slashes
  std::string text;
};

// One include that points up the layer order, as "file:line includes \"header\"".
std::vector<std::string> UpwardIncludes(const std::vector<SourceFile>& files) {
  // Captures the first folder of a quoted include: "engine/core/log.h" gives engine. Headers in
  // angle brackets and quoted names without a folder do not match.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  std::vector<std::string> found;
  for (const SourceFile& file : files) {
    // For a file directly in src/ there is no slash, and substr then returns the whole name. That
    // is no layer either, so the file is reported.
    const auto own = LayerOf(file.path.substr(0, file.path.find('/')));
    if (!own) {
      found.push_back(file.path + " is in no layer");
      continue;
    }
    std::istringstream lines(file.text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const auto target = LayerOf(m[1].str());
      // Strictly above: the own layer is allowed, and a folder outside the list is passed over.
      // The report quotes the line from its first quotation mark to the end, trailing comment
      // included.
      if (target && *target > *own)
        found.push_back(file.path + ":" + std::to_string(number) + " includes " +
                        line.substr(line.find('"')));
    }
  }
  return found;
}

// One forward declaration of a class that only a higher layer defines, as "file:line declares
// X, defined in higher/header.h". Such a declaration is an upward include in disguise: the
// lower layer names a type it may not know. A name defined in the declaring layer or
// below (another namespace's class of the same name, say) is not reported.
std::vector<std::string> UpwardDeclarations(const std::vector<SourceFile>& files) {
  // The line must begin with class or struct and have the semicolon right after the name, which
  // leaves out friend declarations, enum classes and definitions.
  static const std::regex declaration(R"(^\s*(?:class|struct)\s+([A-Za-z_]\w*)\s*;)");
  // The name may also end the line, so that a class whose base list starts on the next line still
  // counts as defined.
  static const std::regex definition(
      R"(^\s*(?:class|struct)\s+([A-Za-z_]\w*)(?:\s+final)?\s*(?:[:{]|$))");
  // Per class name: the lowest layer whose headers define it, and that header.
  std::map<std::string, std::pair<std::size_t, std::string>> lowest;
  // A full pass of its own, since the defining header may come later in the list than the file
  // that declares the class, as ui/ does after core/.
  for (const SourceFile& file : files) {
    const auto layer = LayerOf(file.path.substr(0, file.path.find('/')));
    // Classes defined in a .cpp do not count, as no other layer could mean them.
    if (!layer || !file.path.ends_with(".h")) continue;
    std::istringstream lines(file.text);
    std::string line;
    while (std::getline(lines, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, definition)) continue;
      auto [it, added] = lowest.try_emplace(m[1].str(), *layer, file.path);
      // The lowest layer wins whatever the order of the files: a Panel seen first in ui (7) and
      // then in online (2) ends as online, and in the other order it stays there.
      if (!added && *layer < it->second.first) it->second = {*layer, file.path};
    }
  }
  std::vector<std::string> found;
  for (const SourceFile& file : files) {
    const auto own = LayerOf(file.path.substr(0, file.path.find('/')));
    // Skipped without a word here; UpwardIncludes is the scanner that reports files outside the
    // layers.
    if (!own) continue;
    std::istringstream lines(file.text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, declaration)) continue;
      auto defined = lowest.find(m[1].str());
      // A name that no header defines is let through. Otherwise a class of ui (7) declared in core
      // (6) is reported, while one of online (2) is not.
      if (defined != lowest.end() && defined->second.first > *own)
        found.push_back(file.path + ":" + std::to_string(number) + " declares " + m[1].str() +
                        ", defined in " + defined->second.second);
    }
  }
  return found;
}

std::vector<SourceFile> SourceTree() {
  std::vector<SourceFile> files;
  const fs::path root = fs::path(ZORVANE_TEST_SOURCE_DIR).parent_path() / "src";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // generic_string writes forward slashes on every platform, and the scanners cut the layer off
    // at the first one.
    files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
  }
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run, as
  // well as the header named when two in one layer define the same class.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

TEST(IncludeLayers, NoSourceIncludesALayerAboveItsOwn) {
  const std::vector<SourceFile> files = SourceTree();
  // An empty or wrong folder would give no findings and pass, so the number of files is checked
  // first.
  ASSERT_GT(files.size(), 100u) << "the source tree was not found";
  std::string report;
  // All findings are gathered into one message, so a single run shows everything that has to be
  // moved.
  for (const std::string& line : UpwardIncludes(files)) report += "\n  " + line;
  EXPECT_TRUE(report.empty()) << "includes that point up the layer order "
                                 "engine < platform < online < services < save < sdk < core < ui "
                                 "< levels < app:"
                              << report;
}

TEST(IncludeLayers, NoSourceDeclaresAClassOfALayerAboveItsOwn) {
  const std::vector<SourceFile> files = SourceTree();
  ASSERT_GT(files.size(), 100u) << "the source tree was not found";
  std::string report;
  for (const std::string& line : UpwardDeclarations(files)) report += "\n  " + line;
  EXPECT_TRUE(report.empty()) << "forward declarations of classes from a higher layer:" << report;
}

// Only three declarations count. Panel is also defined in online, below core; Unknown is defined
// nowhere; the friend and enum lines are no plain declarations; and ui/level_select.h names
// classes of its own layer or of engine.
TEST(IncludeLayers, ThePlantedDeclarationsAreToldApart) {
  const std::vector<SourceFile> files = {
      {"ui/end_panel.h", "class EndPanel : public zv::Component {\n};\n"},
      {"ui/title_panel.h", "struct TitlePanel final {\n"},
      {"ui/radar_map.h", "class RadarMap\n    : public zv::Graphic {\n"},
      {"online/panel.h", "class Panel {};\n"},
      {"ui/panel.h", "class Panel {};\n"},
      {"engine/ui/text.h", "namespace zv {\nclass Text {\n"},
      {"core/game_manager.h",
       "class EndPanel;\n  struct TitlePanel;  // screen\nclass RadarMap;\nclass Panel;\n"
       "friend class EndPanel;\nenum class EndPanel;\nclass Unknown;\n"},
      {"ui/level_select.h", "class EndPanel;\nnamespace zv {\nclass Text;\n}\n"},
  };
  EXPECT_EQ(UpwardDeclarations(files),
            (std::vector<std::string>{
                "core/game_manager.h:1 declares EndPanel, defined in ui/end_panel.h",
                "core/game_manager.h:2 declares TitlePanel, defined in ui/title_panel.h",
                "core/game_manager.h:3 declares RadarMap, defined in ui/radar_map.h"}));
}

// Covers an include of the own layer, one in angle brackets, downward ones, spaces around the #,
// and a file whose folder is no layer. In levels/x/level.cpp the first folder alone decides.
TEST(IncludeLayers, ThePlantedCasesAreToldApart) {
  const std::vector<SourceFile> files = {
      {"core/level_object.cpp",
       "#include \"core/level_object.h\"\n#include <vector>\n#include \"ui/common_game_ui.h\"\n"},
      {"services/audio_manager.h", "  #  include \"core/game_state.h\"  // state\n"},
      {"levels/x/level.cpp", "#include \"ui/ui_widgets.h\"\n#include \"engine/core/log.h\"\n"},
      {"app/main.cpp", "#include \"levels/register_levels.h\"\n"},
      {"tools/gen.cpp", "#include \"engine/core/log.h\"\n"},
  };
  EXPECT_EQ(UpwardIncludes(files),
            (std::vector<std::string>{"core/level_object.cpp:3 includes \"ui/common_game_ui.h\"",
                                      "services/audio_manager.h:1 includes \"core/game_state.h\"  "
                                      "// state",
                                      "tools/gen.cpp is in no layer"}));
}

}  // namespace

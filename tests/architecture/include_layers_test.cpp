/*
 * Keeps the source folders in layers: it reads the `.cpp` and `.h` files under `src`, takes the
 * first folder of each quoted include and reports those that lie higher than the including file.
 * `SourceTree` loads paths and texts, and `UpwardIncludes` turns them into report lines without
 * touching the disk. That split lets one test check the real tree and the other feed in made-up
 * files, to show that the check can fail at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layers from the bottom up: a file may include its own layer and those below it.
constexpr std::array<std::string_view, 10> kLayers{
    "engine", "platform", "online", "services", "save", "sdk", "core", "ui", "levels", "app"};

// The position in `kLayers` serves as the height, so a larger number means a higher layer: `core`
// is 6 and `ui` is 7. A folder that is not in the list has no height.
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
  // Matches quoted includes with at least one slash and captures the text before the first one.
  // Angle brackets and bare file names do not match, and neither does an include behind `//`,
  // since only blanks may come before the `#`.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  std::vector<std::string> found;
  for (const SourceFile& file : files) {
    // A file directly under `src` has no slash; `find` then gives `npos`, the whole name is taken
    // as the folder, and the file is reported as being in no layer.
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
      // Includes from a folder outside the list are passed over, while a source file in such a
      // folder is reported above.
      if (target && *target > *own)
        found.push_back(file.path + ":" + std::to_string(number) + " includes " +
                        line.substr(line.find('"')));
    }
  }
  return found;
}

std::vector<SourceFile> SourceTree() {
  std::vector<SourceFile> files;
  // `src` is expected beside the tests folder.
  const fs::path root = fs::path(ZORVANE_TEST_SOURCE_DIR).parent_path() / "src";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
  }
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

TEST(IncludeLayers, NoSourceIncludesALayerAboveItsOwn) {
  const std::vector<SourceFile> files = SourceTree();
  // With few or no files the report would be empty and the test would pass without having checked
  // anything.
  ASSERT_GT(files.size(), 100u) << "the source tree was not found";
  std::string report;
  for (const std::string& line : UpwardIncludes(files)) report += "\n  " + line;
  EXPECT_TRUE(report.empty()) << "includes that point up the layer order "
                                 "engine < platform < online < services < save < sdk < core < ui "
                                 "< levels < app:"
                              << report;
}

// Two includes point up, `core` (6) to `ui` (7) and `services` (3) to `core` (6). Those from
// `levels` to `ui` and from `app` to `levels` point down and stay out. The report copies the line
// from its first quote on, so a trailing comment comes along. For `tools` the file itself is
// reported and its includes are not looked at.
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

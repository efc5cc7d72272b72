// The game's random streams, started as a player starts the game: without --seed every
// start deals other puzzles and logs the seed it drew; --seed with that number deals the
// same ones again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The seed a run logged, from its output or from any log it wrote into its data folder.
std::optional<std::string> LoggedSeed(const fs::path& output, const fs::path& data) {
  static const std::regex line(R"((?:^|\] )seed (\d+)\r?$)", std::regex::multiline);
  std::vector<fs::path> files{output};
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(data, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  for (const fs::path& f : files) {
    const std::string text = ReadAll(f);
    std::smatch m;
    if (std::regex_search(text, m, line)) return m[1].str();
  }
  return std::nullopt;
}

struct Dealt {
  std::optional<std::string> seed;
  std::string puzzle;  // the first puzzle's picture
};

class Seeding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // From the title into 差异感知 as a player goes, and a picture of its first puzzle.
    const std::string group = "Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/感知";
    std::ofstream(dir_.path() / "first-puzzle.zscript")
        << "wait-until-active Canvas/UIRoot/TitlePanel/NewGame 10\n"
        << "tap Canvas/UIRoot/TitlePanel/NewGame\n"
        << "wait-until-active Canvas/UIRoot/TextDialogue/Skip 5\n"
        << "wait 0.4\n"
        << "tap Canvas/UIRoot/TextDialogue/Skip\n"
        << "wait-until-active " << group << "/Header 5\n"
        << "tap " << group << "/Header\n"
        << "wait-until-shown 差异感知 5\n"
        << "wait 0.4\n"
        << "tap " << group << "/Drawer/Levels/差异感知\n"
        << "wait-until-active Canvas/UIRoot/LevelTeach/Card/Play 5\n"
        << "wait 0.4\n"
        << "tap Canvas/UIRoot/LevelTeach/Card/Play\n"
        << "wait-until-active Canvas/UIRoot/uiSpeace/FindDifferent/LeftFrame/Left/Cell0 10\n"
        << "frames 2\n"
        << "shot puzzle.png\n"
        << "quit\n";
  }

  // One fresh start (its own empty data folder), with extra options.
  Dealt Begin(const std::string& name, const std::string& options) {
    const fs::path run = dir_.path() / name;
    fs::create_directories(run / "data");
    const std::string cmd = "cd \"" + run.string() + "\" && \"" + ZORVANE_BINARY +
                            "\" --headless --mute --online-root off --data-dir data " + options +
                            " --script ../first-puzzle.zscript >output.txt 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << ": " << ReadAll(run / "output.txt");
    return {LoggedSeed(run / "output.txt", run / "data"), ReadAll(run / "puzzle.png")};
  }

  zv::test::ScratchFolder dir_{"seed"};
};

TEST_F(Seeding, UnseededStartsDifferAndTheLoggedSeedPlaysOneAgain) {
  const Dealt first = Begin("first", "");
  const Dealt second = Begin("second", "");
  ASSERT_TRUE(first.seed && second.seed) << "an unseeded start logs no \"seed N\" line";
  ASSERT_FALSE(first.puzzle.empty());
  EXPECT_NE(*first.seed, *second.seed);
  EXPECT_NE(first.puzzle, second.puzzle) << "two unseeded starts dealt the same first puzzle";

  const Dealt replay = Begin("replay", "--seed " + *first.seed);
  EXPECT_EQ(replay.seed, first.seed);
  EXPECT_EQ(replay.puzzle, first.puzzle) << "--seed " << *first.seed << " dealt another puzzle";
}

}  // namespace

/*
 * Feeds script text to Script::Parse and compares the commands, or the error, with what the line
 * should give; no scene is needed. Good scripts are checked field by field, bad ones through
 * tables that name a part of the message. Two tables run through the ScriptParseErrors fixture, so
 * they need different instance names. Patterns are tried both as an expect-match line and directly
 * through MatchesPattern, since the limits have to hold on both ways in.
 */
#include <gtest/gtest.h>

#include "app/script.h"

namespace zv::app {
namespace {

using Op = ScriptCommand::Op;

// The source has 17 lines; the comment line and the blank one give no command, which leaves 15.
TEST(ScriptParse, EveryCommandWithItsArguments) {
  Script s = Script::Parse(
      "# a comment line\n"
      "\n"
      "wait 0.5\n"
      "frames 3   # trailing comment\n"
      "tap Canvas/Buttons/OK\n"
      "tap-text 开始 游戏\n"
      "tap-at 540 960.5\n"
      "hold Canvas/Pad 1.25\n"
      "drag Canvas/Scroll 0 -300 0.5\n"
      "axis Touchpad0 1 -1 2\n"
      "key back\n"
      "shot out/a.png\n"
      "dump \"my dump.json\"\n"
      "expect-text Canvas/Title \"Hello  # world\"\n"
      "expect-active Canvas/Title\n"
      "expect-shown 超越50%人类\n"
      "quit\n");
  ASSERT_TRUE(s.ok()) << s.error;
  // An ASSERT, because the lines below index up to c[14] and would read past the end of a shorter
  // list.
  ASSERT_EQ(s.commands.size(), 15u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].frames, 3);
  EXPECT_EQ(c[2].path, "Canvas/Buttons/OK");
  // Unquoted words after tap-text are joined with a space into one text.
  EXPECT_EQ(c[3].text, "开始 游戏");
  EXPECT_FLOAT_EQ(c[4].x, 540);
  EXPECT_FLOAT_EQ(c[4].y, 960.5f);
  EXPECT_EQ(c[5].path, "Canvas/Pad");
  EXPECT_DOUBLE_EQ(c[5].seconds, 1.25);
  EXPECT_FLOAT_EQ(c[6].y, -300);
  // An axis has no field of its own: its name travels in path, its two values in x and y.
  EXPECT_EQ(c[7].path, "Touchpad0");
  EXPECT_FLOAT_EQ(c[7].x, 1);
  // The script's name "back" stands for the Escape key.
  EXPECT_EQ(c[8].key, zv::Key::Escape);
  EXPECT_EQ(c[9].path, "out/a.png");
  EXPECT_EQ(c[10].path, "my dump.json");
  // Inside quotes a # starts no comment and the double space is kept.
  EXPECT_EQ(c[11].text, "Hello  # world");
  EXPECT_EQ(c[13].text, "超越50%人类");
  EXPECT_EQ(c[14].op, Op::Quit);
}

// A script that must be refused and a fragment of its error. The fragment may stand anywhere in
// the message, so wording around it can change without breaking the row.
struct BadLine {
  const char* source;
  const char* errorPart;
};

// Empty on purpose: it gives both tables of bad lines the same test body.
class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, ReportTheLineAndTheProblem) {
  Script s = Script::Parse(GetParam().source);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error.find(GetParam().errorPart), std::string::npos) << s.error;
}

// Rows with a line number show that the count starts at 1 and that a good first line does not hide
// a bad second one. Too many arguments get the same message as too few, as with "monkey" and
// "monkey 5 1 2".
INSTANTIATE_TEST_SUITE_P(Table, ScriptParseErrors,
                         ::testing::Values(BadLine{"jump 3", "line 1: unknown command \"jump\""},
                                           BadLine{"wait\n", "wait: wants one argument"},
                                           BadLine{"frames 1\nwait -1", "line 2: wait: SECONDS"},
                                           BadLine{"wait abc", "SECONDS is not a number"},
                                           BadLine{"frames 2.5", "N is not a whole number"},
                                           BadLine{"tap-at 1", "wants two arguments"},
                                           BadLine{"drag a 1 2", "wants four arguments"},
                                           BadLine{"axis Touchpad0 x 0 1", "must be numbers"},
                                           BadLine{"key hyperspace", "unknown key \"hyperspace\""},
                                           BadLine{"quit now", "takes no arguments"},
                                           BadLine{"expect-text only-a-path",
                                                   "wants a path and a text"},
                                           BadLine{"tap \"unclosed", "not closed"},
                                           BadLine{"monkey", "wants a number of events"},
                                           BadLine{"monkey -5", "N is not a whole number"},
                                           BadLine{"monkey 5 seed", "SEED is not a whole number"},
                                           BadLine{"monkey 5 1 2", "wants a number of events"}));

// The number of events is kept in frames. A seed left out becomes 1, a fixed value and not a
// random one.
TEST(ScriptParse, MonkeyTakesItsEventsAndAnOptionalSeed) {
  Script s = Script::Parse("monkey 20000 7\nmonkey 3\n");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.commands[0].op, Op::Monkey);
  EXPECT_EQ(s.commands[0].frames, 20000);
  EXPECT_EQ(s.commands[0].seed, 7u);
  EXPECT_EQ(s.commands[1].seed, 1u);
}

// Waits and watches take a trailing number of seconds only where it is optional and bare.
struct Trailing {
  const char* source;
  Op op;
  // Empty where the command takes a text and no path; text is empty in the opposite case.
  const char* path;
  const char* text;
  // What must come out when the line gives no time: kDefaultTimeout for the waits, 0 for
  // expect-not-shown and for expect-match.
  double seconds;
};

class ScriptParseTrailingSeconds : public ::testing::TestWithParam<Trailing> {};

// All four fields are compared, the empty ones too, so a word that slips into the wrong field is
// noticed.
TEST_P(ScriptParseTrailingSeconds, SplitTextAndSeconds) {
  const Trailing& p = GetParam();
  Script s = Script::Parse(p.source);
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].op, p.op);
  EXPECT_EQ(s.commands[0].path, p.path);
  EXPECT_EQ(s.commands[0].text, p.text);
  EXPECT_DOUBLE_EQ(s.commands[0].seconds, p.seconds);
}

// The last bare number is split off only when something stands before it: "点出 所有钻石 4" gives the
// text and 4 seconds. expect-match takes no time, so in its row the trailing 1 stays part of the
// pattern.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseTrailingSeconds,
    ::testing::Values(
        Trailing{"wait-until-active Canvas/UIRoot/LevelSelect", Op::WaitUntilActive,
                 "Canvas/UIRoot/LevelSelect", "", ScriptCommand::kDefaultTimeout},
        Trailing{"wait-until-active Canvas/A 2.5", Op::WaitUntilActive, "Canvas/A", "", 2.5},
        Trailing{"wait-until-shown 感谢您的支持", Op::WaitUntilShown, "", "感谢您的支持",
                 ScriptCommand::kDefaultTimeout},
        Trailing{"wait-until-shown 点出 所有钻石 4", Op::WaitUntilShown, "", "点出 所有钻石", 4},
        // A lone number is the text (the countdown's "3"); a quoted one stays text.
        Trailing{"wait-until-shown 3", Op::WaitUntilShown, "", "3", ScriptCommand::kDefaultTimeout},
        Trailing{"wait-until-shown \"分数 5\" 2", Op::WaitUntilShown, "", "分数 5", 2},
        Trailing{"wait-until-shown 分数 \"5\"", Op::WaitUntilShown, "", "分数 5",
                 ScriptCommand::kDefaultTimeout},
        Trailing{"expect-not-shown 广告 · 模拟横幅", Op::ExpectNotShown, "", "广告 · 模拟横幅", 0},
        Trailing{"expect-not-shown 广告 1.5", Op::ExpectNotShown, "", "广告", 1.5},
        Trailing{"expect-match Canvas/Score 分数:\\d+ 1", Op::ExpectMatch, "Canvas/Score",
                 "分数:\\d+ 1", 0}));

// The upper limit is 3600 seconds, so 3601 is the nearest whole number refused. After a text, "-1"
// is reported as a bad time and is not taken as one more word of the text.
INSTANTIATE_TEST_SUITE_P(
    WaitsAndWatches, ScriptParseErrors,
    ::testing::Values(BadLine{"wait-until-active", "wants a path and an optional timeout"},
                      BadLine{"wait-until-active a 1 2", "wants a path and an optional timeout"},
                      BadLine{"wait-until-active a soon", "TIMEOUT is not a number"},
                      BadLine{"wait-until-shown", "wants a text"},
                      BadLine{"wait-until-shown 感谢 -1", "TIMEOUT is not a number"},
                      BadLine{"expect-not-shown 广告 -2", "SECONDS is not a number"},
                      // Finite but endless: every time is bounded.
                      BadLine{"wait 1e308", "SECONDS is not a number from 0 to 3600"},
                      BadLine{"wait 99999999999999999999", "SECONDS is not a number from 0"},
                      BadLine{"wait inf", "SECONDS is not a number"},
                      BadLine{"expect-not-shown 广告 1e308", "SECONDS is not a number from 0"},
                      BadLine{"wait-until-shown 广告 3601", "TIMEOUT is not a number from 0"},
                      BadLine{"hold a 1e9", "SECONDS is not a number from 0"},
                      BadLine{"wait-mark 5000", "SECONDS is not a number from 0"},
                      BadLine{"mark now", "takes no arguments"},
                      BadLine{"expect-match Canvas/Score", "wants a path and a pattern"},
                      BadLine{"expect-match Canvas/Score 分数:(\\d+", "does not compile"}));

// A pattern has to cover the text from end to end: "分数:\d+" takes "分数:12" but not "分数:12 分", where
// two characters are left over.
TEST(ScriptParse, PatternsMatchTheWholeText) {
  EXPECT_TRUE(MatchesPattern("分数:\\d+", "分数:12"));
  EXPECT_TRUE(MatchesPattern(" 超越\\d{1,3}%", " 超越0%"));
  EXPECT_FALSE(MatchesPattern("分数:\\d+", "分数:12 分"));
  EXPECT_FALSE(MatchesPattern("分数:\\d+", "分数:"));
  // Characters, not bytes.
  EXPECT_TRUE(MatchesPattern("分数[:：]\\d+", "分数：7"));
  EXPECT_TRUE(MatchesPattern("超越.%人类", "超越9%人类"));
  // Three characters need three dots, though each takes three bytes in UTF-8; matched by bytes,
  // this would want nine.
  EXPECT_TRUE(MatchesPattern("...", "动态视"));
  EXPECT_FALSE(MatchesPattern("..", "动态视"));
}

// Each pattern is refused in two places: Parse reports which limit was passed, and MatchesPattern
// simply answers false.
TEST(ScriptParse, PatternsBeyondTheLimitsAreRefusedBeforeTheyCompile) {
  struct Case {
    // Shown in the trace of a failure in place of the pattern, which can be 40,001 characters
    // long.
    const char* name;
    std::string pattern;
    const char* errorPart;
  };
  // Each row has to reach its own limit first. 400 groups make 801 characters, short enough to get
  // past the length limit and be stopped by the depth, while 20,000 groups already fail on length.
  // The last two stay within the single-repeat limit but multiply: 1000 times 1000 is a million
  // parts, and 20 times 20 times 20 is 8000, both above 4000.
  const Case cases[] = {
      {"20,000 nested groups", std::string(20000, '(') + "a" + std::string(20000, ')'),
       "longer than 1000 characters"},
      {"400 nested groups", std::string(400, '(') + "a" + std::string(400, ')'),
       "nest deeper than 32"},
      {"33 nested groups", std::string(33, '(') + "a" + std::string(33, ')'),
       "nest deeper than 32"},
      {"too long", std::string(1001, 'a'), "longer than 1000 characters"},
      {"huge repeat", "a{100000}", "repeats more than 1000 times"},
      {"huge repeat range", "a{1,99999999999999999999}", "repeats more than 1000 times"},
      // Found by fuzzing: std::regex overflowed reading the number of a back-reference.
      {"long back-reference", "(a)\\" + std::string(98, '3'), "back-reference of more than three"},
      {"repeats of repeats", "(a{1000}){1000}", "spells out to more than 4000 parts"},
      {"nested repeats", "((a{20}){20}){20}", "spells out to more than 4000 parts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script s = Script::Parse("expect-match Canvas/Score " + c.pattern);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find(c.errorPart), std::string::npos) << s.error;
    // A refused pattern must neither match nor throw, even for a caller that did not go through
    // Parse.
    EXPECT_FALSE(MatchesPattern(c.pattern, "a"));
  }
  // Nested quantifiers are matched in polynomial time: this ends at once instead of trying
  // every way to split the text.
  EXPECT_FALSE(MatchesPattern("(a*)*b", std::string(64, 'a')));
  EXPECT_FALSE(MatchesPattern("((a+)+)+b", std::string(64, 'a')));
  // Brackets inside a class or escaped do not nest; limits that are met still compile.
  for (std::string ok : {std::string(32, '(') + "a" + std::string(32, ')'),
                         std::string("[(((((((((((((((((((((((((((((((((((]"),
                         std::string(1000, 'a'), std::string("a{1000}")}) {
    // These sit on the limits themselves: 32 groups, 1000 characters, 1000 repeats. Together with
    // the refused 33 groups and 1001 characters they pin down that the limit itself is still
    // allowed.
    EXPECT_TRUE(Script::Parse("expect-match Canvas/Score " + ok).ok()) << ok;
  }
}

// Load reports an unreadable file through the same ok() and error as a parse error, so callers
// have one check for both.
TEST(ScriptParse, MissingFileIsAnError) {
  Script s = Script::Load("no-such-dir/no-such-script.zscript");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace zv::app

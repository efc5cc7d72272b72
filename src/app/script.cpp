/*
 * Turns the text of an automation script into a list of checked commands, and matches texts
 * against the patterns such commands carry. Script::Load reads the file, Script::Parse cuts it
 * into lines and Tokenize cuts a line into tokens. The first token picks a row of kOps, whose
 * parser checks the arguments and fills a ScriptCommand. Helpers answer with an error text or a
 * false result, and the first error ends the parse with its line number in front. Patterns are
 * compiled once while the script is read, so a bad one is reported before any command runs.
 */
#include "app/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>

#include "engine/ui/utf8.h"
#include "platform/storage/checked_file_reader.h"

namespace zv::app {

namespace {

using Op = ScriptCommand::Op;

// The value has its quotes and escapes removed, while begin and end are byte offsets into the line
// with the quotes included. A quoted "a b" starting at offset 4 has a value of 3 bytes, begin 4
// and end 9.
struct Token {
  std::string value;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool quoted = false;
};

// Splits a line into tokens; stops at a '#' outside quotes.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    t.begin = i;
    // A quote opens a quoted token only at the token's start, and the closing quote ends it at
    // once: "a"b gives the two tokens a and b.
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // Only an escaped quote or backslash loses its backslash. Any other backslash stays, so a
        // quoted "\d+" reaches the pattern parser as \d+.
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        t.value.push_back(q);
      }
      if (!closed) {
        error = "a quoted argument is not closed";
        return false;
      }
    } else {
      // A '#' ends a bare token too: tap Row#2 yields the path Row. A name with a '#' or a space
      // in it has to be quoted.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#')
        t.value.push_back(line[i++]);
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  return true;
}

// Patterns work on characters, not bytes: wchar_t holds a whole code point here.
std::wstring Wide(std::string_view text) {
  std::u32string decoded = zv::utf8::Decode(text);
  return std::wstring(decoded.begin(), decoded.end());
}

// Throws std::regex_error for a pattern the grammar refuses, so callers wrap it in a try and run
// the limits below first.
std::wregex Compile(const std::string& pattern) {
#if defined(__GLIBCXX__)
  // The breadth-first matcher takes polynomial time: no pattern can hang the run on
  // backtracking (back-references are then refused).
  return std::wregex(Wide(pattern), std::regex::ECMAScript | std::regex_constants::__polynomial);
#else
  return std::wregex(Wide(pattern), std::regex::ECMAScript);
#endif
}

// std::regex compiles and matches by recursion, copies a group once per repeat and reads
// numbers without overflow checks: a long pattern, deep groups, repeats of repeats or a long
// back-reference would exhaust the stack or the memory, or overflow, before any error.
constexpr std::size_t kMaxPatternLength = 1000;
constexpr int kMaxPatternNesting = 32;
constexpr unsigned long kMaxPatternRepeat = 1000;
constexpr unsigned long kMaxPatternSize = 4000;  // the pattern with its repeats spelt out

// Estimates the pattern's size with its counted repeats spelt out, without compiling it. For
// (ab){3} the group closes with size 3, the repeat raises the total to 3 + 3 * 2 = 9, and the
// characters 3 and } are then counted as atoms of their own, giving 11.
std::string PatternLimitError(const std::u32string& pattern) {
  if (pattern.size() > kMaxPatternLength)
    return fmt::format("it is longer than {} characters", kMaxPatternLength);
  // Per open group: its size so far and the size of its last atom, which a repeat copies.
  struct Group {
    unsigned long size = 0;
    unsigned long last = 0;
  };
  // The first entry stands for the whole pattern and is never popped, so back() is valid
  // throughout.
  std::vector<Group> groups(1);
  auto atom = [&](unsigned long size) {
    groups.back().size += size;
    groups.back().last = size;
  };
  auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char32_t c = pattern[i];
    if (c == U'\\') {
      std::size_t digits = 0;
      while (i + 1 + digits < pattern.size() && digit(pattern[i + 1 + digits])) ++digits;
      // Up to three digits are one atom, so \12 counts once; the cap keeps the number far from
      // overflowing when the library reads it.
      if (digits > 3) return "it has a back-reference of more than three digits";
      i += digits > 0 ? digits : 1;
      atom(1);
    } else if (c == U'[') {
      // A class is one atom; ']' right after '[' or '[^' belongs to it.
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == U'^') ++j;
      if (j < pattern.size() && pattern[j] == U']') ++j;
      while (j < pattern.size() && pattern[j] != U']') j += pattern[j] == U'\\' ? 2 : 1;
      // For a class that is not closed, j is at or past the end: the scan stops here and the
      // compile reports the error.
      i = j;
      atom(1);
    } else if (c == U'(') {
      // The whole-pattern entry is counted in size(), so 32 groups may be open at once and the
      // 33rd is refused.
      if (groups.size() > static_cast<std::size_t>(kMaxPatternNesting))
        return fmt::format("its groups nest deeper than {}", kMaxPatternNesting);
      groups.emplace_back();
    } else if (c == U')') {
      // A ')' with no open group is passed over here and left for the compile to judge.
      if (groups.size() > 1) {
        // The extra one stands for the group itself, so that even an empty group has a size a
        // repeat can multiply.
        const unsigned long size = groups.back().size + 1;
        groups.pop_back();
        atom(size);
      }
    } else if (c == U'{') {
      unsigned long count = 0, low = 0;
      std::size_t j = i + 1;
      // Stops as soon as the count passes the limit, so a long run of digits cannot overflow it.
      for (; j < pattern.size() && count <= kMaxPatternRepeat; ++j) {
        if (digit(pattern[j])) {
          count = count * 10 + (pattern[j] - U'0');
        } else if (pattern[j] == U',') {
          low = count;
          count = 0;
        } else {
          break;
        }
      }
      // The larger bound counts: {2,5} gives 5, and the open {3,} leaves a count of 0 and so gives
      // 3.
      count = std::max(count, low);
      if (count > kMaxPatternRepeat)
        return fmt::format("it repeats more than {} times", kMaxPatternRepeat);
      Group& g = groups.back();
      // One copy of the last atom is already in the size, hence count - 1 more.
      if (count > 1) g.size += g.last * (count - 1);
      g.last *= std::max<unsigned long>(count, 1);
    } else {
      atom(1);
    }
    // Checked after every step, which keeps sizes at 4000 or less before the next repeat
    // multiplies by at most 1000; the product fits an unsigned long.
    if (groups.back().size > kMaxPatternSize)
      return fmt::format("it spells out to more than {} parts", kMaxPatternSize);
  }
  return {};
}

// An error text when the pattern is not a valid regular expression, else "".
std::string CheckPattern(const std::string& pattern) {
  // The limits come first because compiling is itself the step that a huge pattern would exhaust.
  if (std::string e = PatternLimitError(zv::utf8::Decode(pattern)); !e.empty()) return e;
  try {
    Compile(pattern);
  } catch (const std::regex_error& e) {
    return e.what();
  }
  return {};
}

// The whole string must be the number, so "1.5x" and "" fail; from_chars also reads "inf" and
// "nan", which isfinite turns away.
bool ParseFloat(const std::string& s, float& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A script's times are bounded, so that no number (1e308 is finite) makes a run endless.
bool InSecondsRange(double seconds) {
  return std::isfinite(seconds) && seconds >= 0.0 && seconds <= ScriptCommand::kMaxSeconds;
}

const std::string kBadSeconds =
    fmt::format("SECONDS is not a number from 0 to {:g}", ScriptCommand::kMaxSeconds);
const std::string kBadTimeout =
    fmt::format("TIMEOUT is not a number from 0 to {:g}", ScriptCommand::kMaxSeconds);

bool ParseSeconds(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && InSecondsRange(out);
}

// Refuses a fraction such as "2.5", since the dot is left over, and a number too large for an int.
bool ParseCount(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// The text argument of tokens [from, to): one token as it is, or that part of the line as
// written.
std::string RestText(std::string_view line, const std::vector<Token>& t, std::size_t from,
                     std::size_t to) {
  // Callers pass at least one token. A single token gives its value, with quotes and escapes
  // already resolved.
  if (from + 1 == to) return t[from].value;
  bool anyQuoted = false;
  for (std::size_t i = from; i < to; ++i) anyQuoted = anyQuoted || t[i].quoted;
  // With no quotes involved the slice of the line is kept, so several spaces between two words
  // survive.
  if (!anyQuoted) return std::string(line.substr(t[from].begin, t[to - 1].end - t[from].begin));
  std::string joined;
  // Once any token is quoted, the values are joined by single spaces, whatever spacing the line
  // had.
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) joined += ' ';
    joined += t[i].value;
  }
  return joined;
}

std::string RestText(std::string_view line, const std::vector<Token>& t, std::size_t from) {
  return RestText(line, t, from, t.size());
}

// A text followed by optional seconds: the last bare token is the seconds when there are
// two tokens or more and it reads as a number. Returns false for a bad number of seconds.
bool TextThenSeconds(std::string_view line, const std::vector<Token>& t, std::size_t from,
                     std::string& text, double& seconds) {
  std::size_t to = t.size();
  const Token& last = t.back();
  // Quoting keeps a number in the text: Level 3 reads as the text Level and 3 seconds, while
  // "Level 3" in quotes is all text. At least one token always remains for the text.
  if (to - from >= 2 && !last.quoted) {
    double value = 0.0;
    auto [end, ec] =
        std::from_chars(last.value.data(), last.value.data() + last.value.size(), value);
    if (ec == std::errc() && end == last.value.data() + last.value.size()) {
      // A number out of range, such as -1, is an error rather than a part of the text.
      if (!InSecondsRange(value)) return false;
      seconds = value;
      --to;
    }
  }
  text = RestText(line, t, from, to);
  return true;
}

// What a command's argument parser reads: the line, its tokens (the command's name first)
// and how to word an error with the command's usage.
struct OpInfo;
// Holds references and a view only, so it must not outlive the parse of its line; parsers copy
// what they keep into the command.
struct Args {
  const OpInfo& info;
  std::string_view line;
  const std::vector<Token>& t;
  // The number of arguments after the command's name.
  std::size_t n() const { return t.size() - 1; }
  std::string Bad(std::string_view what) const;
};

// Fills cmd from the tokens after the command name; returns an error text or "".
using ArgParser = std::string (*)(const Args&, ScriptCommand&);

std::string NoArguments(const Args& a, ScriptCommand&) {
  return a.n() == 0 ? std::string() : a.Bad("takes no arguments");
}

std::string OneSeconds(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 1) return a.Bad("wants one argument");
  if (!ParseSeconds(a.t[1].value, cmd.seconds)) return a.Bad(kBadSeconds);
  return {};
}

std::string FrameCount(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 1) return a.Bad("wants one argument");
  if (!ParseCount(a.t[1].value, cmd.frames)) return a.Bad("N is not a whole number >= 0");
  return {};
}

std::string MonkeyArguments(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 1 || a.n() > 2) return a.Bad("wants a number of events and an optional seed");
  if (!ParseCount(a.t[1].value, cmd.frames)) return a.Bad("N is not a whole number >= 0");
  // The seed is read as a non-negative int, so the cast below never changes its value; without
  // one, every run uses seed 1.
  int seed = 1;
  if (a.n() == 2 && !ParseCount(a.t[2].value, seed))
    return a.Bad("SEED is not a whole number >= 0");
  cmd.seed = static_cast<std::uint32_t>(seed);
  return {};
}

std::string OnePath(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 1) return a.Bad("wants one argument");
  cmd.path = a.t[1].value;
  return {};
}

// File commands share the path field with the node commands, but an empty name is refused here, at
// parse time.
std::string OneFile(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 1) return a.Bad("wants one argument");
  if (a.t[1].value.empty()) return a.Bad("FILE is empty");
  cmd.path = a.t[1].value;
  return {};
}

// All arguments belong to the text, so a number at the end stays in it: expect-shown Level 3 looks
// for "Level 3".
std::string TextOnly(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 1) return a.Bad("wants a text");
  cmd.text = RestText(a.line, a.t, 1);
  return {};
}

// A text and an optional watch, which defaults to none.
std::string TextThenWatch(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 1) return a.Bad("wants a text");
  cmd.seconds = 0.0;
  if (!TextThenSeconds(a.line, a.t, 1, cmd.text, cmd.seconds)) return a.Bad(kBadSeconds);
  return {};
}

std::string TextThenTimeout(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 1) return a.Bad("wants a text");
  // The default goes in first, because TextThenSeconds writes the seconds only when the line ends
  // in a number.
  cmd.seconds = ScriptCommand::kDefaultTimeout;
  if (!TextThenSeconds(a.line, a.t, 1, cmd.text, cmd.seconds)) return a.Bad(kBadTimeout);
  return {};
}

std::string PathThenTimeout(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 1 || a.n() > 2) return a.Bad("wants a path and an optional timeout");
  cmd.path = a.t[1].value;
  cmd.seconds = ScriptCommand::kDefaultTimeout;
  if (a.n() == 2 && !ParseSeconds(a.t[2].value, cmd.seconds)) return a.Bad(kBadTimeout);
  return {};
}

std::string PathThenPattern(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 2) return a.Bad("wants a path and a pattern");
  cmd.path = a.t[1].value;
  cmd.text = RestText(a.line, a.t, 2);
  // Compiled here only to find errors; the command keeps the pattern as text, and MatchesPattern
  // compiles it again.
  if (std::string e = CheckPattern(cmd.text); !e.empty())
    return a.Bad(fmt::format("the pattern does not compile: {}", e));
  return {};
}

std::string PathThenText(const Args& a, ScriptCommand& cmd) {
  if (a.n() < 2) return a.Bad("wants a path and a text");
  cmd.path = a.t[1].value;
  cmd.text = RestText(a.line, a.t, 2);
  return {};
}

std::string Point(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 2) return a.Bad("wants two arguments");
  if (!ParseFloat(a.t[1].value, cmd.x) || !ParseFloat(a.t[2].value, cmd.y))
    return a.Bad("X and Y must be numbers");
  return {};
}

std::string PathThenSeconds(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 2) return a.Bad("wants two arguments");
  cmd.path = a.t[1].value;
  if (!ParseSeconds(a.t[2].value, cmd.seconds)) return a.Bad(kBadSeconds);
  return {};
}

// Serves both drag and axis: for axis the path field holds the axis name, and x and y are its
// values instead of offsets.
std::string PathOffsetSeconds(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 4) return a.Bad("wants four arguments");
  cmd.path = a.t[1].value;
  if (!ParseFloat(a.t[2].value, cmd.x) || !ParseFloat(a.t[3].value, cmd.y))
    return a.Bad("the offsets must be numbers");
  if (!ParseSeconds(a.t[4].value, cmd.seconds)) return a.Bad(kBadSeconds);
  return {};
}

std::string KeyArgument(const Args& a, ScriptCommand& cmd) {
  if (a.n() != 1) return a.Bad("wants one argument");
  std::string_view name = a.t[1].value;
  constexpr std::string_view kShift = "shift+";
  // The prefix is matched in lower case only and removed before the lookup; the error below still
  // quotes the argument as it was typed.
  if (name.starts_with(kShift)) {
    cmd.withShift = true;
    name.remove_prefix(kShift.size());
  }
  auto key = KeyFromName(name);
  if (!key) return a.Bad(fmt::format("unknown key \"{}\"", a.t[1].value));
  cmd.key = *key;
  return {};
}

struct OpInfo {
  Op op;
  std::string_view name;
  std::string_view usage;
  ArgParser parse;
};

// The one table behind parsing, error texts and OpName. A new command needs a row here, or Parse
// calls it unknown and OpName answers "?". Names and ops must stay unique, as both lookups expect
// a single match.
constexpr OpInfo kOps[] = {
    {Op::Wait, "wait", "wait SECONDS", OneSeconds},
    {Op::Mark, "mark", "mark", NoArguments},
    {Op::WaitMark, "wait-mark", "wait-mark SECONDS", OneSeconds},
    {Op::Frames, "frames", "frames N", FrameCount},
    {Op::Tap, "tap", "tap PATH", OnePath},
    {Op::TapText, "tap-text", "tap-text TEXT", TextOnly},
    {Op::TapAt, "tap-at", "tap-at X Y", Point},
    {Op::Hold, "hold", "hold PATH SECONDS", PathThenSeconds},
    {Op::Drag, "drag", "drag PATH DX DY SECONDS", PathOffsetSeconds},
    {Op::Axis, "axis", "axis NAME X Y SECONDS", PathOffsetSeconds},
    {Op::Key, "key", "key NAME", KeyArgument},
    {Op::Shot, "shot", "shot FILE.png", OneFile},
    {Op::Dump, "dump", "dump FILE.json", OneFile},
    {Op::Clipboard, "clipboard", "clipboard FILE.txt", OneFile},
    {Op::ExpectText, "expect-text", "expect-text PATH TEXT", PathThenText},
    {Op::ExpectActive, "expect-active", "expect-active PATH", OnePath},
    {Op::ExpectShown, "expect-shown", "expect-shown TEXT", TextOnly},
    {Op::ExpectNotShown, "expect-not-shown", "expect-not-shown TEXT [SECONDS]", TextThenWatch},
    {Op::ExpectMatch, "expect-match", "expect-match PATH PATTERN", PathThenPattern},
    {Op::WaitUntilActive, "wait-until-active", "wait-until-active PATH [TIMEOUT]", PathThenTimeout},
    {Op::WaitUntilShown, "wait-until-shown", "wait-until-shown TEXT [TIMEOUT]", TextThenTimeout},
    {Op::Monkey, "monkey", "monkey N [SEED]", MonkeyArguments},
    {Op::Quit, "quit", "quit", NoArguments},
};

// Defined down here because it needs the complete OpInfo, which in turn holds a parser that takes
// Args.
std::string Args::Bad(std::string_view what) const {
  return fmt::format("{}: {} (usage: {})", info.name, what, info.usage);
}

}  // namespace

// The pattern has to cover the whole text: Score does not match "Score 12", but Score.* does. It
// is checked again because a caller may pass one that never went through Parse; a bad pattern
// answers false.
bool MatchesPattern(const std::string& pattern, const std::string& text) {
  if (!CheckPattern(pattern).empty()) return false;
  try {
    return std::regex_match(Wide(text), Compile(pattern));
  } catch (const std::regex_error&) {
    return false;
  }
}

std::string_view OpName(ScriptCommand::Op op) {
  for (const OpInfo& info : kOps)
    if (info.op == op) return info.name;
  return "?";
}

// On an error the commands read so far stay in the result, so callers must look at the error
// before using them. An empty source gives no commands and no error.
Script Script::Parse(std::string_view source) {
  Script script;
  int lineNo = 0;
  std::size_t pos = 0;
  // The bound includes size() so that the empty line after a final newline is visited too. For
  // "quit" and a newline, pos goes 0, 5, 6, and 6 ends the loop.
  while (pos <= source.size()) {
    std::size_t nl = source.find('\n', pos);
    std::string_view line =
        source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
    ++lineNo;
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first command's
    // name. It happens before Tokenize, so token offsets fit the shortened line.
    if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) {
      script.error = fmt::format("line {}: {}", lineNo, error);
      return script;
    }
    if (tokens.empty()) continue;
    const OpInfo* info = nullptr;
    for (const OpInfo& candidate : kOps)
      if (candidate.name == tokens[0].value) info = &candidate;
    // A command name in quotes is refused even when it is spelt correctly.
    if (!info || tokens[0].quoted) {
      script.error = fmt::format("line {}: unknown command \"{}\"", lineNo, tokens[0].value);
      return script;
    }
    ScriptCommand cmd;
    cmd.op = info->op;
    cmd.line = lineNo;
    if (std::string e = info->parse(Args{*info, line, tokens}, cmd); !e.empty()) {
      script.error = fmt::format("line {}: {}", lineNo, e);
      return script;
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

// A file that cannot be read gives a Script with only its error set, so callers handle it just
// like a syntax error.
Script Script::Load(const std::string& file) {
  platform::CheckedFileRead read = platform::ReadCheckedFile(file, platform::FileKind::Script);
  if (!read.ok()) {
    Script s;
    s.error = fmt::format("cannot read script \"{}\": {}", file, read.error);
    return s;
  }
  return Parse(read.text);
}

}  // namespace zv::app

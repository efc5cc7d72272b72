/*
 * Turns command-line arguments into a LaunchOptions and holds the process-wide copy.
 * ParseLaunchOptions looks each argument up in two tables, one of flags that set a bool field and
 * one of options whose reader function checks and stores the value, and stops at the first error.
 * Parsing leaves the stored copy alone: that changes through SetCurrent, or when RunSeed fills in
 * a missing seed.
 */
#include "platform/launch_options.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/random.h"
#include "platform/launch_usage_text.h"
#include "platform/net/url.h"

namespace zv::platform {

namespace {

// Built on first use, so it holds the defaults until SetCurrent replaces them.
LaunchOptions& Stored() {
  static LaunchOptions options;
  return options;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must use up the whole text: "12x" parses as 12 but stops early and is refused, as
  // is a value too big for T.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseWindowSize(std::string_view text, int& w, int& h) {
  auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  // "720x1280" splits into 720 and 1280. The numbers are written before their range is checked, so
  // w and h may be changed even when this returns false.
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
  // Comparing against AdsModeName keeps the spellings in one place; a new mode must be added to
  // this list as well.
  for (AdsMode m : {AdsMode::Ready, AdsMode::Slow, AdsMode::None, AdsMode::Fail})
    if (AdsModeName(m) == text) return m;
  return std::nullopt;
}

// An http(s) URL with a host: "http://127.0.0.1:8080/docs".
bool IsWebRoot(std::string_view text) {
  const std::string scheme = UrlScheme(text);
  return (scheme == "http" || scheme == "https") && text.size() > scheme.size() + 3 &&
         text.substr(scheme.size(), 3) == "://";
}

// The options that are on when named and take no value.
struct FlagOption {
  std::string_view name;
  bool LaunchOptions::*field;
};

constexpr FlagOption kFlagOptions[] = {
    {"--headless", &LaunchOptions::headless},     {"--mute", &LaunchOptions::mute},
    {"--stats", &LaunchOptions::stats},           {"--verbose", &LaunchOptions::verbose},
    {"--fullscreen", &LaunchOptions::fullscreen},
};

std::string ReadDataDir(const std::string& v, LaunchOptions& o) {
  if (v.empty()) return "--data-dir needs a folder";
  o.dataDir = v;
  return {};
}

std::string ReadSeed(const std::string& v, LaunchOptions& o) {
  std::uint32_t seed = 0;
  if (!ParseNumber(v, seed))
    return fmt::format("--seed wants a whole number from 0 to 4294967295, not \"{}\"", v);
  o.seed = seed;
  return {};
}

std::string ReadScript(const std::string& v, LaunchOptions& o) {
  if (v.empty()) return "--script needs a file";
  o.scriptPath = v;
  return {};
}

std::string ReadWindow(const std::string& v, LaunchOptions& o) {
  if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
    return fmt::format("--window wants WIDTHxHEIGHT in pixels, not \"{}\"", v);
  return {};
}

std::string ReadAds(const std::string& v, LaunchOptions& o) {
  auto mode = ParseAdsMode(v);
  if (!mode) return fmt::format("--ads wants ready, slow, none or fail, not \"{}\"", v);
  o.adsMode = *mode;
  // Records that the mode was named explicitly, which the value of adsMode alone cannot show.
  o.adsGiven = true;
  return {};
}

std::string ReadChannel(const std::string& v, LaunchOptions& o) {
  o.channel = v;
  return {};
}

std::string ReadScene(const std::string& v, LaunchOptions& o) {
  o.sceneName = v;
  return {};
}

std::string ReadOnlineRoot(const std::string& v, LaunchOptions& o) {
  if (v != "off" && v != "bundled" && !IsWebRoot(v))
    return fmt::format("--online-root wants off, bundled or an http(s) URL, not \"{}\"", v);
  o.onlineRoot = v;
  return {};
}

// The options that take a value ("--name value" or "--name=value"), each with how it reads
// it: an error text naming what is wrong, or "".
struct ValueOption {
  std::string_view name;
  std::string (*read)(const std::string& value, LaunchOptions& o);
};

constexpr ValueOption kValueOptions[] = {
    {"--data-dir", ReadDataDir}, {"--seed", ReadSeed},
    {"--script", ReadScript},    {"--window", ReadWindow},
    {"--ads", ReadAds},          {"--channel", ReadChannel},
    {"--scene", ReadScene},      {"--online-root", ReadOnlineRoot},
};

// The array size N is deduced from the table; the result points into that table, or is nullptr for
// an unknown name.
template <typename Option, std::size_t N>
const Option* Find(const Option (&options)[N], std::string_view name) {
  for (const Option& option : options)
    if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

std::string_view AdsModeName(AdsMode mode) {
  switch (mode) {
    case AdsMode::Ready:
      return "ready";
    case AdsMode::Slow:
      return "slow";
    case AdsMode::None:
      return "none";
    case AdsMode::Fail:
      return "fail";
  }
  // Reached only by a value outside the cases above.
  return "ready";
}

const LaunchOptions& LaunchOptions::Current() {
  return Stored();
}

void LaunchOptions::SetCurrent(LaunchOptions options) {
  Stored() = std::move(options);
}

// Without a given seed, the first call draws one from the clock and stores it, so later calls
// return the same number until SetCurrent replaces the options.
std::uint32_t LaunchOptions::RunSeed() {
  std::optional<std::uint32_t>& seed = Stored().seed;
  if (!seed) seed = Random::ClockSeed();
  return *seed;
}

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParseResult r;
  LaunchOptions& o = r.options;
  o.onlineRoot = "bundled";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options that take a value accept both "--name value" and "--name=value".
    std::string name = a;
    std::optional<std::string> inlineValue;
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
    }
    // Parsing goes on after a help request, so a later bad argument still sets the error.
    if (name == "--help" || name == "-h") {
      r.showHelp = true;
    } else if (const FlagOption* flag = Find(kFlagOptions, name)) {
      if (inlineValue) {
        r.error = fmt::format("{} takes no value", name);
        return r;
      }
      o.*(flag->field) = true;
    } else if (const ValueOption* option = Find(kValueOptions, name)) {
      // "--channel=" counts as having a value, the empty one; it is up to the reader to refuse it.
      if (!inlineValue && i + 1 >= args.size()) {
        r.error = fmt::format("{} needs a value", name);
        return r;
      }
      // The next argument is consumed whatever it looks like: "--channel --mute" sets the channel
      // to "--mute" and leaves mute untouched.
      const std::string& v = inlineValue ? *inlineValue : args[++i];
      // On an error the options read so far stay in the result, so check error before using them.
      if (std::string e = option->read(v, o); !e.empty()) {
        r.error = std::move(e);
        return r;
      }
    } else {
      r.error = fmt::format("unknown argument \"{}\"", a);
      return r;
    }
  }
  return r;
}

std::string LaunchUsage(std::string_view program) {
  return fmt::format("Usage: {} [options]\n\n{}", program, kLaunchUsageText);
}

}  // namespace zv::platform

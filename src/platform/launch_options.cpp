#include "platform/launch_options.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/random.h"
#include "platform/launch_usage_text.h"
#include "platform/net/url.h"

namespace zv::platform {

namespace {

LaunchOptions& Stored() {
  static LaunchOptions options;
  return options;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseWindowSize(std::string_view text, int& w, int& h) {
  auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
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
  return "ready";
}

const LaunchOptions& LaunchOptions::Current() {
  return Stored();
}

void LaunchOptions::SetCurrent(LaunchOptions options) {
  Stored() = std::move(options);
}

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
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        r.error = fmt::format("{} needs a value", name);
        return false;
      }
      out = args[++i];
      return true;
    };
    auto flag = [&](bool& out) {
      if (inlineValue) {
        r.error = fmt::format("{} takes no value", name);
        return false;
      }
      out = true;
      return true;
    };
    std::string v;
    if (name == "--help" || name == "-h") {
      r.showHelp = true;
    } else if (name == "--headless") {
      if (!flag(o.headless)) return r;
    } else if (name == "--mute") {
      if (!flag(o.mute)) return r;
    } else if (name == "--stats") {
      if (!flag(o.stats)) return r;
    } else if (name == "--verbose") {
      if (!flag(o.verbose)) return r;
    } else if (name == "--fullscreen") {
      if (!flag(o.fullscreen)) return r;
    } else if (name == "--data-dir") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "--data-dir needs a folder";
        return r;
      }
      o.dataDir = v;
    } else if (name == "--seed") {
      if (!value(v)) return r;
      std::uint32_t seed = 0;
      if (!ParseNumber(v, seed)) {
        r.error = fmt::format("--seed wants a whole number from 0 to 4294967295, not \"{}\"", v);
        return r;
      }
      o.seed = seed;
    } else if (name == "--script") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "--script needs a file";
        return r;
      }
      o.scriptPath = v;
    } else if (name == "--window") {
      if (!value(v)) return r;
      if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
        r.error = fmt::format("--window wants WIDTHxHEIGHT in pixels, not \"{}\"", v);
        return r;
      }
    } else if (name == "--ads") {
      if (!value(v)) return r;
      auto mode = ParseAdsMode(v);
      if (!mode) {
        r.error = fmt::format("--ads wants ready, slow, none or fail, not \"{}\"", v);
        return r;
      }
      o.adsMode = *mode;
      o.adsGiven = true;
    } else if (name == "--channel") {
      if (!value(v)) return r;
      o.channel = v;
    } else if (name == "--scene") {
      if (!value(v)) return r;
      o.sceneName = v;
    } else if (name == "--online-root") {
      if (!value(v)) return r;
      if (v != "off" && v != "bundled" && !IsWebRoot(v)) {
        r.error = fmt::format("--online-root wants off, bundled or an http(s) URL, not \"{}\"", v);
        return r;
      }
      o.onlineRoot = v;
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

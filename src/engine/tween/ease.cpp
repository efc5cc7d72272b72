/*
 * Turns a linear fraction of time into an eased one, and converts between curves and their names.
 * Evaluate pins the ends itself and hands what lies between to the matching tweeny curve. Both
 * directions of name conversion search one table from front to back. EaseFromName reports a miss
 * to its caller, while EaseByName logs it and falls back to the default ease.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

#include <array>
#include <cctype>

#include "engine/core/log.h"

namespace zv {
namespace {

struct Entry {
  Ease ease;
  std::string_view name;
};

// The array's size is deduced from this list, so nothing enforces that a new enumerator gets a
// row. Without one, EaseFromName can't find it and EaseName reports it as Linear, even if Evaluate
// handles it.
constexpr std::array kNames{
    Entry{Ease::Linear, "Linear"},           Entry{Ease::InQuad, "InQuad"},
    Entry{Ease::OutQuad, "OutQuad"},         Entry{Ease::InOutQuad, "InOutQuad"},
    Entry{Ease::InCubic, "InCubic"},         Entry{Ease::OutCubic, "OutCubic"},
    Entry{Ease::InOutCubic, "InOutCubic"},   Entry{Ease::InQuart, "InQuart"},
    Entry{Ease::OutQuart, "OutQuart"},       Entry{Ease::InOutQuart, "InOutQuart"},
    Entry{Ease::InQuint, "InQuint"},         Entry{Ease::OutQuint, "OutQuint"},
    Entry{Ease::InOutQuint, "InOutQuint"},   Entry{Ease::InSine, "InSine"},
    Entry{Ease::OutSine, "OutSine"},         Entry{Ease::InOutSine, "InOutSine"},
    Entry{Ease::InExpo, "InExpo"},           Entry{Ease::OutExpo, "OutExpo"},
    Entry{Ease::InOutExpo, "InOutExpo"},     Entry{Ease::InCirc, "InCirc"},
    Entry{Ease::OutCirc, "OutCirc"},         Entry{Ease::InOutCirc, "InOutCirc"},
    Entry{Ease::InBack, "InBack"},           Entry{Ease::OutBack, "OutBack"},
    Entry{Ease::InOutBack, "InOutBack"},     Entry{Ease::InElastic, "InElastic"},
    Entry{Ease::OutElastic, "OutElastic"},   Entry{Ease::InOutElastic, "InOutElastic"},
    Entry{Ease::InBounce, "InBounce"},       Entry{Ease::OutBounce, "OutBounce"},
    Entry{Ease::InOutBounce, "InOutBounce"},
};

// Differing lengths are rejected first, which also keeps the index within b. The casts to unsigned
// char are needed because std::tolower has undefined behaviour for negative values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Each tweeny curve is an object of its own type, hence the template. Running from 0 to 1 makes
// the result a plain fraction: InQuad at 0.5 gives 0.25.
template <typename E>
float Run(const E& e, float t) {
  return e.run(t, 0.0f, 1.0f);
}

}  // namespace

// The first test is written as a negation so that NaN also gives 0. Only the input is limited:
// Back and Elastic may return values below 0 or above 1, so callers must not assume a clamped
// result.
float Evaluate(Ease ease, float t) {
  // The exponential curves only approach their ends, so pin both ends exactly.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, t);
    case Ease::InQuad:
      return Run(E::quadraticIn, t);
    case Ease::OutQuad:
      return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, t);
    case Ease::InCubic:
      return Run(E::cubicIn, t);
    case Ease::OutCubic:
      return Run(E::cubicOut, t);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, t);
    case Ease::InQuart:
      return Run(E::quarticIn, t);
    case Ease::OutQuart:
      return Run(E::quarticOut, t);
    case Ease::InOutQuart:
      return Run(E::quarticInOut, t);
    case Ease::InQuint:
      return Run(E::quinticIn, t);
    case Ease::OutQuint:
      return Run(E::quinticOut, t);
    case Ease::InOutQuint:
      return Run(E::quinticInOut, t);
    case Ease::InSine:
      return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
      return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, t);
    case Ease::InExpo:
      return Run(E::exponentialIn, t);
    case Ease::OutExpo:
      return Run(E::exponentialOut, t);
    case Ease::InOutExpo:
      return Run(E::exponentialInOut, t);
    case Ease::InCirc:
      return Run(E::circularIn, t);
    case Ease::OutCirc:
      return Run(E::circularOut, t);
    case Ease::InOutCirc:
      return Run(E::circularInOut, t);
    case Ease::InBack:
      return Run(E::backIn, t);
    case Ease::OutBack:
      return Run(E::backOut, t);
    case Ease::InOutBack:
      return Run(E::backInOut, t);
    case Ease::InElastic:
      return Run(E::elasticIn, t);
    case Ease::OutElastic:
      return Run(E::elasticOut, t);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, t);
    case Ease::InBounce:
      return Run(E::bounceIn, t);
    case Ease::OutBounce:
      return Run(E::bounceOut, t);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, t);
  }
  // Reached only by a value outside the enumerators, which then behaves as linear. The switch has
  // no default, so compilers can warn about an enumerator left out.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const Entry& e : kNames)
    if (SameIgnoringCase(e.name, name)) return e.ease;
  return std::nullopt;
}

Ease EaseByName(std::string_view name) {
  if (auto e = EaseFromName(name)) return *e;
  Log::Errorf("unknown ease '{}', using {}", name, EaseName(kDefaultEase));
  return kDefaultEase;
}

std::string_view EaseName(Ease ease) {
  for (const Entry& e : kNames)
    if (e.ease == ease) return e.name;
  return "Linear";
}

}  // namespace zv

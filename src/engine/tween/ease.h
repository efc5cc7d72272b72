#pragma once

#include <optional>
#include <string_view>

namespace zv {

// Named easing curves (the functions come from tweeny). Every curve maps 0 to 0 and
// 1 to 1; Back and Elastic overshoot in between.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
// "OutQuad" → Ease::OutQuad; case is ignored. Unknown names give nothing.
std::optional<Ease> EaseFromName(std::string_view name);
// As EaseFromName, but an unknown name is logged and gives the default ease (content files).
Ease EaseByName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace zv

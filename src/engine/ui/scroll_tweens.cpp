/*
 * Builds tweens that read and write a scroll view's normalized position, for both axes or one. The
 * public functions reject a null view, then supply a getter and a setter to ScrollTween, which
 * adds the shared behaviour.
 */
#include "engine/ui/scroll_tweens.h"

#include "engine/core/log.h"
#include "engine/ui/scroll_view.h"

namespace zv {

namespace {

bool Check(const ScrollView* scroll) {
  if (scroll) return true;
  Log::Error("tween on a missing scroll view");
  return false;
}

template <typename T, typename Get, typename Set>
TweenHandle ScrollTween(ScrollView* scroll, T target, double duration, Get get, Set set) {
  // The lambdas hold the raw pointer, so SetTarget matters: it ties the tween to the view's
  // lifetime. Stopping movement before every write keeps leftover velocity from shifting the
  // content between steps.
  return TweenTo<T>([scroll, get] { return get(scroll); },
                    [scroll, set](T value) {
                      scroll->StopMovement();
                      set(scroll, value);
                    },
                    target, duration)
      .SetTarget(scroll)
      .SetRealTime(true);
}

}  // namespace

TweenHandle TweenNormalizedPosition(ScrollView* scroll, Vec2 target, double duration) {
  // A null view is logged and yields a default handle, with no tween created.
  if (!Check(scroll)) return {};
  return ScrollTween<Vec2>(
      scroll, target, duration, [](ScrollView* s) { return s->normalizedPosition(); },
      [](ScrollView* s, Vec2 p) { s->SetNormalizedPosition(p); });
}

TweenHandle TweenHorizontalNormalizedPosition(ScrollView* scroll, float x, double duration) {
  if (!Check(scroll)) return {};
  return ScrollTween<float>(
      scroll, x, duration, [](ScrollView* s) { return s->horizontalNormalizedPosition(); },
      [](ScrollView* s, float v) { s->SetHorizontalNormalizedPosition(v); });
}

TweenHandle TweenVerticalNormalizedPosition(ScrollView* scroll, float y, double duration) {
  if (!Check(scroll)) return {};
  return ScrollTween<float>(
      scroll, y, duration, [](ScrollView* s) { return s->verticalNormalizedPosition(); },
      [](ScrollView* s, float v) { s->SetVerticalNormalizedPosition(v); });
}

}  // namespace zv

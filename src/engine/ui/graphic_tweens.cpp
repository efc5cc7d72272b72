/*
 * Starts tweens that read a component's current value through a getter lambda and write each step
 * back through its setter. Every function takes the same path: check the pointer, build the tween,
 * then link it with SetTarget. The lambdas hold raw pointers, so that link is what keeps a tween
 * from calling into a destroyed component.
 */
#include "engine/ui/graphic_tweens.h"

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/world/world_renderer.h"

namespace zv {

namespace {

bool Check(const void* target) {
  if (target) return true;
  Log::Error("tween on a missing graphic");
  return false;
}

}  // namespace

TweenHandle TweenColor(Graphic* g, const Color& target, double duration) {
  // A null graphic logs an error and gives back an empty handle, so no tween starts.
  if (!Check(g)) return {};
  return TweenTo<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, target,
                        duration)
      .SetTarget(g);
}

TweenHandle TweenAlpha(Graphic* g, float alpha, double duration) {
  if (!Check(g)) return {};
  return TweenTo<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha,
                        duration)
      .SetTarget(g);
}

TweenHandle TweenAlpha(CanvasGroup* group, float alpha, double duration) {
  if (!Check(group)) return {};
  return TweenTo<float>([group] { return group->alpha(); },
                        [group](float a) { group->SetAlpha(a); }, alpha, duration)
      .SetTarget(group);
}

TweenHandle TweenFillAmount(Image* image, float amount, double duration) {
  if (!Check(image)) return {};
  return TweenTo<float>([image] { return image->fillAmount(); },
                        [image](float f) { image->SetFillAmount(f); }, amount, duration)
      .SetTarget(image);
}

TweenHandle TweenColor(WorldRenderer* r, const Color& target, double duration) {
  if (!Check(r)) return {};
  return TweenTo<Color>([r] { return r->color(); }, [r](Color c) { r->SetColor(c); }, target,
                        duration)
      .SetTarget(r);
}

TweenHandle TweenAlpha(WorldRenderer* r, float alpha, double duration) {
  if (!Check(r)) return {};
  // The colour is read again at each step and only its alpha replaced, so changes made to red,
  // green and blue meanwhile are kept.
  return TweenTo<float>([r] { return r->color().a; },
                        [r](float a) { r->SetColor(r->color().WithAlpha(a)); }, alpha, duration)
      .SetTarget(r);
}

}  // namespace zv

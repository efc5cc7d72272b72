#pragma once

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace zv {

class CanvasGroup;
class Graphic;
class Image;
class WorldRenderer;

// Tweens of what the renderers draw. Each is linked to its component (destroying the
// component kills the tween) and uses the default ease unless SetEase says otherwise.

TweenHandle TweenColor(Graphic* graphic, const Color& target, double duration);
// The graphic's colour alpha alone.
TweenHandle TweenAlpha(Graphic* graphic, float alpha, double duration);
// The group's alpha (fades everything below it).
TweenHandle TweenAlpha(CanvasGroup* group, float alpha, double duration);
TweenHandle TweenFillAmount(Image* image, float amount, double duration);
TweenHandle TweenColor(WorldRenderer* renderer, const Color& target, double duration);
TweenHandle TweenAlpha(WorldRenderer* renderer, float alpha, double duration);

}  // namespace zv

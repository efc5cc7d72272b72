#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/font_metrics.h"

namespace zv {

namespace {

std::uint64_t gLayoutVersion = 0;

// How far a picture is enlarged while its scale moves before a larger one is drawn.
constexpr float kMaxStretch = 1.5f;

// Relies on TextAnchor being listed row by row, three to a row: MiddleRight is 5, so 5 % 3 gives
// 1.0 across and 5 / 3 gives 0.5 down.
float HorizontalFactor(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float VerticalFactor(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace

std::uint64_t Text::rasterizationCount() {
  return TextPictures::Instance().drawn();
}

// The returned reference points into the cache, so a later call with other inputs overwrites what
// it shows.
const TextLayout& Text::Layout(LayoutCache& c, float maxWidth) const {
  if (!c.valid || c.text != text_ || c.size != fontSize_ || c.spacing != lineSpacing_ ||
      c.rich != richText_ || std::fabs(c.maxWidth - maxWidth) > 1e-3f) {
    c.valid = true;
    c.text = text_;
    c.size = fontSize_;
    c.spacing = lineSpacing_;
    c.rich = richText_;
    c.maxWidth = maxWidth;
    c.version = ++gLayoutVersion;
    static const FontMetrics metrics;
    c.layout = LayoutText(ParseRichText(text_, richText_, fontSize_), maxWidth, lineSpacing_,
                          fontSize_, metrics);
  }
  return c.layout;
}

const TextLayout& Text::layout() const {
  // LayoutText takes 0 as "do not wrap", so a rectangle with no width is raised to 1 to keep
  // wrapping on.
  float width = wrap_ && node() ? std::max(node()->rect().width, 1.0f) : 0.0f;
  return Layout(fitted_, width);
}

float Text::preferredWidth() const {
  // Has its own cache; sharing fitted_ would change its version and force a new picture after each
  // query.
  return Layout(unwrapped_, 0.0f).width;
}
float Text::preferredHeight() const {
  return layout().height;
}

void Text::OnDraw(const UiDrawContext& ctx, const Affine& m, const Color& tint) {
  if (text_.empty() || tint.a <= 0.0f || !node()) return;
  const TextLayout& lay = layout();
  if (lay.width <= 0 || lay.height <= 0) return;
  // Output pixels per layout unit, the node's own scale and its parents' included.
  const Vec2 factors = m.ScaleFactors();
  const float scale = (std::fabs(factors.x) + std::fabs(factors.y)) * 0.5f;
  if (scale < 1e-3f) return;
  bool colored =
      std::any_of(lay.spans.begin(), lay.spans.end(), [](const TextSpan& s) { return s.hasColor; });
  float align = HorizontalFactor(alignment_);
  Color base = colored ? color_.WithAlpha(1.0f) : Color::White();
  const Texture* shown = picture_ ? picture_->texture.get() : nullptr;
  // A scale that differs from the one drawn in the frame before is moving (a tween on the
  // node or a parent): the picture at hand is drawn scaled until the scale holds, and only
  // then drawn sharp at it, so that an animation does not rasterise the text at every step.
  // Drawn after frames that drew nothing (a headless run draws for its shots alone), the
  // text is drawn sharp at once.
  const std::uint64_t frame = Engine::Instance().time().frameCount;
  const bool moving = scale != lastScale_ && frame <= lastFrame_ + 1;
  lastScale_ = scale;
  lastFrame_ = frame;
  const bool sameText = picture_ && rasterVersion_ == fitted_.version && rasterAlign_ == align &&
                        rasterColored_ == colored && rasterBase_ == base &&
                        (!shown || shown->valid());
  TextPictures& pictures = TextPictures::Instance();
  if (!sameText || (rasterScale_ != scale && !moving)) {
    rasterVersion_ = fitted_.version;
    rasterScale_ = scale;
    rasterAlign_ = align;
    rasterColored_ = colored;
    rasterBase_ = base;
    picture_ = pictures.Get(lay, scale, align, base);
  } else if (rasterScale_ != scale) {
    if (TextPicturePtr kept = pictures.Find(lay, scale, align, base)) {
      picture_ = std::move(kept);
      rasterScale_ = scale;
    } else if (scale > rasterScale_ * kMaxStretch) {
      // Enlarged much further, the picture would show its pixels: one sharper step.
      picture_ = pictures.Get(lay, scale, align, base);
      rasterScale_ = scale;
    }
  }
  const Texture* texture = picture_->texture.get();
  if (!texture || !texture->valid()) return;
  const float ps = picture_->scale, pad = picture_->pad;
  Rect r = node()->rect();
  float left = r.x + (r.width - lay.width) * align;
  float vf = VerticalFactor(alignment_);
  float top = r.y + r.height - (r.height - lay.height) * vf;
  // The picture is taller than the block by the padding; its top sits above the block's.
  const float width = texture->width() / ps, height = texture->height() / ps;
  Rect dst{left - pad, top + pad - height, width, height};
  // The picture is white where no span has its own colour, so the colour tints it here.
  Color mod = colored ? Color::White().WithAlpha(tint.a) : tint;
  ctx.renderer.DrawTexture(m, dst, texture, {0, 0, 1, 1}, mod);
}

}  // namespace zv

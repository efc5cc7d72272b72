/*
 * Draws a string as one cached texture. OnDraw fetches the layout, compares its version and the
 * drawing settings with those of the last picture, calls Rasterize if one differs, then places the
 * texture in the node's rectangle. Layout works in design units; Rasterize multiplies by the
 * canvas scale, and OnDraw divides by it again when placing the picture. Setters just store
 * values, since both caches compare their inputs at the time of use.
 */
#include "engine/ui/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/utf8.h"

namespace zv {

namespace {

std::uint64_t gRasterizations = 0;
// Shared by all texts and both caches of each, so every new layout gets its own number. The first
// is 1, which keeps the initial rasterVersion_ of 0 from matching a finished layout.
std::uint64_t gLayoutVersion = 0;
constexpr int kPad = 2;
// Caps each side of the picture in pixels; glyph pixels beyond it are dropped by the bounds checks
// in Rasterize.
constexpr int kMaxTexture = 8192;

// Relies on TextAnchor being listed row by row, three to a row: MiddleRight is 5, so 5 % 3 gives
// 1.0 across and 5 / 3 gives 0.5 down.
float HorizontalFactor(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float VerticalFactor(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Straight-alpha "over" of one glyph coverage pixel in a colour onto the picture.
void Blend(std::uint8_t* dst, const Color& c, float coverage) {
  float sa = c.a * coverage;
  if (sa <= 0.0f) return;
  float da = dst[3] / 255.0f;
  // Above zero here because sa is, so the division below is defined. Dividing by it keeps edge
  // colours undimmed: half coverage of white on an empty pixel stores full white with alpha 0.5.
  float oa = sa + da * (1.0f - sa);
  const float src[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) {
    float dc = dst[k] / 255.0f;
    float oc = (src[k] * sa + dc * da * (1.0f - sa)) / oa;
    dst[k] = static_cast<std::uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255.0f));
  }
  dst[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::uint64_t Text::rasterizationCount() {
  return gRasterizations;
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

bool Text::Rasterize(const TextLayout& lay, float scale, float align, const Color& base) {
  ++gRasterizations;
  // Dropped first, so a failure further down leaves no picture rather than an outdated one.
  texture_.reset();
  int w = std::min(static_cast<int>(std::ceil(lay.width * scale)) + 2 * kPad, kMaxTexture);
  int h = std::min(static_cast<int>(std::ceil(lay.height * scale)) + 2 * kPad, kMaxTexture);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  bool drewAny = false;
  for (const TextLine& line : lay.lines) {
    float lineX = (lay.width - line.width) * align;
    for (const TextRun& run : line.runs) {
      const TextSpan& span = lay.spans[run.span];
      Color c = span.hasColor ? span.color : base.WithAlpha(1.0f);
      if (c.a <= 0.0f) continue;  // a transparent span only takes its space
      // Glyphs are rendered at output size, not stretched: size 40 at scale 1.5 asks for a 60
      // pixel font.
      int pxSize = std::max(1, static_cast<int>(std::lround(span.size * scale)));
      TTF_Font* font = Fonts::Get(pxSize);
      if (!font) continue;
      std::string utf = utf8::Encode(run.text);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf.c_str(), {255, 255, 255, 255});
      if (!glyphs) continue;
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(glyphs);
      if (!argb) continue;
      float sizeAscent = static_cast<float>(TTF_FontAscent(font));
      int ox = static_cast<int>(std::lround((lineX + run.x) * scale)) + kPad;
      // Puts the font's baseline on the line's, so runs of different sizes line up. With top 0,
      // ascent 30, scale 2 and a font ascent of 40, the surface starts at 60 - 40 + 2 = 22.
      int oy = static_cast<int>(std::lround((line.top + line.ascent) * scale - sizeAscent)) + kPad;
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= h) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
          int tx = ox + x;
          if (tx < 0 || tx >= w) continue;
          // Glyphs were rendered white, so the alpha byte alone carries the coverage.
          std::uint32_t a = row[x] >> 24;
          if (a == 0) continue;
          Blend(&px[(static_cast<std::size_t>(ty) * w + tx) * 4], c, a / 255.0f);
          drewAny = true;
        }
      }
      SDL_UnlockSurface(argb);
      SDL_FreeSurface(argb);
    }
  }
  pad_ = kPad / scale;
  if (!drewAny) return true;
  if (Renderer* r = Renderer::Current()) texture_ = r->CreateTexture(w, h, px.data());
  return texture_ != nullptr;
}

void Text::OnDraw(const UiDrawContext& ctx, const Affine& m, const Color& tint) {
  if (text_.empty() || tint.a <= 0.0f || !node()) return;
  const TextLayout& lay = layout();
  if (lay.width <= 0 || lay.height <= 0) return;
  bool colored =
      std::any_of(lay.spans.begin(), lay.spans.end(), [](const TextSpan& s) { return s.hasColor; });
  float align = HorizontalFactor(alignment_);
  float scale = std::max(ctx.scale, 0.01f);
  // Without coloured spans the picture is white and a colour change needs no new one. With them
  // the text's colour is baked in, and the draw applies just the alpha.
  Color base = colored ? color_.WithAlpha(1.0f) : Color::White();
  // A texture that exists but is no longer valid is made again. A null one is not, or text made of
  // spaces would be rasterized every frame.
  bool stale = !texture_ || !texture_->valid();
  if (rasterVersion_ != fitted_.version || rasterScale_ != scale || rasterAlign_ != align ||
      rasterColored_ != colored || !(rasterBase_ == base) || (stale && texture_)) {
    rasterVersion_ = fitted_.version;
    rasterScale_ = scale;
    rasterAlign_ = align;
    rasterColored_ = colored;
    rasterBase_ = base;
    Rasterize(lay, scale, align, base);
  }
  if (!texture_ || !texture_->valid()) return;
  Rect r = node()->rect();
  float left = r.x + (r.width - lay.width) * align;
  float vf = VerticalFactor(alignment_);
  // y grows upwards. A block 40 high in a rectangle from 0 to 100 has its top at 100 - 60 * 0.5 =
  // 70 when centred; a taller block makes the spare height negative and spills over both ends.
  float top = r.y + r.height - (r.height - lay.height) * vf;
  Rect dst{left - pad_, top - lay.height - pad_, texture_->width() / scale,
           texture_->height() / scale};
  // The picture is white where no span has its own colour, so the colour tints it here.
  Color mod = colored ? Color::White().WithAlpha(tint.a) : tint;
  // The picture is taller than the block by the padding; anchor its top to the block.
  dst.y = top + pad_ - dst.height;
  ctx.renderer.DrawTexture(m, dst, texture_.get(), {0, 0, 1, 1}, mod);
}

}  // namespace zv

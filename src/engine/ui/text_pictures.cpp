#include "engine/ui/text_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/glyph_cache.h"
#include "engine/render/renderer.h"

namespace zv {

namespace {

constexpr int kPad = 2;
constexpr int kMaxTexture = 8192;
// The largest face size; text larger on screen is drawn at this and scaled up.
constexpr int kMaxGlyphPixels = 512;

// Straight-alpha "over" of one glyph coverage pixel in a colour onto the picture.
void Blend(std::uint8_t* dst, const Color& c, float coverage) {
  float sa = c.a * coverage;
  if (sa <= 0.0f) return;
  float da = dst[3] / 255.0f;
  float oa = sa + da * (1.0f - sa);
  const float src[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) {
    float dc = dst[k] / 255.0f;
    float oc = (src[k] * sa + dc * da * (1.0f - sa)) / oa;
    dst[k] = static_cast<std::uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255.0f));
  }
  dst[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
}

// What Blend leaves on a pixel nothing has been drawn on yet, for each coverage byte: most
// glyph pixels land on such a pixel, and a colour has only 256 of them.
using BlendTable = std::array<std::array<std::uint8_t, 4>, 256>;

void FillBlendTable(BlendTable& table, const Color& c) {
  for (int coverage = 0; coverage < 256; ++coverage) {
    table[coverage] = {0, 0, 0, 0};
    Blend(table[coverage].data(), c, static_cast<float>(coverage) / 255.0f);
  }
}

template <typename T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything the picture is made from, as bytes.
std::string KeyOf(const TextLayout& layout, float scale, float align, const Color& base) {
  std::string key;
  Append(key, scale);
  Append(key, align);
  Append(key, base);
  Append(key, layout.width);
  Append(key, layout.height);
  for (const TextLine& line : layout.lines) {
    Append(key, line.top);
    Append(key, line.ascent);
    Append(key, line.width);
    for (const TextRun& run : line.runs) {
      const TextSpan& span = layout.spans[run.span];
      Append(key, run.x);
      Append(key, span.size);
      Append(key, span.hasColor);
      if (span.hasColor) Append(key, span.color);
      Append(key, run.text.size());
      key.append(reinterpret_cast<const char*>(run.text.data()),
                 run.text.size() * sizeof(char32_t));
    }
    key.push_back('\n');
  }
  return key;
}

// The scale the glyphs are drawn at: the one asked for, unless the faces or the texture
// cannot be that large.
float DrawingScale(const TextLayout& layout, float scale) {
  int largest = 1;
  for (const TextSpan& span : layout.spans) largest = std::max(largest, span.size);
  scale = std::min(scale, static_cast<float>(kMaxGlyphPixels) / static_cast<float>(largest));
  const float room = static_cast<float>(kMaxTexture - 2 * kPad);
  if (layout.width * scale > room) scale = room / layout.width;
  if (layout.height * scale > room) scale = room / layout.height;
  return scale;
}

// Where each run's pen starts, in pixels from the picture's left edge without the border:
// at its place in the layout, which is measured in layout units.
int PenStart(const TextLayout& layout, const TextLine& line, const TextRun& run, float align,
             float scale) {
  return static_cast<int>(std::lround(((layout.width - line.width) * align + run.x) * scale));
}

int PixelSize(const TextSpan& span, float scale) {
  return std::max(1, static_cast<int>(std::lround(span.size * scale)));
}

TextPicture Draw(const TextLayout& layout, float requested, float align, const Color& base) {
  TextPicture picture;
  const float scale = DrawingScale(layout, requested);
  picture.scale = scale;
  picture.pad = kPad / scale;
  GlyphCache& glyphs = GlyphCache::Instance();
  // Within a run the glyphs follow each other by their advances at the drawn size, as the
  // face spaces them there; a run can so end a pixel or two from where the layout, scaled,
  // would, and the picture is made wide enough for that.
  int right = static_cast<int>(std::ceil(layout.width * scale));
  for (const TextLine& line : layout.lines)
    for (const TextRun& run : line.runs) {
      int pen = PenStart(layout, line, run, align, scale);
      const int pixelSize = PixelSize(layout.spans[run.span], scale);
      for (char32_t ch : run.text) {
        const GlyphBitmap* g = glyphs.Get(ch, pixelSize);
        if (!g) continue;
        right = std::max(right, pen + g->width - g->originX);
        pen += g->advance;
      }
      right = std::max(right, pen);
    }
  const int w = std::min(right + 2 * kPad, kMaxTexture);
  const int h = static_cast<int>(std::ceil(layout.height * scale)) + 2 * kPad;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  bool drewAny = false;
  BlendTable onClear;
  Color tableColor{-1.0f, -1.0f, -1.0f, -1.0f};
  for (const TextLine& line : layout.lines) {
    const int baseline = static_cast<int>(std::lround((line.top + line.ascent) * scale)) + kPad;
    for (const TextRun& run : line.runs) {
      const TextSpan& span = layout.spans[run.span];
      const Color c = span.hasColor ? span.color : base.WithAlpha(1.0f);
      if (c.a <= 0.0f) continue;  // a transparent span only takes its space
      if (!(c == tableColor)) {
        FillBlendTable(onClear, c);
        tableColor = c;
      }
      const int pixelSize = PixelSize(span, scale);
      int pen = PenStart(layout, line, run, align, scale) + kPad;
      for (char32_t ch : run.text) {
        const GlyphBitmap* g = glyphs.Get(ch, pixelSize);
        if (!g) continue;
        const int ox = pen - g->originX, oy = baseline - g->ascent;
        pen += g->advance;
        for (int gy = 0; gy < g->height; ++gy) {
          const int ty = oy + gy;
          if (ty < 0 || ty >= h) continue;
          const std::uint8_t* row = g->coverage.data() + static_cast<std::size_t>(gy) * g->width;
          for (int gx = 0; gx < g->width; ++gx) {
            const int tx = ox + gx;
            if (row[gx] == 0 || tx < 0 || tx >= w) continue;
            std::uint8_t* dst = &px[(static_cast<std::size_t>(ty) * w + tx) * 4];
            // Where the alpha is still 0 the colour underneath weighs nothing in the blend.
            if (dst[3] == 0)
              std::memcpy(dst, onClear[row[gx]].data(), 4);
            else
              Blend(dst, c, row[gx] / 255.0f);
            drewAny = true;
          }
        }
      }
    }
  }
  if (!drewAny) return picture;
  if (Renderer* r = Renderer::Current()) picture.texture = r->CreateTexture(w, h, px.data());
  return picture;
}

}  // namespace

TextPictures& TextPictures::Instance() {
  static TextPictures pictures;
  return pictures;
}

std::unordered_map<std::string, TextPictures::Entry>::iterator TextPictures::Kept(
    const std::string& key) {
  // A new renderer has none of the old one's textures.
  if (generation_ != Renderer::CurrentGeneration()) {
    Clear();
    generation_ = Renderer::CurrentGeneration();
  }
  auto it = entries_.find(key);
  if (it == entries_.end()) return it;
  const TexturePtr& t = it->second.picture->texture;
  if (t && !t->valid()) {
    entries_.erase(it);
    return entries_.end();
  }
  it->second.lastUse = ++uses_;
  return it;
}

TextPicturePtr TextPictures::Get(const TextLayout& layout, float scale, float align,
                                 const Color& base) {
  std::string key = KeyOf(layout, scale, align, base);
  if (auto it = Kept(key); it != entries_.end()) return it->second.picture;
  ++drawn_;
  auto picture = std::make_shared<const TextPicture>(Draw(layout, scale, align, base));
  entries_[std::move(key)] = {picture, ++uses_};
  EvictIdle();
  return picture;
}

TextPicturePtr TextPictures::Find(const TextLayout& layout, float scale, float align,
                                  const Color& base) {
  auto it = Kept(KeyOf(layout, scale, align, base));
  return it != entries_.end() ? it->second.picture : nullptr;
}

void TextPictures::EvictIdle() {
  // Only pictures no text holds count: dropping a held one would free nothing. The one just
  // made is held by its caller and counts as idle too, as it is once it is let go.
  std::vector<std::pair<std::uint64_t, const std::string*>> idle;
  std::size_t idleBytes = 0;
  for (const auto& [key, entry] : entries_)
    if (entry.picture.use_count() == 1) {
      idle.emplace_back(entry.lastUse, &key);
      if (entry.picture->texture) idleBytes += entry.picture->texture->bytes();
    }
  if (idle.size() < kMaxIdle && idleBytes <= kIdleBudget) return;
  std::sort(idle.begin(), idle.end());
  std::size_t left = idle.size();
  for (const auto& [lastUse, key] : idle) {
    if (left < kMaxIdle && idleBytes <= kIdleBudget) break;
    auto it = entries_.find(*key);
    if (it->second.picture->texture) idleBytes -= it->second.picture->texture->bytes();
    entries_.erase(it);
    --left;
  }
}

void TextPictures::Clear() {
  entries_.clear();
}

}  // namespace zv

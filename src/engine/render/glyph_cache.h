#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

namespace zv {

// One glyph of the game's font drawn at a pixel size: its coverage (0..255 a pixel, rows
// from the top) in a box that holds the rows with ink, with the pen's origin at originX and
// the baseline at row ascent (beyond the box for a glyph wholly above or below it); the pen
// moves on by advance.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int originX = 0;
  int ascent = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

// The glyphs text has been drawn with, kept per pixel size so that text drawn again, or at
// a size it had before, is not rasterised again. Bounded: when the glyphs held pass the
// budget, the sizes asked for least recently go first. The budget holds what the screens of a
// whole run ask for at a 1080-pixel-wide window (some 1600 glyphs in 32 sizes, a tutorial's
// paragraph alone 300 of them), so that showing a screen again draws no glyph again.
class GlyphCache {
 public:
  static constexpr std::size_t kByteBudget = 4u << 20;
  static constexpr std::size_t kMaxSizes = 32;

  static GlyphCache& Instance();

  // The glyph of c at a pixel size (1..512); nullptr when no font is available. Valid
  // until the next call.
  const GlyphBitmap* Get(char32_t c, int pixelSize);

  std::size_t sizes() const { return sizes_.size(); }
  std::size_t bytes() const { return bytes_; }
  // Glyphs rasterised since the start.
  std::uint64_t rasterized() const { return rasterized_; }
  void Clear();

 private:
  struct Size {
    std::unordered_map<char32_t, GlyphBitmap> glyphs;
    std::size_t bytes = 0;
    std::list<int>::iterator recent;
  };
  void Evict(int keep);

  std::map<int, Size> sizes_;
  std::list<int> recent_;  // pixel sizes, the most recently asked for first
  std::size_t bytes_ = 0;
  std::uint64_t rasterized_ = 0;
  std::uint64_t fontGeneration_ = 0;
};

}  // namespace zv

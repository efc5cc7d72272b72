#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/ui/text_layout.h"

namespace zv {

// A laid-out text drawn at one pixel scale: the glyphs at the output's resolution, with a
// few empty pixels around the block.
struct TextPicture {
  TexturePtr texture;  // null when nothing shows (blank or wholly transparent text)
  float scale = 1.0f;  // pixels per layout unit it was drawn at
  float pad = 0.0f;    // the empty border, in layout units
};
using TextPicturePtr = std::shared_ptr<const TextPicture>;

// The pictures of the texts on screen, one per text, alignment, colour and pixel scale, so
// that texts alike share one and a text shown again at a size it had is not drawn again.
// Pictures no text holds any more are kept, the ones asked for least recently going
// first, up to a count and a number of bytes.
class TextPictures {
 public:
  static constexpr std::size_t kMaxIdle = 64;
  static constexpr std::size_t kIdleBudget = 1u << 20;

  static TextPictures& Instance();

  // The picture of layout at scale pixels per unit, each line placed by align (0 left,
  // 0.5 centred, 1 right), spans without a colour of their own in base.
  TextPicturePtr Get(const TextLayout& layout, float scale, float align, const Color& base);
  // The same picture if one is kept, without drawing it; null otherwise.
  TextPicturePtr Find(const TextLayout& layout, float scale, float align, const Color& base);

  std::size_t size() const { return entries_.size(); }
  // Pictures drawn since the start.
  std::uint64_t drawn() const { return drawn_; }
  void Clear();

 private:
  struct Entry {
    TextPicturePtr picture;
    std::uint64_t lastUse = 0;
  };
  void EvictIdle();
  // Forgets everything when the renderer changed; the entry for key when its picture is
  // still good.
  std::unordered_map<std::string, Entry>::iterator Kept(const std::string& key);

  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t uses_ = 0;
  std::uint64_t drawn_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace zv

#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_pictures.h"

namespace zv {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Text in the game's font over the node's rectangle: size in design units, colour, nine
// alignments, line spacing, wrapping to the rectangle's width, and rich-text colour and
// size spans. Lines may run past the rectangle; text is never shrunk to fit. The layout is
// measured in design units; the glyphs are drawn at the size they have on screen (the
// canvas's pixels per unit times the node's scale), and the picture is made again only
// when the text, its style or that size changes; while that size moves from frame to frame
// (a scale animation), the picture at hand is drawn scaled instead, and the text is drawn
// sharp again once the size holds for a frame.
class Text : public ClonableComponent<Text, Graphic> {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  bool richText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }
  // Off: lines only break at newlines and may run past the rectangle.
  bool wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }

  // The width of the text unwrapped, and its height wrapped to the rectangle's width.
  float preferredWidth() const;
  float preferredHeight() const;
  // The lines as laid out in the rectangle now.
  const TextLayout& layout() const;

  // Times any text has been turned into pixels since the start.
  static std::uint64_t rasterizationCount();

 protected:
  void OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color& tint) override;

 private:
  struct LayoutCache {
    bool valid = false;
    std::string text;
    int size = 0;
    float spacing = 0;
    bool rich = false;
    float maxWidth = 0;
    std::uint64_t version = 0;
    TextLayout layout;
  };
  const TextLayout& Layout(LayoutCache& cache, float maxWidth) const;

  std::string text_;
  int fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  bool wrap_ = true;

  mutable LayoutCache fitted_;
  mutable LayoutCache unwrapped_;
  // The picture and what it was made from.
  TextPicturePtr picture_;
  std::uint64_t rasterVersion_ = 0;
  float rasterScale_ = 0;
  // The scale of the last draw and the engine frame it was in.
  float lastScale_ = 0;
  std::uint64_t lastFrame_ = 0;
  float rasterAlign_ = -1;
  Color rasterBase_;
  bool rasterColored_ = false;
};

}  // namespace zv

#pragma once

#include <cstdint>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace zv {

// The game's one typeface: a face with Chinese glyphs, found through fontconfig
// (WenQuanYi Micro Hei first) unless the setting ZORVANE_FONT or SetFontFile names a file.
// Faces are opened once per pixel size and kept while they are used.
class Fonts {
 public:
  // Uses this font file (a .ttf/.ttc/.otf) instead of looking one up; empty: look up again.
  static void SetFontFile(const std::string& path);
  // True when a face with Chinese glyphs is at hand; otherwise error says what to do.
  static bool Available(std::string* error = nullptr);
  // The face file in use (empty when none was found).
  static std::string file();
  // The face at a pixel size (clamped to 1..512); nullptr when no face is available. Valid
  // until the next call: the faces asked for least recently are closed.
  static TTF_Font* Get(int pixelSize);
  // Changes whenever the faces are closed: what was drawn with them may be of another file.
  static std::uint64_t generation();
  // Closes every opened face.
  static void Shutdown();
};

}  // namespace zv

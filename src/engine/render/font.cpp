#include "engine/render/font.h"

#include <SDL_ttf.h>
#ifndef ZORVANE_WEB
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/core/log.h"

namespace zv {

namespace {

constexpr char32_t kProbeGlyph = U'中';
// Text is drawn at the window's pixel scale, so a run can ask for many sizes; the faces
// asked for least recently are closed beyond this many.
constexpr std::size_t kMaxFaces = 48;

struct FontState {
  std::string overridePath;
  bool resolved = false;
  std::string path;
  int index = 0;
  std::string error;
  struct Face {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  std::map<int, Face> faces;
  std::uint64_t uses = 0;
  std::uint64_t generation = 0;

  // The faces live as long as the process; closing them at exit keeps leak checkers
  // quiet about what is ours.
  ~FontState() {
    for (auto& [size, face] : faces)
      if (face.font) TTF_CloseFont(face.font);
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontState& State() {
  static FontState s;
  return s;
}

// Opens the face at a small size just to probe it. index selects a face inside a collection file
// such as a .ttc.
bool FileHasChinese(const std::string& path, int index) {
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 16, index);
  if (!f) return false;
  bool ok = TTF_GlyphIsProvided32(f, kProbeGlyph) != 0;
  TTF_CloseFont(f);
  return ok;
}

// Where Debian and its derivatives install the preferred face: opening it by path spares
// the start fontconfig's configuration parse, which costs more than the rest of the start.
constexpr const char* kKnownFaces[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
};

bool AtKnownPlace(std::string& path, int& index) {
  for (const char* candidate : kKnownFaces)
    if (FileHasChinese(candidate, 0)) {
      path = candidate;
      index = 0;
      return true;
    }
  return false;
}

// Asks fontconfig for a face that covers Chinese, preferring WenQuanYi Micro Hei. The
// browser build packs its font with the page's data.
bool LookUp(std::string& path, int& index) {
#ifdef ZORVANE_WEB
  path = "/zorvane/font/zorvane.ttf";
  index = 0;
  return true;
#else
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  bool found = false;
  for (int i = 0; set && i < set->nfont && !found; ++i) {
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    int idx = 0;
    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, kProbeGlyph))
      continue;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &idx);
    path = reinterpret_cast<const char*>(file);
    index = idx;
    found = true;
  }
  if (set) FcFontSetDestroy(set);
  FcPatternDestroy(pattern);
  // Only the file name is kept, so fontconfig's configuration and caches can go.
  FcFini();
  return found;
#endif
}

void Resolve() {
  FontState& s = State();
  if (s.resolved) return;
  s.resolved = true;
  s.path.clear();
  s.index = 0;
  s.error.clear();
  std::string wanted = s.overridePath;
  if (wanted.empty())
    if (const char* env = std::getenv("ZORVANE_FONT"); env && *env) wanted = env;
  if (!wanted.empty()) {
    if (FileHasChinese(wanted, 0)) {
      s.path = wanted;
    } else {
      s.error = "The font file " + wanted +
                " (setting ZORVANE_FONT) cannot be opened or has no Chinese glyphs.";
    }
  } else if (!AtKnownPlace(s.path, s.index) &&
             (!LookUp(s.path, s.index) || !FileHasChinese(s.path, s.index))) {
    s.path.clear();
    s.error =
        "No font with Chinese glyphs was found. Install one (Debian: apt-get install "
        "fonts-wqy-microhei) or set ZORVANE_FONT to a .ttf/.ttc file. "
        "未找到中文字体，请安装 fonts-wqy-microhei 或设置 ZORVANE_FONT。";
  }
  if (s.path.empty())
    Log::Error(s.error);
  else
    Log::Infof("Fonts: using {}", s.path);
}

}  // namespace

void Fonts::SetFontFile(const std::string& path) {
  // Closes the old file's faces and forces a new search, so pointers obtained from Get must not be
  // used afterwards.
  Shutdown();
  State().overridePath = path;
}

bool Fonts::Available(std::string* error) {
  Resolve();
  if (error) *error = State().error;
  return !State().path.empty();
}

std::string Fonts::file() {
  Resolve();
  return State().path;
}

TTF_Font* Fonts::Get(int pixelSize) {
  Resolve();
  FontState& s = State();
  if (s.path.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = s.faces.find(pixelSize); it != s.faces.end()) {
    it->second.lastUse = ++s.uses;
    return it->second.font;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Errorf("Fonts: cannot start SDL_ttf: {}", TTF_GetError());
    return nullptr;
  }
  if (s.faces.size() >= kMaxFaces) {
    auto oldest = std::min_element(
        s.faces.begin(), s.faces.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    s.faces.erase(oldest);
  }
  TTF_Font* f = TTF_OpenFontIndex(s.path.c_str(), pixelSize, s.index);
  if (!f) Log::Errorf("Fonts: cannot open {} at {}px: {}", s.path, pixelSize, TTF_GetError());
  s.faces[pixelSize] = {f, ++s.uses};
  return f;
}

std::uint64_t Fonts::generation() {
  return State().generation;
}

void Fonts::Shutdown() {
  FontState& s = State();
  ++s.generation;
  for (auto& [size, face] : s.faces)
    if (face.font) TTF_CloseFont(face.font);
  s.faces.clear();
  s.resolved = false;
}

}  // namespace zv

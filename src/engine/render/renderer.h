#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/pixels.h"
#include "engine/render/resample.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;

namespace zv {

// A vertex for DrawMesh: a position, an RGBA colour and a texture coordinate (0..1,
// from the top-left of the texture).
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
  constexpr bool operator==(const Vertex&) const = default;
};

// An integer pixel rectangle from the top-left of the output.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// Draws shapes, textures and meshes through an SDL renderer. Every call takes the matrix
// that maps its local units (y up) to output pixels (y down); axis-aligned draws take the
// renderer's fast rectangle and blit paths, anything rotated goes through geometry.
//
// Between BeginFrame and EndFrame the calls are recorded, and EndFrame draws them only
// when they differ from the last frame drawn (or the output changed size, or Invalidate
// was called): an unchanged frame is already in the output. A CPU target keeps its pixels,
// so there only the area the differing calls cover is cleared and drawn again. Outside a
// frame calls draw at once.
class Renderer {
 public:
  // The renderer drawing now (nullptr before a display opens).
  static Renderer* Current();
  // Changes whenever a renderer is created; textures of older ones are gone.
  static std::uint64_t CurrentGeneration();

  // Takes ownership of the SDL renderer and becomes the current one. With a CPU target
  // (the surface a software renderer draws into), axis-aligned fills and copies are
  // done straight into its pixels.
  explicit Renderer(SDL_Renderer* sdl, SDL_Surface* cpuTarget = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Starts recording a frame that clears the whole output first. On a CPU target the
  // clear waits for the first drawing, which may hide it (an opaque full-output fill).
  void BeginFrame(Color clear);
  // Ends the frame: the output then holds the whole frame. True when it was drawn, false
  // when it was the same as the last one drawn and the output was left as it was.
  bool EndFrame();
  // Drops the frame being recorded: the output keeps the last frame drawn.
  void DiscardFrame();
  // The next frame is drawn even if it is unchanged (the window lost its contents).
  void Invalidate() { lastValid_ = false; }
  std::uint64_t drawCalls() const { return drawCalls_; }
  // Frames EndFrame drew.
  std::uint64_t drawnFrames() const { return drawnFrames_; }
  // The part of the output the last EndFrame drew (empty when it drew nothing). A CPU
  // target draws again only the part that changed; other targets draw all of it.
  const PixelRect& changedArea() const { return changed_; }

  TexturePtr CreateTexture(int w, int h, const std::uint8_t* rgba);

  void FillRect(const Affine& m, const Rect& r, Color c);
  void FillRoundedRect(const Affine& m, const Rect& r, float radius, Color c);
  void FillEllipse(const Affine& m, const Rect& r, Color c);
  void FillPolygon(const Affine& m, const std::vector<Vec2>& points, Color c);
  // Draws the part uv (normalized, from the top-left) of a texture over r.
  void DrawTexture(const Affine& m, const Rect& r, const Texture* texture, const Rect& uv,
                   Color tint);
  // Nine-slice: the corners keep their size (srcBorder in texture pixels, dstBorder in
  // local units), edges and centre stretch.
  void DrawSliced(const Affine& m, const Rect& r, const Texture* texture, SpriteBorder srcBorder,
                  SpriteBorder dstBorder, Color tint);
  // Triangles in local units, each vertex colour multiplied by tint; texture may be null.
  void DrawMesh(const Affine& m, const std::vector<Vertex>& vertices,
                const std::vector<int>& indices, const Texture* texture, Color tint);

  // A white anti-aliased disc filling a square texture of the given pixel size.
  const Texture* CircleTexture(int diameter);
  // A white anti-aliased ellipse filling a texture of the given pixel size.
  const Texture* EllipseTexture(int width, int height);
  // A white anti-aliased rounded square of side 2 * radius + 2.
  const Texture* RoundedTexture(int radius);
  // The same for a radius of halfPixels / 2 pixels (a whole or a half pixel), its side
  // 2 * (halfPixels / 2) + 2: corners of halfPixels / 2 pixels and two pixels of edge.
  const Texture* CornerTexture(int halfPixels);

  // Clips drawing to a rectangle (intersected with the enclosing clip) until PopClip.
  void PushClip(const PixelRect& r);
  void PopClip();
  // The bounding box in pixels of a local rectangle.
  static PixelRect Bounds(const Affine& m, const Rect& r);

  // Sprites a CPU target draws scaled, resampled to the size they are drawn at.
  const software::ResampleCache& resampled() const { return resampled_; }

  // Reads the output back (ends a frame being recorded first), with every sprite drawn
  // scaled resampled: what the last frame put off or drew while it changed size is drawn
  // again, resampled, first.
  bool ReadPixels(Pixels& out);

  // The part of a row of a shape texture, as absolute offsets from its centre, that is
  // covered (nearer than inside) and clear (beyond outside); what lies between is worked
  // out from the distance to the edge.
  struct ShapeRow {
    float inside = -1.0f;
    float outside = 1e9f;
  };

 private:
  enum class Op {
    FillRect,
    FillRoundedRect,
    FillEllipse,
    FillPolygon,
    DrawTexture,
    DrawSliced,
    DrawMesh,
    PushClip,
    PopClip
  };
  struct Command {
    Op op;
    Affine m;
    Rect r;
    Rect uv;
    Color color;
    float radius = 0.0f;
    const Texture* texture = nullptr;
    std::uint64_t textureId = 0;
    SpriteBorder srcBorder;
    SpriteBorder dstBorder;
    PixelRect clip;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vec2> points;
    bool operator==(const Command& o) const;
  };
  Command& Record(Op op, const Affine& m, const Texture* texture = nullptr);
  void Replay(const std::optional<PixelRect>& area);
  PixelRect CommandBounds(const Command& c) const;
  // What a CPU target must draw again of the last frame; none when it must draw it all.
  std::optional<PixelRect> ChangedArea() const;
  void StartOutput(Color clear);
  void ApplyClip();
  bool ClippedAway() const;
  struct ShapeEntry {
    TexturePtr texture;
    bool used = false;  // asked for since the last frame drawn
  };
  using ShapeDistance = std::function<float(float, float)>;
  using ShapeBand = std::function<ShapeRow(float)>;
  // A white texture whose alpha covers the pixels by their centre's distance to the shape's
  // edge (negative inside), given from the texture's centre as absolute offsets; band tells
  // for a row's offset which of its pixels are plainly covered or clear.
  const Texture* ShapeTexture(std::map<int, ShapeEntry>& cache, int key, int width, int height,
                              const ShapeDistance& distance, const ShapeBand& band);
  // A rounded rectangle of whole output pixels, its radius in half pixels, drawn from its
  // corners one texel to one pixel and plain fills between them.
  void FillRoundedPixels(int x0, int y0, int x1, int y1, int halfPixels, Color c);
  // A CPU target's scaled draw: the part of the texture resampled to the pixels it covers,
  // then blitted one to one.
  void BlitResampled(const Texture& texture, float sx, float sy, float sw, float sh,
                     const SDL_FRect& dst, bool flipX, bool flipY, Color tint);
  // Draws again, resampled, the sprites the last frame sampled as drawn while they changed
  // size.
  void Settle();
  // Runs queued SDL drawing before touching the pixels directly.
  void Sync();
  // Does the clear BeginFrame put off, if no drawing has made it unnecessary.
  void ResolveClear();
  // True when clip holds the whole area the pending clear would clear.
  bool Covers(const PixelRect& clip) const;
  PixelRect CurrentClip() const;

  SDL_Renderer* sdl_;
  SDL_Surface* cpu_;
  bool sdlPending_ = false;
  bool clearPending_ = false;
  PixelRect clearArea_;
  Color clearColor_;
  std::uint64_t generation_;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t drawCalls_ = 0;
  std::vector<PixelRect> clips_;
  std::map<int, ShapeEntry> circles_;
  std::map<int, ShapeEntry> rounded_;
  // Shape textures dropped from a full cache while a recorded frame may still draw them.
  std::vector<TexturePtr> retired_;
  bool recording_ = false;
  std::vector<Command> commands_;
  std::vector<Command> last_;
  bool lastValid_ = false;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  Color lastClear_;
  std::uint64_t drawnFrames_ = 0;
  PixelRect changed_;
  std::size_t baseClips_ = 0;  // clips a partial redraw keeps under the frame's own
  software::ResampleCache resampled_;
  // Where the last frame drew sprites that were changing size, sampled as drawn.
  PixelRect settling_;
};

}  // namespace zv

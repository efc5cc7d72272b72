#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace zv::software {

// A picture resampled to the pixel size it is drawn at, straight-alpha ARGB8888.
struct Resampled {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::size_t bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

// The rectangle [sx, sx + sw) × [sy, sy + sh) of texels of a width × height ARGB8888 image,
// resampled to outWidth × outHeight pixels: each axis averages the texels a pixel covers
// when it shrinks and interpolates between the two nearest when it enlarges, in
// premultiplied alpha so that transparent texels do not darken the edges. Texels outside
// the rectangle are never read (a nine-slice cell does not bleed into its neighbours).
Resampled Resample(const std::uint32_t* pixels, int width, int height, float sx, float sy, float sw,
                   float sh, int outWidth, int outHeight);

// Resampled pictures kept for the next frames, keyed by texture and the part of it drawn
// at which size; the least recently used go first past a cap on their bytes, and what a
// drawn frame did not ask for is dropped when it ends (it belongs to a screen now gone).
// A picture whose size or part changes from frame to frame (a scale animation, a filling
// bar) is not resampled at every step: it is resampled once it holds still for two frames.
// A frame that shows many new pictures at once (a screen of cards) makes them up to a
// budget of work; the rest are put off to the frames after it, one budget each.
class ResampleCache {
 public:
  struct Key {
    std::uint64_t textureId;
    float sx, sy, sw, sh;
    int width, height;
    auto operator<=>(const Key&) const = default;
  };
  struct Lookup {
    // Null when the picture is not resampled (yet); the caller samples it as it draws.
    const Resampled* picture = nullptr;
    // The picture changed size since the last frame: it is resampled when a frame draws it
    // at this size again.
    bool changing = false;
    // This frame's budget is spent: it is resampled when the next frame draws it.
    bool putOff = false;
  };

  // frameBudget is in the units of Cost; 0 makes every picture in the frame that asks.
  explicit ResampleCache(std::size_t capBytes, std::uint64_t frameBudget = 0)
      : cap_(capBytes), budget_(frameBudget) {}

  // The work of resampling a picture, about proportional to its time: the texels its rows
  // pass reads and the pixels it writes.
  static std::uint64_t Cost(const Key& key);

  // The picture for key, resampled from the texture's pixels when it is not kept and is
  // drawn at a size it held in the last frame (or is new); no picture when it alone would
  // exceed the cap. Valid until the next call that changes the cache.
  Lookup Get(const Key& key, const std::uint32_t* pixels, int width, int height);
  // Marks a kept picture as asked for without making it (a draw the clip hides).
  void Touch(const Key& key);
  // Records a draw of the texture at its own size, so that the frame after it, drawing it
  // scaled, counts as a change of size (a text picture that starts to grow).
  void DrawnUnscaled(const Key& key) { Resized(key); }
  // Off, every picture asked for is made at once, whatever the frame has spent (a frame
  // read back must show them all resampled).
  void SetBudgeted(bool on) { budgeted_ = on; }
  bool budgeted() const { return budgeted_; }
  // Ends a drawn frame: drops what it did not ask for.
  void EndFrame();
  void Clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t capBytes() const { return cap_; }
  // Pictures made so far (a measure of how often the cache missed).
  std::uint64_t made() const { return made_; }

 private:
  struct Entry {
    Key key;
    Resampled picture;
    bool used = true;
  };
  using Order = std::list<Entry>;  // most recently used first
  struct Seen {
    std::uint64_t frame = 0;  // the last frame that asked for the texture
    std::vector<Key> keys;    // what it asked for
    std::vector<Key> before;  // what the frame before it asked for, if it was the one before
  };
  void MarkUsed(Order::iterator it);
  // Records that key was asked for this frame; true when its texture was drawn in the last
  // frame, never this part of it at this size (it is growing, shrinking or filling up).
  bool Resized(const Key& key);

  std::size_t cap_;
  std::uint64_t budget_;
  bool budgeted_ = true;
  std::uint64_t spent_ = 0;  // the Cost of what this frame made
  std::size_t bytes_ = 0;
  std::uint64_t made_ = 0;
  std::uint64_t frame_ = 1;
  Order order_;
  std::map<Key, Order::iterator> entries_;
  std::map<std::uint64_t, Seen> seen_;  // by texture
};

}  // namespace zv::software

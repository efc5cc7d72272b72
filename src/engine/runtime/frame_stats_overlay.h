#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/texture.h"

namespace zv {

class Renderer;

// Frame times and texture memory drawn in the top-left corner of the output: frames per
// second, milliseconds of logic and of drawing, textures held and their megabytes. The
// text changes twice a second, so a shown overlay keeps an idle window drawing only then.
class FrameStatsOverlay {
 public:
  static FrameStatsOverlay& Instance();

  // Draws on the display's output from now on (once; later calls do nothing).
  void Attach();
  void SetShown(bool on) { shown_ = on; }
  void Toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }

  // One frame that spent logicSeconds in updates and drawSeconds drawing and presenting,
  // wallSeconds after the one before. With ZORVANE_FRAME_LOG set to a file, each frame is
  // also written there as a line of three figures in milliseconds: wall, logic, drawing
  // (bench/measure.py frames reads it), then the name of the screen shown, when a
  // function for it is set.
  void RecordFrame(double wallSeconds, double logicSeconds, double drawSeconds);
  // Names the screen a logged frame belongs to; called only while the log is written.
  void SetScreenName(std::function<std::string()> screenName) {
    screenName_ = std::move(screenName);
  }
  // The text the overlay shows now.
  const std::string& text() const { return text_; }

 private:
  FrameStatsOverlay() = default;
  void Draw(Renderer& renderer);

  bool attached_ = false;
  bool shown_ = false;
  double windowSeconds_ = 0.0;
  double logicSeconds_ = 0.0;
  double drawSeconds_ = 0.0;
  int frames_ = 0;
  std::string text_;
  std::string rasterized_;
  int fontPixels_ = 0;
  TexturePtr texture_;
  bool logOpened_ = false;
  std::ofstream log_;
  std::function<std::string()> screenName_;
};

}  // namespace zv

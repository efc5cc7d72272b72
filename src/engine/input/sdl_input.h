#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;

namespace zv {

// Feeds window events into the event system: the mouse as pointer 0, each finger as a
// pointer of its own (1, 2, ... in the order they touch), and the keys the game knows.
class SdlInput {
 public:
  // Handles one event that happened age real seconds before the clock reading of the
  // frame that handles it; false when it asks the program to quit.
  bool Handle(const SDL_Event& event, double age = 0.0);

 private:
  int PointerForFinger(std::int64_t touch, std::int64_t finger, bool create);
  void ReleaseFinger(std::int64_t touch, std::int64_t finger);
  struct Finger {
    std::int64_t touch;
    std::int64_t finger;
    int pointer;
  };
  std::vector<Finger> fingers_;
  bool mouseDown_ = false;
};

}  // namespace zv

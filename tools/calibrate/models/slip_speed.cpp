// 滑动速度 by touch: slides down the lit pad, the left and the right hand in turn
// (keyboard_speed_model's touch slide player): a finger goes down on the pad, moves down
// over three frames, and lifts.
#include <algorithm>
#include <memory>

#include "../player_model.h"
#include "speed_schedule.h"

namespace calibrate {
namespace {

class SlidePlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (planned_) return;
    zv::Node* pads[2] = {board.root()->FindDeep("LeftPad"), board.root()->FindDeep("RightPad")};
    if (!pads[0] || !pads[1]) return;
    planned_ = true;
    double freeAt[2] = {0.0, 0.0};
    std::size_t side = 0;
    for (const keyboard_model::Press& p :
         PlanSpeed(keyboard_model::Test::TouchSlide, human, board.now(), 11.0).presses) {
      // One finger a side: a slide waits until that finger is free again.
      const double at = std::max(p.at, freeAt[side]);
      const int finger = static_cast<int>(side) + 1;
      zv::Vec2 pos = Board::ScreenCenter(*pads[side]) + zv::Vec2{0.0f, 2.0f * kStep};
      board.PointerDown(finger, pos, at);
      for (int k = 1; k <= 3; ++k) {
        pos.y -= kStep;
        board.PointerMove(finger, pos, at + k * Board::kFrame);
      }
      board.PointerUp(finger, pos, at + 4 * Board::kFrame);
      freeAt[side] = at + 5 * Board::kFrame;
      side = 1 - side;
    }
  }

 private:
  // Screen units a slide moves a frame: well past the level's least slide.
  static constexpr float kStep = 60.0f;
  bool planned_ = false;
};

const ModelRegistration kRegistration("slip_speed",
                                      [](Human&) { return std::make_unique<SlidePlayer>(); });

}  // namespace
}  // namespace calibrate

// 点击速度: taps on the ball as fast as the person taps (keyboard_speed_model's touch tap
// player), each a short press on the ball where it stands.
#include <memory>

#include "../player_model.h"
#include "speed_schedule.h"

namespace calibrate {
namespace {

class TapPlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (planned_) return;
    zv::Node* ball = board.root()->FindDeep("Ball");
    if (!ball) return;
    planned_ = true;
    for (const keyboard_model::Press& p :
         PlanSpeed(keyboard_model::Test::TouchTap, human, board.now(), 11.0).presses)
      board.Tap(*ball, p.at, 0.04);
  }

 private:
  bool planned_ = false;
};

const ModelRegistration kRegistration("click_speed",
                                      [](Human&) { return std::make_unique<TapPlayer>(); });

}  // namespace
}  // namespace calibrate

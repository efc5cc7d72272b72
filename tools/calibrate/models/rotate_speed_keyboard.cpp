// 旋转速度 played by keys (its keyboard table): the arrow keys pressed round, one hand rolling
// over them (keyboard_speed_model's keyboard turn player).
#include <memory>

#include "../player_model.h"
#include "speed_schedule.h"

namespace calibrate {
namespace {

class RotateKeysPlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (planned_) return;
    planned_ = true;
    // The test is 10 s; presses past its end change nothing.
    for (const keyboard_model::Press& p :
         PlanSpeed(keyboard_model::Test::Rotate, human, board.now(), 11.0).presses)
      board.KeyPress(p.key, p.at, 0.04);
  }

 private:
  bool planned_ = false;
};

const ModelRegistration kRegistration("rotate_speed_keyboard",
                                      [](Human&) { return std::make_unique<RotateKeysPlayer>(); });

}  // namespace
}  // namespace calibrate

// 滑动速度 played by keys (its keyboard table): A and D pressed alternately, as fast as two
// hands alternate (keyboard_speed_model's keyboard slide player).
#include <memory>

#include "../player_model.h"
#include "speed_schedule.h"

namespace calibrate {
namespace {

class SlipKeysPlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (planned_) return;
    planned_ = true;
    // The test is 10 s; presses past its end change nothing.
    for (const keyboard_model::Press& p :
         PlanSpeed(keyboard_model::Test::Slip, human, board.now(), 11.0).presses)
      board.KeyPress(p.key, p.at, 0.04);
  }

 private:
  bool planned_ = false;
};

const ModelRegistration kRegistration("slip_speed_keyboard",
                                      [](Human&) { return std::make_unique<SlipKeysPlayer>(); });

}  // namespace
}  // namespace calibrate

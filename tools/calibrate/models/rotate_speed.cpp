// 旋转速度 by touch: a finger circling the dial (keyboard_speed_model's touch turn player,
// whose actions are the moments the finger reaches the next quarter of the circle), moved
// every frame along the circle between those moments.
#include <cmath>
#include <memory>

#include "../player_model.h"
#include "speed_schedule.h"

namespace calibrate {
namespace {

class CirclePlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (planned_) return;
    zv::Node* dial = board.root()->FindDeep("Dial");
    if (!dial) return;
    planned_ = true;
    const SpeedPlan plan = PlanSpeed(keyboard_model::Test::TouchTurn, human, board.now(), 11.0);
    const auto& quarters = plan.presses;
    if (quarters.empty()) return;
    const zv::Vec2 centre = Board::ScreenCenter(*dial);
    const double way = plan.player.clockwise ? 1.0 : -1.0;
    auto at = [&](double quarter) {
      const double a = quarter * 1.5707963267948966 * way;
      return centre + zv::Vec2{kRadius * static_cast<float>(std::sin(a)),
                               kRadius * static_cast<float>(std::cos(a))};
    };
    // Down on the top when the first quarter starts, then along the circle.
    board.PointerDown(1, at(0.0), quarters.front().at - Board::kFrame);
    std::size_t reached = 0;
    for (double t = quarters.front().at; t < quarters.back().at; t += Board::kFrame) {
      while (reached + 1 < quarters.size() && quarters[reached + 1].at <= t) ++reached;
      const double from = quarters[reached].at;
      const double to = reached + 1 < quarters.size() ? quarters[reached + 1].at : from + 1.0;
      const double quarter = static_cast<double>(reached) + (t - from) / (to - from);
      board.PointerMove(1, at(quarter), t);
    }
  }

 private:
  // Screen units from the dial's centre to the circling finger.
  static constexpr float kRadius = 150.0f;
  bool planned_ = false;
};

const ModelRegistration kRegistration("rotate_speed",
                                      [](Human&) { return std::make_unique<CirclePlayer>(); });

}  // namespace
}  // namespace calibrate

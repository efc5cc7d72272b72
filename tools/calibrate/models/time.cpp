// 时间精准: the player watches the stopwatch run and presses Space to stop it at 10.00 s
// (timing_model's stop error), the press landing at its own moment within the frame.
#include <cstdio>
#include <memory>

#include "../player_model.h"
#include "engine/ui/text.h"
#include "speed_schedule.h"
#include "timing_model.h"

namespace calibrate {
namespace {

constexpr double kTarget = 10.0;

class StopwatchPlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (planned_) return;
    zv::Node* digits = board.root()->FindDeep("TimeText");
    const zv::Text* text = digits ? digits->GetComponent<zv::Text>() : nullptr;
    if (!text) return;
    // The display reads "ss:cc:ff" (seconds, hundredths, ten-thousandths) up to this frame.
    int s = 0, c = 0, f = 0;
    if (std::sscanf(text->text().c_str(), "%d:%d:%d", &s, &c, &f) != 3) return;
    const double shown = s + c / 100.0 + f / 10000.0;
    if (shown <= 0.0) return;
    planned_ = true;
    const double started = board.now() - shown;
    board.KeyPress(zv::Key::Space, started + kTarget + timing_model::StopError(human), 0.08);
  }

 private:
  bool planned_ = false;
};

const ModelRegistration kRegistration("time",
                                      [](Human&) { return std::make_unique<StopwatchPlayer>(); });

}  // namespace
}  // namespace calibrate

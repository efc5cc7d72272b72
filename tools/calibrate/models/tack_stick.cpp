// 反应1 (接住木棍): the upper hand lets go after a random delay and the person taps the
// moment they see the stick fall. Each press comes a simple visual reaction time after the
// drop is on screen: the person's own ex-Gaussian (mean drawn from the population), plus
// the phone's lag from the frame being drawn to its light and from the touch to the game.
// Now and then the person is caught out by the delay and presses early (an anticipation).
// Parameters and sources: content/README.md.

#include <memory>

#include "player_model.h"

namespace calibrate {
namespace {

class TackStickPlayer : public PlayerModel {
 public:
  explicit TackStickPlayer(Human& h)
      : mu_(h.Truncated(0.215, 0.030, 0.150, 0.330)),
        sigma_(h.Truncated(0.025, 0.008, 0.010, 0.050)),
        tau_(h.Truncated(0.045, 0.020, 0.010, 0.120)),
        deviceLag_(h.Truncated(0.070, 0.015, 0.040, 0.110)),
        anticipation_(h.Truncated(0.03, 0.02, 0.0, 0.10)) {}

  void See(Board& board, Human& h) override {
    zv::Node* open = board.Find("PlayArea/World/UpHandOpen");
    zv::Node* area = board.Find("TapArea");
    if (!open || !area) return;
    const bool dropped = open->activeInHierarchy();
    if (dropped && !wasDropped_) {
      // An anticipation lands somewhere in the first few frames, before the stick moves far.
      const double delay = h.Chance(anticipation_) ? h.Uniform(0.0, 0.09)
                                                   : h.ExGauss(mu_, sigma_, tau_) + deviceLag_;
      board.Tap(*area, board.now() + delay);
    }
    wasDropped_ = dropped;
  }

 private:
  double mu_;
  double sigma_;
  double tau_;
  double deviceLag_;
  double anticipation_;
  bool wasDropped_ = false;
};

const ModelRegistration kRegistration("tack_stick", [](Human& h) {
  return std::make_unique<TackStickPlayer>(h);
});

}  // namespace
}  // namespace calibrate

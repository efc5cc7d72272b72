// 反应2 (卡片分类): the front card of a stack shows a blue drop or a red flame; the person
// sends it left or right with the two buttons under the stack, one card after the other
// against a 30 s clock (a wrong card costs 5 s). Each card takes a two-choice reaction
// time (an ex-Gaussian whose mean is drawn for the person) from the moment the last card
// went; a share of the cards goes the wrong way, more often for a faster person (the
// speed-accuracy trade-off). Parameters and sources: content/README.md.

#include <algorithm>
#include <memory>

#include "player_model.h"

namespace calibrate {
namespace {

class ClassifyPlayer : public PlayerModel {
 public:
  explicit ClassifyPlayer(Human& h)
      : mu_(h.Truncated(0.42, 0.06, 0.28, 0.70)),
        sigma_(h.Truncated(0.045, 0.012, 0.02, 0.09)),
        tau_(h.Truncated(0.09, 0.035, 0.02, 0.20)),
        // Faster people err more: about 1 % more for every 40 ms under the mean.
        error_(std::clamp(h.Truncated(0.04, 0.025, 0.0, 0.15) + (0.42 - mu_) * 0.25, 0.0, 0.2)) {}

  void See(Board& board, Human& h) override {
    if (board.now() < busyUntil_) return;
    zv::Node* front = board.Find("Table/Cards/0");
    zv::Node* left = board.Find("Table/Left");
    zv::Node* right = board.Find("Table/Right");
    if (!front || !left || !right || !front->activeInHierarchy()) return;
    zv::Node* flame = front->FindChild("Icon2");
    const bool red = flame && flame->activeSelf();
    const bool wrong = h.Chance(error_);
    zv::Node* button = (red != wrong) ? right : left;
    const double when = board.now() + std::max(0.15, h.ExGauss(mu_, sigma_, tau_));
    board.Tap(*button, when, kHold);
    // The next card is looked at once this one is on its way.
    busyUntil_ = when + kHold + Board::kFrame;
  }

 private:
  static constexpr double kHold = 0.08;
  double mu_;
  double sigma_;
  double tau_;
  double error_;
  double busyUntil_ = 0.0;
};

const ModelRegistration kRegistration("classify",
                                      [](Human& h) { return std::make_unique<ClassifyPlayer>(h); });

}  // namespace
}  // namespace calibrate

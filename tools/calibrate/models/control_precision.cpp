// 控制精准: the person holds a finger down while a board grows upwards from the edge of the
// platform and lifts it when the board looks as long as the gap to the next platform plus
// the way onto it. The board that comes down is off by the person's error in judging a
// growing vertical length against a horizontal gap (a Weber-like relative error with the
// horizontal-vertical illusion's bias: a vertical looks longer, so boards come out short)
// plus the spread of the release moment (motor timing). The person aims at a point of
// the platform of their own (the middle for most). Parameters and sources: content/README.md.

#include <cmath>
#include <memory>

#include "engine/world/sprite_renderer.h"
#include "player_model.h"

namespace calibrate {
namespace {

// The board's growth in world units per second and its length when it stands ready.
constexpr double kGrowSpeed = 6.0;
constexpr float kReadyLength = 2.5f;
// Where a risen platform and a ready board rest (world units).
constexpr float kPlatformY = -10.0f;
constexpr float kBoardY = -4.75f;

float Near(float a, float b) {
  return std::fabs(a - b) < 1e-3f;
}

class ControlPrecisionPlayer : public PlayerModel {
 public:
  explicit ControlPrecisionPlayer(Human& h)
      : lengthError_(h.LogNormal(0.075, 0.35)),
        bias_(h.Truncated(-0.03, 0.03, -0.12, 0.06)),
        releaseSd_(h.LogNormal(0.050, 0.35)),
        aim_(h.Truncated(0.5, 0.1, 0.2, 0.8)),
        lapse_(h.Truncated(0.02, 0.015, 0.0, 0.08)) {}

  void See(Board& board, Human& h) override {
    zv::Node* backdrop = board.Find("Backdrop");
    zv::Node* world = board.world();
    if (!world || !backdrop) return;
    zv::Node* platforms = world->FindChild("Platforms");
    zv::Node* boards = world->FindChild("Boards");
    if (!platforms || !boards || platforms->childCount() < 2 || boards->childCount() < 1) return;
    zv::Node* next = platforms->child(platforms->childCount() - 1);
    zv::Node* wood = boards->child(boards->childCount() - 1);
    auto* nextSprite = next->GetComponent<zv::SpriteRenderer>();
    auto* woodSprite = wood->GetComponent<zv::SpriteRenderer>();
    if (!nextSprite || !woodSprite) return;
    const bool ready =
        Near(next->localPosition().y, kPlatformY) && Near(wood->localPosition().y, kBoardY) &&
        Near(wood->localRotation(), 0.0f) && Near(woodSprite->size().y, kReadyLength);
    if (!ready) {
      planned_ = false;
      return;
    }
    if (planned_) return;
    planned_ = true;
    // The gap runs from the board's foot (at the near platform's edge) to the next
    // platform's near edge; the person wants the board to end at their point on it.
    const double width = nextSprite->size().x;
    const double gap = (next->localPosition().x - width / 2.0) - (wood->localPosition().x + 0.15);
    const double wanted = gap + aim_ * width;
    double judged = wanted * (1.0 + bias_ + h.Normal(0.0, lengthError_));
    if (h.Chance(lapse_)) judged = wanted * h.Normal(1.0, 0.35);
    const double hold =
        std::max(0.0, (judged - kReadyLength) / kGrowSpeed + h.Normal(0.0, releaseSd_));
    const zv::Vec2 at = Board::ScreenCenter(*backdrop);
    const double press = board.now() + h.LogNormal(0.55, 0.3);
    board.PointerDown(Board::kPointer, at, press);
    board.PointerUp(Board::kPointer, at, press + hold);
  }

 private:
  double lengthError_;
  double bias_;
  double releaseSd_;
  double aim_;
  double lapse_;
  bool planned_ = false;
};

const ModelRegistration kRegistration("control_precision", [](Human& h) {
  return std::make_unique<ControlPrecisionPlayer>(h);
});

}  // namespace
}  // namespace calibrate

// 反应3 (躲避子弹): guns round the field fire volleys towards its middle and the person
// steers the craft out of the way with the touch stick. The person looks at the field
// every so often (a refresh interval of their own), sees the bullets nearest the craft
// (as many as they can track at once) with an error in where each one is and where it
// goes, and after a reaction time pushes the stick the way that keeps the craft clearest
// of them over the next moment, away from the field's edges. Parameters and sources:
// content/README.md.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "player_model.h"

namespace calibrate {
namespace {

constexpr const char* kAxis = "Touchpad0";
// The craft's field (local units) and its fastest speed.
constexpr float kHalfWidth = 10.3f;
constexpr float kHalfHeight = 15.3f;
constexpr double kSpeed = 12.0;
// How far ahead the person judges the bullets' paths, in steps.
constexpr double kHorizon = 0.7;
constexpr int kSteps = 7;

struct Seen {
  zv::Vec2 at;
  zv::Vec2 velocity;
};

class FlyGamePlayer : public PlayerModel {
 public:
  explicit FlyGamePlayer(Human& h)
      : reaction_(h.Truncated(0.26, 0.04, 0.18, 0.40)),
        refresh_(h.Truncated(0.16, 0.04, 0.08, 0.30)),
        tracked_(h.Index(3, 7)),
        positionError_(h.LogNormal(0.35, 0.35)),
        directionError_(h.LogNormal(0.10, 0.35)) {}

  void See(Board& board, Human& h) override {
    zv::Node* world = board.world();
    if (!world) return;
    zv::Node* craft = world->FindChild("Player");
    zv::Node* bullets = world->FindChild("Bullets");
    if (!craft || !bullets) return;
    // Where each bullet was a frame ago tells where it is going.
    std::map<const zv::Node*, zv::Vec2> now;
    std::vector<Seen> seen;
    const zv::Vec2 me = craft->localPosition();
    for (std::size_t i = 0; i < bullets->childCount(); ++i) {
      zv::Node* b = bullets->child(i);
      if (!b->activeInHierarchy()) continue;
      now[b] = b->localPosition();
      auto before = last_.find(b);
      if (before == last_.end()) continue;
      seen.push_back({b->localPosition(), (b->localPosition() - before->second) *
                                              static_cast<float>(1.0 / Board::kFrame)});
    }
    last_ = std::move(now);
    if (board.now() < nextLook_) return;
    nextLook_ = board.now() + refresh_;
    std::sort(seen.begin(), seen.end(), [me](const Seen& a, const Seen& b) {
      return (a.at - me).Length() < (b.at - me).Length();
    });
    if (seen.size() > static_cast<std::size_t>(tracked_))
      seen.resize(static_cast<std::size_t>(tracked_));
    for (Seen& s : seen) {
      s.at = s.at + zv::Vec2{static_cast<float>(h.Normal(0.0, positionError_)),
                             static_cast<float>(h.Normal(0.0, positionError_))};
      const float turn = static_cast<float>(h.Normal(0.0, directionError_));
      const float c = std::cos(turn), sn = std::sin(turn);
      s.velocity = {s.velocity.x * c - s.velocity.y * sn, s.velocity.x * sn + s.velocity.y * c};
    }
    // The stick the person settles on acts after their reaction time, from where the craft
    // will be by then.
    const zv::Vec2 start = me + velocity_ * static_cast<float>(reaction_);
    zv::Vec2 best = velocity_ * static_cast<float>(1.0 / kSpeed);
    double bestScore = -1e9;
    for (int k = -1; k < 16; ++k) {
      zv::Vec2 axis{0.0f, 0.0f};
      if (k >= 0) {
        const double a = k * 3.14159265358979 / 8.0;
        axis = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
      }
      const double score = Clearance(start, axis, seen, reaction_);
      if (score > bestScore) {
        bestScore = score;
        best = axis;
      }
    }
    velocity_ = best * static_cast<float>(kSpeed);
    board.SetAxis(kAxis, best, board.now() + reaction_);
  }

 private:
  // The closest the craft comes to a seen bullet (less a penalty near the edges) when it
  // flies with this stick over the next moment.
  static double Clearance(zv::Vec2 start, zv::Vec2 axis, const std::vector<Seen>& seen,
                          double lag) {
    double worst = 1e9;
    for (int s = 1; s <= kSteps; ++s) {
      const double t = kHorizon * s / kSteps;
      zv::Vec2 p = start + axis * static_cast<float>(kSpeed * t);
      p.x = std::clamp(p.x, -kHalfWidth, kHalfWidth);
      p.y = std::clamp(p.y, -kHalfHeight, kHalfHeight);
      for (const Seen& b : seen) {
        const zv::Vec2 q = b.at + b.velocity * static_cast<float>(t + lag);
        worst = std::min(worst, static_cast<double>((p - q).Length()));
      }
      const double edge = std::min(kHalfWidth - std::fabs(p.x), kHalfHeight - std::fabs(p.y));
      worst = std::min(worst, 2.0 + edge);
    }
    return worst;
  }

  double reaction_;
  double refresh_;
  int tracked_;
  double positionError_;
  double directionError_;
  std::map<const zv::Node*, zv::Vec2> last_;
  zv::Vec2 velocity_{0.0f, 0.0f};
  double nextLook_ = 0.0;
};

const ModelRegistration kRegistration("fly_game",
                                      [](Human& h) { return std::make_unique<FlyGamePlayer>(h); });

}  // namespace
}  // namespace calibrate

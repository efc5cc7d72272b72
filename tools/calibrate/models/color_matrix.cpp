// 色彩感知: find the one tile whose colour is off. The person sees the tiles' colours as a
// screen shows them and tells the odd one by its colour difference (Delta E) against
// their own discrimination threshold, with noise (signal detection over the grid); search
// takes longer as the grid grows and the difference nears the threshold; the tap adds a
// Fitts movement time. A wrong tap (five seconds lost, the grid stays) rules that tile out
// and the person looks again. Parameters and sources: content/README.md.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "motor.h"
#include "perception.h"
#include "player_model.h"

namespace calibrate {
namespace {

constexpr int kMaxTiles = 81;

class ColorMatrixPlayer : public PlayerModel {
 public:
  explicit ColorMatrixPlayer(Human& h)
      : jnd_(h.LogNormal(2.3, 0.35)),
        rtMu_(h.Truncated(0.42, 0.06, 0.30, 0.70)),
        slope_(h.Truncated(0.035, 0.010, 0.015, 0.070)),
        motor_(Fitts::Draw(h)) {}

  void See(Board& board, Human& h) override {
    if (board.now() < busyUntil_) return;
    std::vector<zv::Image*> tiles = ShownTiles(board);
    if (tiles.empty()) return;
    std::vector<zv::Color> colours;
    for (zv::Image* t : tiles) colours.push_back(t->color());
    if (colours != seen_) {
      seen_ = colours;
      ruledOut_.assign(tiles.size(), false);
    } else if (!ruledOut_.empty() && lastPick_ >= 0) {
      // The grid stayed after the tap: that tile was not the odd one.
      ruledOut_[static_cast<std::size_t>(lastPick_)] = true;
    }
    const int pick = Choose(colours, h);
    if (pick < 0) return;
    const double search = h.ExGauss(rtMu_, 0.05, 0.12) + Slope(colours) *
                                                             static_cast<double>(colours.size()) *
                                                             h.Uniform(0.0, 1.0);
    zv::Node* tile = tiles[static_cast<std::size_t>(pick)]->node();
    const double when = board.now() + search + motor_.MoveTime(h, 420.0, tile->rect().size().x);
    board.Tap(*tile, when);
    lastPick_ = pick;
    // The player looks again once the tap has shown its effect.
    busyUntil_ = when + 0.1 + Board::kFrame;
  }

 private:
  static std::vector<zv::Image*> ShownTiles(Board& board) {
    std::vector<zv::Image*> out;
    zv::Node* grid = board.Find("Board/Grid");
    if (!grid) return out;
    for (int i = 0; i < kMaxTiles; ++i) {
      zv::Node* n = grid->Find("Tile" + std::to_string(i));
      if (!n || !n->activeInHierarchy()) continue;
      if (auto* image = n->GetComponent<zv::Image>()) out.push_back(image);
    }
    return out;
  }

  // The colour most tiles share: the grid's base.
  static zv::Color Majority(const std::vector<zv::Color>& colours) {
    std::size_t best = 0, bestCount = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const auto count =
          static_cast<std::size_t>(std::count(colours.begin(), colours.end(), colours[i]));
      if (count > bestCount) best = i, bestCount = count;
    }
    return colours[best];
  }

  // Each tile's difference from the base in threshold units plus unit noise; the
  // strongest-looking tile not yet ruled out.
  int Choose(const std::vector<zv::Color>& colours, Human& h) const {
    const zv::Color base = Majority(colours);
    int pick = -1;
    double best = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < colours.size(); ++i) {
      if (ruledOut_[i]) continue;
      const double seen = DeltaE(colours[i], base) / jnd_ + h.Normal(0.0, 1.0);
      if (seen > best) best = seen, pick = static_cast<int>(i);
    }
    return pick;
  }

  // Seconds per tile inspected: a difference far above threshold pops out, one near it
  // is searched tile by tile.
  double Slope(const std::vector<zv::Color>& colours) const {
    const zv::Color base = Majority(colours);
    double strongest = 0.0;
    for (const zv::Color& c : colours) strongest = std::max(strongest, DeltaE(c, base));
    const double over = std::max(strongest / jnd_ - 1.0, 0.0) / 1.5;
    return slope_ / (1.0 + over * over);
  }

  double jnd_;
  double rtMu_;
  double slope_;
  Fitts motor_;
  std::vector<zv::Color> seen_;
  std::vector<bool> ruledOut_;
  int lastPick_ = -1;
  double busyUntil_ = 0.0;
};

const ModelRegistration kRegistration("color_matrix", [](Human& h) {
  return std::make_unique<ColorMatrixPlayer>(h);
});

}  // namespace
}  // namespace calibrate

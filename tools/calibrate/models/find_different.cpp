// 差异感知: two panels carry markers on the same cells except one. The person
// compares the panels place by place (comparative visual search: a fixation on
// each side and a saccade between them for every marked place), in a random
// order, and may overlook the odd place when passing it; a pass that finds
// nothing starts again. Past the person's patience they tap a marked place at a
// guess. Each answer, right or wrong, brings a new puzzle. Parameters and
// sources: content/README.md.

#include <algorithm>
#include <string>
#include <vector>

#include "motor.h"
#include "player_model.h"

namespace calibrate {
namespace {

constexpr const char* kPanels[2] = {"LeftFrame/Left", "RightFrame/Right"};

class FindDifferentPlayer : public PlayerModel {
 public:
  explicit FindDifferentPlayer(Human& h)
      : compare_(h.LogNormal(0.42, 0.25)),
        miss_(h.Truncated(0.10, 0.05, 0.01, 0.30)),
        patience_(h.LogNormal(9.0, 0.4)),
        motor_(Fitts::Draw(h)) {}

  void See(Board& board, Human& h) override {
    if (board.now() < busyUntil_) return;
    zv::Node* left = board.Find(kPanels[0]);
    zv::Node* right = board.Find(kPanels[1]);
    if (!left || !right) return;
    const std::size_t cells = std::min(left->childCount(), right->childCount());
    std::vector<int> marked;  // places with a marker on either side
    int odd = -1;
    for (std::size_t i = 0; i < cells; ++i) {
      const bool l = Marked(left->child(i)), r = Marked(right->child(i));
      if (l || r) marked.push_back(static_cast<int>(i));
      if (l != r) odd = static_cast<int>(i);
    }
    if (odd < 0 || marked.empty()) return;

    // Search: places in a random order, each compared across the panels.
    std::vector<int> order = marked;
    for (std::size_t i = order.size(); i > 1; --i)
      std::swap(order[i - 1], order[static_cast<std::size_t>(h.Index(0, static_cast<int>(i)))]);
    double spent = h.ExGauss(0.35, 0.05, 0.10);
    int pick = -1;
    for (int pass = 0; pick < 0; ++pass) {
      for (int place : order) {
        spent += h.LogNormal(compare_, 0.3);
        if (place == odd && !h.Chance(miss_)) {
          pick = place;
          break;
        }
        if (spent > patience_) break;
      }
      if (spent > patience_ && pick < 0)
        pick = order[static_cast<std::size_t>(h.Index(0, static_cast<int>(order.size())))];
    }
    zv::Node* cell = left->child(static_cast<std::size_t>(pick));
    const double when = board.now() + spent + motor_.MoveTime(h, 300.0, cell->rect().size().x);
    board.Tap(*cell, when);
    busyUntil_ = when + 0.1 + Board::kFrame;
  }

 private:
  static bool Marked(const zv::Node* cell) {
    return cell && cell->childCount() > 0 && cell->child(0)->activeSelf();
  }

  double compare_;
  double miss_;
  double patience_;
  Fitts motor_;
  double busyUntil_ = 0.0;
};

const ModelRegistration kRegistration("find_different", [](Human& h) {
  return std::make_unique<FindDifferentPlayer>(h);
});

}  // namespace
}  // namespace calibrate

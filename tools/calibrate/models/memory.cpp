// 瞬间记忆: numbered tiles light up for a moment; once the numbers go, the
// person taps the tiles in the order 1, 2, 3 ... The person reads the tiles
// while they show and recalls the order with a probability that falls off
// logistically around their own visuo-spatial span, lowered when the display is
// too short to take every tile in. A failed recall is a transposition: the
// first items come back right and then another lit tile is tapped. Taps follow
// one another at the person's pace (a decision time plus a Fitts movement).
// Parameters and sources: content/README.md.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "motor.h"
#include "player_model.h"

namespace calibrate {
namespace {

class MemoryPlayer : public PlayerModel {
 public:
  explicit MemoryPlayer(Human& h)
      : span_(h.Truncated(6.2, 1.3, 2.5, 10.0)),
        encode_(h.Truncated(0.30, 0.07, 0.15, 0.55)),
        tapPause_(h.Truncated(0.40, 0.08, 0.22, 0.75)),
        motor_(Fitts::Draw(h)) {}

  void See(Board& board, Human& h) override {
    zv::Node* tiles = board.Find("Board/Numbers");
    if (!tiles) return;
    std::map<int, zv::Node*> shown;  // number -> tile while the numbers show
    std::vector<zv::Node*> lit;      // tiles in play
    for (std::size_t i = 0; i < tiles->childCount(); ++i) {
      zv::Node* tile = tiles->child(i);
      if (!tile->activeInHierarchy()) continue;
      lit.push_back(tile);
      zv::Node* label = tile->FindChild("Text (1)");
      auto* text = label ? label->GetComponent<zv::Text>() : nullptr;
      if (text && label->activeSelf() && !text->text().empty())
        shown[std::atoi(text->text().c_str())] = tile;
    }
    if (shown.size() == lit.size() && !lit.empty()) {
      std::vector<zv::Node*> key;
      for (auto& [number, tile] : shown) key.push_back(tile);
      // A trial's numbers showing again once it is solved are not a new trial.
      if (key != order_) {
        order_ = std::move(key);
        shownSince_ = board.now();
        planned_ = false;
      }
      return;
    }
    if (planned_ || order_.empty()) return;
    // The numbers just went: recall and tap.
    planned_ = true;
    PlanRecall(board, h, board.now() - shownSince_);
  }

 private:
  void PlanRecall(Board& board, Human& h, double shownFor) {
    const int n = static_cast<int>(order_.size());
    // Items beyond what the display time let the person take in count against
    // the span.
    const double takenIn = std::min<double>(n, shownFor / encode_);
    const double load = n + std::max(0.0, n - takenIn);
    const double recall = 1.0 / (1.0 + std::exp((load - span_) / 0.6));
    std::vector<zv::Node*> taps = order_;
    if (!h.Chance(recall) && n >= 2) {
      // Transposition at a place in the second half (errors gather late in a
      // list).
      const int at = h.Index(std::min(n / 2, n - 2), n - 1);
      const int swapWith = h.Index(at + 1, n);
      std::swap(taps[static_cast<std::size_t>(at)], taps[static_cast<std::size_t>(swapWith)]);
      taps.resize(static_cast<std::size_t>(at) + 1);
    }
    double when = board.now() + h.ExGauss(0.45, 0.08, 0.15);
    zv::Vec2 from = Board::ScreenCenter(*taps.front());
    for (zv::Node* tile : taps) {
      const zv::Vec2 to = Board::ScreenCenter(*tile);
      when += motor_.MoveTime(h, (to - from).Length(), tile->rect().size().x);
      board.Tap(*tile, when);
      when += h.LogNormal(tapPause_, 0.25) * 0.5;
      from = to;
    }
  }

  double span_;
  double encode_;
  double tapPause_;
  Fitts motor_;
  bool planned_ = false;
  double shownSince_ = 0.0;
  std::vector<zv::Node*> order_;
};

const ModelRegistration kRegistration("memory",
                                      [](Human& h) { return std::make_unique<MemoryPlayer>(h); });

}  // namespace
}  // namespace calibrate

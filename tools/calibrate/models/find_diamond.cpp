// 动态视力: a 4 x 4 board shows its diamonds, covers them and slides rows or
// columns, with spare cards pushed in at one end; then the person taps where
// the diamonds went. The person encodes the diamonds shown up to their visual
// working-memory capacity and follows each one with its card as the cards move
// (multiple-object tracking): a tracked diamond can be lost on every slide,
// more often the more diamonds are tracked beyond the person's tracking
// capacity. A diamond pushed off the board is expected back on the next spare
// card that slides in (a guess between two spares entering together). The known
// diamonds are tapped first, then, for those lost, covered cards at a guess. A
// bomb ends the trial. Parameters and sources: content/README.md.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "motor.h"
#include "player_model.h"
#include "services/multilang_manager.h"

namespace calibrate {
namespace {

constexpr std::size_t kCards = 18;
constexpr std::size_t kBoardCards = 16;
// Half the board's side plus half a card, in the cards' frame.
constexpr float kBoardHalf = 260.0f;
// A card that moved further than this in one frame was put somewhere, not slid.
constexpr float kJump = 40.0f;
constexpr float kSame = 25.0f;
// The board is drawn larger than its card units.
constexpr float kScale = 1.6f;
// Seconds from a tap until the card's face shows.
constexpr double kFaceShows = 0.35;

bool OnBoard(zv::Vec2 p) {
  return std::abs(p.x) < kBoardHalf && std::abs(p.y) < kBoardHalf;
}

class FindDiamondPlayer : public PlayerModel {
 public:
  explicit FindDiamondPlayer(Human& h)
      : memory_(h.Truncated(3.5, 0.9, 1.5, 6.0)),
        tracking_(h.Truncated(3.8, 0.9, 1.5, 6.5)),
        slip_(h.Truncated(0.04, 0.02, 0.005, 0.12)),
        tapGap_(h.Truncated(0.30, 0.06, 0.18, 0.55)),
        motor_(Fitts::Draw(h)),
        remember_(MutilangManager::GetMuti("记住钻石的位置")),
        tapNow_(MutilangManager::GetMuti("点出所有钻石")) {}

  void See(Board& board, Human& h) override {
    zv::Node* cards = board.Find("Board/Cards");
    zv::Node* tip = board.Find("Tip");
    if (!cards || cards->childCount() < kCards || !tip) return;
    auto* tipText = tip->GetComponent<zv::Text>();
    const std::string said = tipText ? tipText->text() : std::string();
    std::array<zv::Vec2, kCards> now{};
    for (std::size_t k = 0; k < kCards; ++k) now[k] = cards->child(k)->anchoredPosition();
    if (!seenFrame_)
      for (std::size_t k = kBoardCards; k < kCards; ++k) rest_[k - kBoardCards] = now[k];

    if (said == remember_) {
      if (phase_ != Phase::Shown) StartTrial();
      // The covers lift and close again while the tip stays: the fullest view
      // counts.
      std::vector<zv::Vec2> open;
      for (std::size_t k = 0; k < kBoardCards; ++k)
        if (FaceShows(cards->child(k), "Diamond")) open.push_back(now[k]);
      if (open.size() >= shown_.size()) shown_ = std::move(open);
    } else if (phase_ == Phase::Shown) {
      Encode(h);
      phase_ = Phase::Watching;
    }
    if (phase_ == Phase::Watching) Track(now, h);
    if (phase_ == Phase::Watching && said == tapNow_) {
      phase_ = Phase::Tapping;
      busyUntil_ = board.now() + h.ExGauss(0.45, 0.06, 0.12);
    }
    if (phase_ == Phase::Tapping) TapNext(board, cards, h);
    last_ = now;
    seenFrame_ = true;
  }

 private:
  enum class Phase { Idle, Shown, Watching, Tapping };
  struct Belief {
    zv::Vec2 at;
    bool offBoard = false;
    bool moved = false;
  };

  static bool FaceShows(zv::Node* card, const char* face) {
    zv::Node* cover = card->FindChild("Bg");
    zv::Node* picture = card->FindChild(face);
    return cover && picture && picture->activeSelf() && cover->localScale().y < 0.5f;
  }

  void StartTrial() {
    phase_ = Phase::Shown;
    shown_.clear();
    beliefs_.clear();
    tapped_.clear();
    found_ = 0;
    lastTap_ = nullptr;
    plannedKnown_ = false;
  }

  // What the person took in of the open board: each diamond kept with the
  // chance the memory's capacity leaves for this many.
  void Encode(Human& h) {
    seen_ = static_cast<int>(shown_.size());
    const double keep = seen_ > 0 ? std::min(1.0, memory_ / seen_) : 1.0;
    for (zv::Vec2 p : shown_)
      if (h.Chance(keep)) beliefs_.push_back({p});
  }

  void Track(const std::array<zv::Vec2, kCards>& now, Human& h) {
    if (!seenFrame_) return;
    std::array<bool, kCards> jumped{};
    bool snapped = false;
    for (std::size_t k = 0; k < kCards; ++k) {
      jumped[k] = (now[k] - last_[k]).Length() > kJump;
      snapped |= k < kBoardCards && jumped[k];
    }
    for (Belief& b : beliefs_) {
      if (b.offBoard) continue;
      for (std::size_t k = 0; k < kCards; ++k) {
        if ((last_[k] - b.at).Length() > kSame) continue;
        if (!jumped[k]) {
          b.moved |= (now[k] - last_[k]).Length() > 0.5f;
          b.at = now[k];
        } else if (!OnBoard(b.at)) {
          // Its card was pushed off and put back: the diamond waits off the
          // board.
          b.offBoard = true;
        }
        break;
      }
    }
    // A spare card put at the edge to slide in brings back what went off.
    std::vector<std::size_t> entering;
    for (std::size_t k = kBoardCards; k < kCards; ++k)
      if (jumped[k] && (now[k] - rest_[k - kBoardCards]).Length() > kSame) entering.push_back(k);
    for (std::size_t k : entering) {
      const auto waiting = std::count_if(beliefs_.begin(), beliefs_.end(),
                                         [](const Belief& b) { return b.offBoard; });
      if (waiting == 0) break;
      const double chance = std::min(1.0, static_cast<double>(waiting) / entering.size());
      if (!h.Chance(chance)) continue;
      for (Belief& b : beliefs_)
        if (b.offBoard) {
          b = {now[k], false, true};
          break;
        }
    }
    if (snapped) EndOfSlide(h);
  }

  // Every slide may cost the person a tracked diamond: a small slip, and more
  // when they follow more than their tracking capacity holds.
  void EndOfSlide(Human& h) {
    const double load = static_cast<double>(beliefs_.size());
    const double over = load > 0 ? std::max(0.0, load - tracking_) / load : 0.0;
    std::vector<Belief> kept;
    for (Belief& b : beliefs_) {
      const double loss = b.moved || b.offBoard ? slip_ + 0.5 * over : slip_ * 0.25;
      b.moved = false;
      if (!h.Chance(loss)) kept.push_back(b);
    }
    beliefs_ = std::move(kept);
  }

  void TapNext(Board& board, zv::Node* cards, Human& h) {
    if (board.now() < busyUntil_) return;
    for (zv::Node* card : tapped_)
      if (FaceShows(card, "Boom")) {
        phase_ = Phase::Idle;  // a bomb ends the trial
        return;
      }
    if (found_ >= seen_) return;
    double when = board.now();
    if (!plannedKnown_) {
      // The known diamonds in one run of taps, each on the card nearest to where it is
      // believed to be.
      plannedKnown_ = true;
      for (const Belief& b : beliefs_) {
        if (b.offBoard || found_ >= seen_) continue;
        if (zv::Node* target = Nearest(cards, b.at)) when = TapCard(board, h, target, when);
      }
      beliefs_.clear();
      if (!tapped_.empty()) {
        busyUntil_ = when + kFaceShows;
        return;
      }
    }
    // The rest at a guess, one at a time, looking at each card's face.
    std::vector<zv::Node*> covered;
    for (std::size_t k = 0; k < kBoardCards; ++k)
      if (!Tapped(cards->child(k))) covered.push_back(cards->child(k));
    if (covered.empty()) return;
    zv::Node* target =
        covered[static_cast<std::size_t>(h.Index(0, static_cast<int>(covered.size())))];
    busyUntil_ = TapCard(board, h, target, when) + kFaceShows;
  }

  // Taps a card after the person's pause and the movement to it; the moment of the tap.
  double TapCard(Board& board, Human& h, zv::Node* target, double after) {
    const zv::Vec2 from = lastTap_ ? lastTap_->anchoredPosition() : zv::Vec2{0.0f, -400.0f};
    const double when = after + h.LogNormal(tapGap_, 0.2) +
                        motor_.MoveTime(h, (target->anchoredPosition() - from).Length() * kScale,
                                        target->rect().size().x * kScale);
    board.Tap(*target, when);
    tapped_.push_back(target);
    lastTap_ = target;
    ++found_;
    return when;
  }

  bool Tapped(zv::Node* card) const {
    return std::find(tapped_.begin(), tapped_.end(), card) != tapped_.end();
  }

  zv::Node* Nearest(zv::Node* cards, zv::Vec2 at) const {
    zv::Node* best = nullptr;
    float bestDistance = 1e9f;
    for (std::size_t k = 0; k < kBoardCards; ++k) {
      zv::Node* card = cards->child(k);
      const float d = (card->anchoredPosition() - at).Length();
      if (!Tapped(card) && d < bestDistance) best = card, bestDistance = d;
    }
    return best;
  }

  double memory_;
  double tracking_;
  double slip_;
  double tapGap_;
  Fitts motor_;
  std::string remember_;
  std::string tapNow_;
  Phase phase_ = Phase::Idle;
  std::vector<zv::Vec2> shown_;
  std::vector<Belief> beliefs_;
  std::vector<zv::Node*> tapped_;
  zv::Node* lastTap_ = nullptr;
  int seen_ = 0;
  int found_ = 0;
  double busyUntil_ = 0.0;
  std::array<zv::Vec2, kCards> last_{};
  // Where the spare cards wait between slides.
  std::array<zv::Vec2, kCards - kBoardCards> rest_{};
  bool seenFrame_ = false;
  bool plannedKnown_ = false;
};

const ModelRegistration kRegistration("find_diamond", [](Human& h) {
  return std::make_unique<FindDiamondPlayer>(h);
});

}  // namespace
}  // namespace calibrate

// 空间思维: a 4 x 4 map shows its skeletons and flag for a moment, is covered and turned by
// quarter turns; the person then steers the figure to the flag with arrows that act in the
// map's own frame. The person keeps as many of the skeletons as their visuo-spatial memory
// holds for the time shown; follows each quarter turn with a small chance of losing count;
// and rotates the remembered map mentally by the net turn (only ever 0°, 90° or 180° away)
// with a success that falls with the angle. A map believed at the wrong angle leads to the
// wrong cell; once there the person thinks again from what they truly remember. Every
// press can slip to another arrow. Parameters and sources: content/README.md.

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "player_model.h"

namespace calibrate {
namespace {

constexpr int kSide = 4;
constexpr int kCells = kSide * kSide;
// The arrows in the map's own frame: up, down, left, right (row, column).
constexpr std::array<const char*, 4> kArrows = {"Arrows/Up", "Arrows/Down", "Arrows/Left",
                                                "Arrows/Right"};
constexpr std::array<int, 4> kRowStep = {-1, 1, 0, 0};
constexpr std::array<int, 4> kColumnStep = {0, 0, -1, 1};

// A cell turned by quarter turns clockwise about the map's middle.
int Turned(int cell, int quarters) {
  int row = cell / kSide;
  int column = cell % kSide;
  for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) {
    const int r = column;
    const int c = kSide - 1 - row;
    row = r;
    column = c;
  }
  return row * kSide + column;
}

class SpaceThinkingPlayer : public PlayerModel {
 public:
  explicit SpaceThinkingPlayer(Human& h)
      : capacity_(h.Truncated(4.3, 1.1, 1.5, 8.0)),
        loseCount_(h.Truncated(0.04, 0.03, 0.0, 0.2)),
        rotation_(h.Normal(0.0, 1.0)),
        slip_(h.Truncated(0.02, 0.015, 0.0, 0.08)),
        think_(h.LogNormal(0.9, 0.3)) {}

  void See(Board& board, Human& h) override {
    zv::Node* map = board.Find("Board/Map");
    zv::Node* figure = board.Find("Board/Player");
    zv::Node* arrows = board.Find("Arrows");
    if (!map || !figure || !arrows || map->childCount() < kCells) return;
    if (Preview(map)) {
      Record(map);
      lastTurn_ = map->rotation();
      travelled_ = 0.0;
      believed_ = false;
      return;
    }
    travelled_ += std::fabs(std::remainder(map->rotation() - lastTurn_, 360.0));
    lastTurn_ = map->rotation();
    auto* group = arrows->GetComponent<zv::CanvasGroup>();
    const bool open = group && group->alpha() > 0.99f && figure->activeInHierarchy();
    if (!open || board.now() < busyUntil_ || !seen_) return;
    const int at = FigureCell(map, figure);
    if (at < 0) return;
    if (!believed_) Believe(h, map);
    if (at == goal_) {
      // Nothing happened here: the person thinks again from what they truly remember.
      skulls_ = remembered_;
      goal_ = flag_;
    }
    int arrow = NextArrow(at);
    if (arrow < 0) arrow = h.Index(0, 4);
    if (h.Chance(slip_)) arrow = (arrow + h.Index(1, 4)) % 4;
    const double when = board.now() + h.LogNormal(think_, 0.25) * (first_ ? 1.8 : 0.5);
    first_ = false;
    if (zv::Node* button = board.Find(kArrows[static_cast<std::size_t>(arrow)])) {
      board.Tap(*button, when);
      busyUntil_ = when + 0.3;
    }
  }

 private:
  static zv::Node* Marker(zv::Node* map, int cell, const char* name) {
    return map->child(static_cast<std::size_t>(cell))->FindChild(name);
  }

  // The map lies open with its markers: a preview (or the reveal after a map).
  static bool Preview(zv::Node* map) {
    for (int cell = 0; cell < kCells; ++cell) {
      zv::Node* cover = Marker(map, cell, "Cover");
      auto* image = cover ? cover->GetComponent<zv::Image>() : nullptr;
      if (!image || image->fillAmount() > 0.0f) return false;
    }
    return true;
  }

  void Record(zv::Node* map) {
    truth_.fill(false);
    flag_ = -1;
    count_ = 0;
    for (int cell = 0; cell < kCells; ++cell) {
      zv::Node* skull = Marker(map, cell, "Skeleton");
      zv::Node* flag = Marker(map, cell, "Flag");
      if (skull && skull->activeSelf()) {
        truth_[static_cast<std::size_t>(cell)] = true;
        ++count_;
      }
      if (flag && flag->activeSelf()) flag_ = cell;
    }
    seen_ = flag_ >= 0;
  }

  // What the person holds of the map once it is covered and turned.
  void Believe(Human& h, zv::Node* map) {
    believed_ = true;
    first_ = true;
    // Skeletons beyond the person's span are each lost with the share that does not fit.
    const double keep = std::min(1.0, capacity_ / (count_ + 1.0));
    remembered_.fill(false);
    for (int cell = 0; cell < kCells; ++cell)
      if (truth_[static_cast<std::size_t>(cell)] && h.Chance(keep))
        remembered_[static_cast<std::size_t>(cell)] = true;
    skulls_ = remembered_;
    goal_ = flag_;
    const int turns = static_cast<int>(std::lround(travelled_ / 90.0));
    const int net = static_cast<int>(std::lround(std::remainder(map->rotation(), 360.0) / 90.0));
    const double angle = std::abs(net) * 90.0;
    bool right = true;
    for (int t = 0; t < turns; ++t)
      if (h.Chance(loseCount_)) right = false;
    // Mental rotation: success falls with the angle to rotate through.
    const double rotate = 1.0 / (1.0 + std::exp(-(2.2 + 0.8 * rotation_ - 1.4 * angle / 90.0)));
    if (right && h.Chance(rotate)) return;
    const int off = h.Chance(0.5) ? 1 : -1;
    for (int cell = 0; cell < kCells; ++cell)
      skulls_[static_cast<std::size_t>(Turned(cell, off))] =
          remembered_[static_cast<std::size_t>(cell)];
    goal_ = Turned(flag_, off);
  }

  static int FigureCell(zv::Node* map, zv::Node* figure) {
    const zv::Vec2 at = figure->position();
    for (int cell = 0; cell < kCells; ++cell)
      if ((map->child(static_cast<std::size_t>(cell))->position() - at).Length() < 2.0f)
        return cell;
    return -1;
  }

  // The first arrow of a shortest way to the goal round the believed skeletons.
  int NextArrow(int from) const {
    std::array<int, kCells> firstArrow{};
    firstArrow.fill(-2);
    std::deque<int> open{from};
    firstArrow[static_cast<std::size_t>(from)] = -1;
    while (!open.empty()) {
      const int cell = open.front();
      open.pop_front();
      if (cell == goal_) return firstArrow[static_cast<std::size_t>(cell)];
      for (int a = 0; a < 4; ++a) {
        const int row = cell / kSide + kRowStep[static_cast<std::size_t>(a)];
        const int column = cell % kSide + kColumnStep[static_cast<std::size_t>(a)];
        if (row < 0 || row >= kSide || column < 0 || column >= kSide) continue;
        const int next = row * kSide + column;
        if (skulls_[static_cast<std::size_t>(next)] && next != goal_) continue;
        if (firstArrow[static_cast<std::size_t>(next)] != -2) continue;
        firstArrow[static_cast<std::size_t>(next)] =
            cell == from ? a : firstArrow[static_cast<std::size_t>(cell)];
        open.push_back(next);
      }
    }
    return -1;
  }

  double capacity_;
  double loseCount_;
  double rotation_;
  double slip_;
  double think_;
  std::array<bool, kCells> truth_{};
  std::array<bool, kCells> remembered_{};
  std::array<bool, kCells> skulls_{};
  int flag_ = -1;
  int goal_ = -1;
  int count_ = 0;
  bool seen_ = false;
  bool believed_ = false;
  bool first_ = true;
  double lastTurn_ = 0.0;
  double travelled_ = 0.0;
  double busyUntil_ = 0.0;
};

const ModelRegistration kRegistration("space_thinking", [](Human& h) {
  return std::make_unique<SpaceThinkingPlayer>(h);
});

}  // namespace
}  // namespace calibrate

// 计算能力: groups walk into the house and out of it; afterwards the person
// sets the count now inside on the two-digit pad. The person reads each group
// as it starts (a number over a large group, the figures of a small one, taken
// in at a glance) and keeps a running total; each update can go wrong by one or
// two, more often when the groups walk faster, and now and then an event passes
// unnoticed. The pad is then set by tapping the digits' up and down buttons the
// shorter way round, looking at the digit after each tap, and confirmed.
// Parameters and sources: content/README.md.

#include <cstdlib>
#include <string>

#include "engine/ui/text.h"
#include "motor.h"
#include "player_model.h"

namespace calibrate {
namespace {

class MathPlayer : public PlayerModel {
 public:
  explicit MathPlayer(Human& h)
      : slip_(h.LogNormal(0.025, 0.6)),
        lapse_(h.LogNormal(0.01, 0.7)),
        tapGap_(h.Truncated(0.24, 0.05, 0.14, 0.45)),
        motor_(Fitts::Draw(h)) {}

  void See(Board& board, Human& h) override {
    zv::Node* add = board.Find("Stage/AddGroup");
    zv::Node* pad = board.Find("NumberPad");
    if (!add || !pad) return;
    if (!pad->activeSelf()) {
      answering_ = false;
      const float x = add->anchoredPosition().x;
      // A group placed back at the street's start is a new event.
      if (x < lastX_ - 50.0f) Event(board, h);
      lastX_ = x;
      return;
    }
    if (!answering_) {
      answering_ = true;
      busyUntil_ = board.now() + h.ExGauss(0.50, 0.08, 0.15);
      target_ = std::max(0, std::min(99, total_));
      total_ = 0;
    }
    if (board.now() < busyUntil_) return;
    const int tens = Digit(board, "NumberPad/Tens/Box/Digit");
    const int units = Digit(board, "NumberPad/Units/Box/Digit");
    if (tens < 0 || units < 0) return;
    const char* button = "NumberPad/Confirm";
    if (tens != target_ / 10)
      button = Shorter(tens, target_ / 10) ? "NumberPad/Tens/Up" : "NumberPad/Tens/Down";
    else if (units != target_ % 10)
      button = Shorter(units, target_ % 10) ? "NumberPad/Units/Up" : "NumberPad/Units/Down";
    zv::Node* node = board.Find(button);
    if (!node) return;
    const double when = board.now() + h.LogNormal(tapGap_, 0.2) +
                        (node == last_ ? 0.0 : motor_.MoveTime(h, 250.0, node->rect().size().x));
    board.Tap(*node, when);
    last_ = node;
    // The digit is looked at again once the tap has shown.
    busyUntil_ = when + 0.08 + 0.12;
  }

 private:
  // Whether counting up reaches `to` from `from` in no more taps than counting
  // down.
  static bool Shorter(int from, int to) { return (to - from + 10) % 10 <= 5; }

  static int Digit(Board& board, const char* path) {
    zv::Node* n = board.Find(path);
    auto* text = n ? n->GetComponent<zv::Text>() : nullptr;
    if (!text || text->text().empty()) return -1;
    return std::atoi(text->text().c_str());
  }

  // How many a group shows: its number, or its figures when small.
  static int GroupCount(Board& board, const char* group) {
    const std::string base = std::string("Stage/") + group;
    if (zv::Node* count = board.Find(base + "/Count"))
      if (auto* text = count->GetComponent<zv::Text>(); text && !text->text().empty())
        return std::atoi(text->text().c_str());
    int shown = 0;
    if (zv::Node* figures = board.Find(base + "/Figures"))
      for (std::size_t i = 0; i < figures->childCount(); ++i)
        shown += figures->child(i)->activeSelf() ? 1 : 0;
    return shown;
  }

  void Event(Board& board, Human& h) {
    const int in = GroupCount(board, "AddGroup");
    const int out = GroupCount(board, "SubGroup");
    // Less time between events leaves less time to update the total.
    const double gap = board.now() - lastEvent_;
    if (gap > 0.3 && gap < 3.0) pace_ = kSlowestGap / gap;
    lastEvent_ = board.now();
    if (h.Chance(lapse_)) return;
    total_ += Update(h, in) - Update(h, out);
  }

  // One group taken into the total; a slip is off by one, now and then by two.
  int Update(Human& h, int count) const {
    if (count == 0 || !h.Chance(slip_ * pace_)) return count;
    const int by = h.Chance(0.8) ? 1 : 2;
    return count + (h.Chance(0.5) ? by : -by);
  }

  double slip_;
  double lapse_;
  double tapGap_;
  Fitts motor_;
  // Seconds between the events of the first, slowest step.
  static constexpr double kSlowestGap = 1.7;
  float lastX_ = 1e9f;
  double lastEvent_ = -10.0;
  double pace_ = 1.0;
  int total_ = 0;
  int target_ = 0;
  bool answering_ = false;
  double busyUntil_ = 0.0;
  zv::Node* last_ = nullptr;
};

const ModelRegistration kRegistration("math",
                                      [](Human& h) { return std::make_unique<MathPlayer>(h); });

}  // namespace
}  // namespace calibrate

// 节奏精准: the player hears the beat and taps Space along with it from the second beat on
// (timing_model's tapper), each tap at its own moment within the frame. The beat is heard,
// not seen: the model takes the moment each beat's sound is due from the game's own beat
// clock, as a listener would from the click.
#include <cmath>
#include <memory>
#include <vector>

#include "../player_model.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "speed_schedule.h"
#include "timing_model.h"

namespace calibrate {
namespace {

class TapAlongPlayer : public PlayerModel {
 public:
  void See(Board& board, Human& human) override {
    if (listening_) return;
    auto* level = board.root()->GetComponent<LevelObject_Rhythm>();
    RhythmGameSceneController* beats = level ? level->sceneController.get() : nullptr;
    if (!beats) return;
    listening_ = true;
    const std::uint64_t seed = DrawSeed(human);
    offsets_ = timing_model::TapOffsets(timing_model::DrawTapper(seed), beats->biteCount, seed);
    const double interval = beats->biteTime;
    Board* on = &board;
    // On hearing the first beat the player falls in with the pulse.
    beats->OnBeat.Add([this, on, interval](int index, double at) {
      if (index != 1) return;
      for (std::size_t k = 2; k < offsets_.size(); ++k)
        if (!std::isnan(offsets_[k]))
          on->KeyPress(zv::Key::Space, at + static_cast<double>(k - 1) * interval + offsets_[k],
                       0.06);
    });
  }

 private:
  bool listening_ = false;
  std::vector<double> offsets_;
};

const ModelRegistration kRegistration("rhythm",
                                      [](Human&) { return std::make_unique<TapAlongPlayer>(); });

}  // namespace
}  // namespace calibrate

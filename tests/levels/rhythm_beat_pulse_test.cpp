#include "levels/rhythm/rhythm_beat_pulse.h"

#include <string>

#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level_fixture.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "ui/common_game_ui.h"

namespace {

using Level = LevelObject_Rhythm;
using Controller = RhythmGameSceneController;

// Frames of 1/64 s and a beat of 0.5 s add up exactly.
constexpr double kStep = 1.0 / 64.0;

class RhythmBeatPulseTest : public leveltest::LevelTest {
 protected:
  Level* Make(int beats, int practice) {
    Level* level = MakeLevel<Level>("节奏精准", [&](Level& lo) {
      auto* c = lo.scenePrefab ? lo.scenePrefab->GetComponent<Controller>() : nullptr;
      ASSERT_TRUE(c);
      c->biteTime = 0.5f;
      c->biteCount = beats;
      c->testCount = practice;
    });
    EXPECT_TRUE(level);
    if (level) level->sceneController->OnBeat.Add([this](int, double) { ++beats_; });
    return level;
  }
  static RhythmBeatPulse* Pulse(Level* level) {
    return level->node()->GetComponentInChildren<RhythmBeatPulse>();
  }
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) zv::Engine::Instance().Frame(kStep);
  }
  int beats_ = 0;
};

TEST_F(RhythmBeatPulseTest, EveryBeatFlashesTheHaloAroundThePadAndTheFlashFades) {
  Level* level = Make(6, 2);
  ASSERT_TRUE(level);
  RhythmBeatPulse* pulse = Pulse(level);
  ASSERT_NE(pulse, nullptr);
  ASSERT_TRUE(pulse->ring);
  EXPECT_FLOAT_EQ(pulse->ring->color().a, 0.0f) << "dark before the first beat";
  float brightest = 0.0f;
  for (int beat = 1; beat <= 4; ++beat) {
    // Up to the frame the beat falls in: the flash is at its brightest there.
    while (beats_ < beat) Step(1);
    Step(1);
    EXPECT_EQ(pulse->flashes(), beat);
    brightest = pulse->ring->color().a;
    EXPECT_GT(brightest, 0.6f) << "beat " << beat;
    // Most of an interval later it has faded out again.
    Step(static_cast<int>(RhythmBeatPulse::kFlashSeconds / kStep) + 1);
    EXPECT_LT(pulse->ring->color().a, 0.01f) << "beat " << beat;
  }
}

TEST_F(RhythmBeatPulseTest, TheScoreSlotShowsANumberOnceScoringBeginsEvenWithNoPoints) {
  Level* level = Make(5, 2);
  ASSERT_TRUE(level);
  CommonGameUI* hud = CommonGameUI::Of(level);
  ASSERT_NE(hud, nullptr);
  const std::string note = hud->scoreText->text();
  EXPECT_NE(note, "0") << "the red line's note while the practice beats run";
  // No tap at all: the scoring beats score nothing, and the slot still shows the score.
  while (!level->done && beats_ < 4) Step(1);
  Step(2);
  EXPECT_EQ(hud->scoreText->text(), "0");
  EXPECT_EQ(level->score, 0);
}

}  // namespace

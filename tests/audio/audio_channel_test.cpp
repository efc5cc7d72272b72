/*
 * Checks how a channel's position moves with real time, pitch, looping, pausing and clip changes,
 * and how clips are loaded. Each test steps engine frames of a hundredth of a second by hand and
 * reads the position back, so no real waiting is needed. The channel starts with a one second clip
 * of silence, which makes positions easy to work out. The clip tests at the end load files
 * directly, without a channel.
 */
#include "engine/audio/audio_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/runtime/engine.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 100.0;

// One channel of silence; at the default rate a second is 1000 samples, so lengths like 0.5 s come
// out exact.
std::shared_ptr<AudioClip> Clip(double seconds, int rate = 1000) {
  return AudioClip::FromSamples("test", std::vector<std::int16_t>(seconds * rate, 0), 1, rate);
}

class AudioChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    channel = Engine::Instance().scene().root()->CreateChild("audio")->AddComponent<AudioChannel>();
    channel->SetClip(Clip(1.0));
  }
  void TearDown() override { Engine::Instance().Reset(); }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame. A quotient such as 0.3 / 0.01 may land just
    // below 30, and plain truncation would then drop a frame.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
      Engine::Instance().Frame(kFrame);
  }
  // Owned by its node in the engine's scene, so it is not valid after a reset.
  AudioChannel* channel = nullptr;
};

TEST_F(AudioChannelTest, TestsRunOnTheSilentBackEnd) {
  EXPECT_TRUE(AudioDevice::Instance().silent());
}

// A clip of one second played for `elapsed` real seconds, and the state expected then; `position`
// is in seconds of the clip.
struct Course {
  const char* name;
  float pitch;
  bool loop;
  double elapsed;
  bool playing;
  float position;
};

class AudioChannelCourse : public AudioChannelTest, public ::testing::WithParamInterface<Course> {};

TEST_P(AudioChannelCourse, PositionFollowsRealTimeAndPitch) {
  const Course& c = GetParam();
  channel->SetPitch(c.pitch);
  channel->SetLoop(c.loop);
  channel->Play();
  Run(c.elapsed);
  EXPECT_EQ(channel->isPlaying(), c.playing);
  EXPECT_NEAR(channel->time(), c.position, 1e-3);
}

// The position is elapsed time times pitch. At double speed 0.51 s covers 1.02 s of the clip, so
// it has ended and rewound to 0, while a looping clip wraps from 1.25 to 0.25. Pitch 0 stands
// still but still counts as playing.
INSTANTIATE_TEST_SUITE_P(
    Courses, AudioChannelCourse,
    ::testing::Values(Course{"midway", 1.0f, false, 0.25, true, 0.25f},
                      Course{"past_the_end", 1.0f, false, 1.1, false, 0.0f},
                      Course{"looping_wraps", 1.0f, true, 1.25, true, 0.25f},
                      Course{"double_speed", 2.0f, false, 0.25, true, 0.5f},
                      Course{"double_speed_ends_early", 2.0f, false, 0.51, false, 0.0f},
                      Course{"half_speed", 0.5f, false, 1.5, true, 0.75f},
                      Course{"held_at_zero_pitch", 0.0f, false, 2.0, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioChannelTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  channel->Play();
  Run(0.3);
  channel->Pause();
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_TRUE(channel->isPaused());
  Run(0.5);
  EXPECT_NEAR(channel->time(), 0.3f, 1e-3);
  channel->UnPause();
  Run(0.2);
  EXPECT_TRUE(channel->isPlaying());
  EXPECT_NEAR(channel->time(), 0.5f, 1e-3);
  // The paused time does not count towards the end.
  Run(0.49);
  // 0.3 + 0.2 + 0.49 s makes 0.99 s of the one second clip, and the next 0.02 s goes past its end.
  // Had the 0.5 s pause counted, it would have stopped before this line.
  EXPECT_TRUE(channel->isPlaying());
  Run(0.02);
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioChannelTest, StopRewindsAndPlayRestarts) {
  channel->Play();
  Run(0.4);
  channel->Play();  // again while playing: from the start
  EXPECT_NEAR(channel->time(), 0.0f, 1e-6);
  Run(0.1);
  channel->Stop();
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(channel->time(), 0.0f);
  channel->SetTime(0.6f);  // a stopped channel plays from where it is put
  channel->Play();
  Run(0.1);
  EXPECT_NEAR(channel->time(), 0.7f, 1e-3);
}

TEST_F(AudioChannelTest, RealTimeRunsWhileGameTimeIsFrozen) {
  // Sound goes by the unscaled frame time, so a game frozen with scale 0 keeps its music running.
  Engine::Instance().time().timeScale = 0.0;
  channel->Play();
  Run(0.5);
  EXPECT_NEAR(channel->time(), 0.5f, 1e-3);
}

TEST_F(AudioChannelTest, NothingPlaysWithoutAClip) {
  channel->SetClip(nullptr);
  channel->Play();
  EXPECT_FALSE(channel->isPlaying());
  channel->SetClip(Clip(0.5));
  channel->Play();
  // Setting a clip stops playback even though the new one is just as long, so callers must call
  // `Play` again.
  channel->SetClip(Clip(0.5));  // a new clip stops the old one
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioChannelTest, DeactivatingTheNodeStopsTheChannel) {
  channel->Play();
  channel->node()->SetActive(false);
  EXPECT_FALSE(channel->isPlaying());
}

TEST(AudioClipTest, GeneratedClipsHaveTheirRecipeLength) {
  struct Case {
    const char* path;
    float seconds;
  };
  for (Case c : {Case{"sounds/tick", 0.05f}, Case{"sounds/title_loop.wav", 10.0f},
                 Case{"sounds/level_complete", 1.5f}}) {
    auto clip = AssetStore::Load<AudioClip>(c.path);
    ASSERT_TRUE(clip) << c.path;
    // The tolerance is the length of a single sample, since a clip can hold whole samples only.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0f / clip->frequency()) << c.path;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
  }
}

// A source file stands in for one that is not a sound. The three samples would fill one frame of
// three channels exactly, so that refusal is about the channel count.
TEST(AudioClipTest, UnreadableFilesGiveNoClip) {
  EXPECT_EQ(AudioClip::LoadFile(ZORVANE_TEST_SOURCE_DIR "/audio/audio_channel_test.cpp"), nullptr);
  EXPECT_EQ(AudioClip::LoadFile(ZORVANE_ASSET_DIR "/sounds/no_such_sound.wav"), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("bad", {1, 2, 3}, 3, 44100), nullptr);
}

}  // namespace
}  // namespace zv

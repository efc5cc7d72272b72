/*
 * Runs AudioManager and AudioObject on simulated frames and checks how playback channels are lent,
 * paused, released and reused. The fixture acts as the host: Init receives a node, two events and
 * three getters, and Run then steps the engine and raises the update event once a frame. Tests
 * compare an object's own view (IsPlaying, audioSource, playTimer) with the manager's
 * playingAudios and freeAudios lists, which must agree after each play, stop or timeout. The last
 * test calls Init without a host and lets engine frames alone do that work.
 */
#include "services/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/engine.h"

namespace {

// One hundred frames make a simulated second, so Run(0.2) is 20 frames.
constexpr double kFrame = 1.0 / 100.0;

// Silent samples at 1000 per second, so Clip(0.2) holds 200 of them and lasts 0.2 s. The count is
// cut to a whole number.
std::shared_ptr<zv::AudioClip> Clip(double seconds) {
  return zv::AudioClip::FromSamples("test", std::vector<std::int16_t>(seconds * 1000, 0), 1, 1000);
}

// Stands in for the game manager: its node, its two events, its state and settings.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::Engine::Instance().Reset();
    owner = zv::Engine::Instance().scene().root()->CreateChild("GameManager");
    manager = std::make_unique<AudioManager>();
    // The getters capture the fixture and read its fields when called, so a test can change state
    // or settings later without a second Init.
    manager->Init({owner, &onUpdate, &onGameStateChange, [this] { return state; },
                   [this] { return settings.sound; }, [this] { return settings.music; }});
  }
  void TearDown() override {
    // The manager goes first, while the scene holding its node and the events it was given still
    // exist.
    manager.reset();
    zv::Engine::Instance().Reset();
  }
  // One frame as the game runs it: the engine's frame, then the game manager's event.
  void Run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame; a quotient landing just below a
    // whole number would otherwise lose one. Run(0.45) gives 45 frames.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
      zv::Engine::Instance().Frame(kFrame);
      onUpdate.Raise();
    }
  }
  // The state is stored before the event is raised, so a handler that asks through the getter sees
  // the new value.
  void ChangeState(GameState s) {
    state = s;
    onGameStateChange.Raise();
  }
  // Counts channels on the carrier node whether lent or idle, so a number that stays the same
  // across plays shows reuse.
  std::size_t channelsMade() const {
    return manager->gameObject->GetComponents<zv::AudioChannel>().size();
  }
  AudioObject Sound(double seconds, AudioLoopType loop = AudioLoopType::NonLoop) {
    AudioObject a;
    a.audioClip = Clip(seconds);
    a.loopType = loop;
    return a;
  }

  zv::Node* owner = nullptr;
  VoidNullFunction onUpdate;
  VoidNullFunction onGameStateChange;
  GameState state = GameState::Gaming;
  struct {
    double sound = 1.0;
    double music = 1.0;
  } settings;
  std::unique_ptr<AudioManager> manager;
};

TEST_F(AudioManagerTest, CarrierHangsUnderTheOwner) {
  ASSERT_TRUE(manager->gameObject);
  EXPECT_EQ(manager->gameObject->parent(), owner);
  EXPECT_EQ(AudioManager::Current(), manager.get());
}

// One second of sound at speed 2 takes 0.5 s: it still plays after 45 frames and has been released
// after 52.
TEST_F(AudioManagerTest, OneShotIsReleasedAfterItsLengthOverSpeed) {
  AudioObject a = Sound(1.0);
  a.speed = 2.0f;
  a.Play();
  ASSERT_TRUE(a.IsPlaying());
  zv::AudioChannel* channel = a.audioSource.get();
  ASSERT_NE(channel, nullptr);
  EXPECT_FLOAT_EQ(channel->pitch(), 2.0f);
  Run(0.45);
  EXPECT_TRUE(a.IsPlaying());
  Run(0.07);
  EXPECT_FALSE(a.IsPlaying());
  // Release clears the object's handle, moves the very same channel to the free list and drops its
  // clip.
  EXPECT_FALSE(a.audioSource);
  EXPECT_TRUE(manager->playingAudios.empty());
  ASSERT_EQ(manager->freeAudios.size(), 1u);
  EXPECT_EQ(manager->freeAudios[0].get(), channel);
  EXPECT_EQ(channel->clip(), nullptr);
}

TEST_F(AudioManagerTest, LoopPlaysUntilStopped) {
  AudioObject music = Sound(0.2, AudioLoopType::Loop);
  music.Play();
  // Five times the clip's length, so a loop that was timed like a one-shot would be gone by now.
  Run(1.0);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.audioSource->loop());
  EXPECT_EQ(manager->playingAudios.size(), 1u);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(manager->playingAudios.empty());
}

TEST_F(AudioManagerTest, GameSoundsFollowPauseAndFrozenTime) {
  AudioObject a = Sound(1.0);
  a.pauseOnGamePause = true;
  a.Play();
  Run(0.2);
  ChangeState(GameState::Pause);
  EXPECT_TRUE(a.audioSource->isPaused());
  // With pauseOnGamePause set, the timer must not count frozen time: two seconds pass here and
  // playTimer stays near 0.2.
  zv::Engine::Instance().time().timeScale = 0.0;
  Run(2.0);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_NEAR(a.playTimer, 0.2f, 1e-3);
  ChangeState(GameState::Gaming);
  zv::Engine::Instance().time().timeScale = 1.0;
  EXPECT_TRUE(a.audioSource->isPlaying());
  // 0.2 s before the pause and 0.85 s after it make 1.05 s, just past the one-second clip.
  Run(0.85);
  EXPECT_FALSE(a.IsPlaying());

}

TEST_F(AudioManagerTest, SoundsWithoutTheFlagIgnorePause) {
  AudioObject a = Sound(1.0);
  a.Play();
  ChangeState(GameState::Pause);
  EXPECT_TRUE(a.audioSource->isPlaying());
  zv::Engine::Instance().time().timeScale = 0.0;
  Run(1.05);  // real time runs on
  EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AudioManagerTest, PlayingTwiceLendsOneChannelAndRestarts) {
  AudioObject a = Sound(1.0);
  a.Play();
  Run(0.5);
  a.Play();
  EXPECT_EQ(manager->playingAudios.size(), 1u);
  EXPECT_EQ(channelsMade(), 1u);
  EXPECT_EQ(a.playTimer, 0.0f);
  EXPECT_NEAR(a.audioSource->time(), 0.0f, 1e-6);
  // Without the restart the timer would stand at 1.2 s, past the clip's end; counted from the
  // second Play it is 0.7 s.
  Run(0.7);
  EXPECT_TRUE(a.IsPlaying());  // timed from the restart
}

TEST_F(AudioManagerTest, ChannelsAreRecycled) {
  std::vector<AudioObject> sounds(5, Sound(0.1));
  for (auto& s : sounds) s.Play();
  EXPECT_EQ(channelsMade(), 5u);
  Run(0.2);
  EXPECT_EQ(manager->freeAudios.size(), 5u);
  // The second round takes the five idle channels, so the number made stays at five and the free
  // list empties.
  for (auto& s : sounds) s.Play();
  EXPECT_EQ(channelsMade(), 5u);
  EXPECT_TRUE(manager->freeAudios.empty());
}

TEST_F(AudioManagerTest, UserVolumesScaleByType) {
  settings.sound = 0.5;
  settings.music = 0.25;
  AudioObject sfx = Sound(1.0);
  sfx.volume = 0.8f;
  AudioObject bgm = Sound(1.0, AudioLoopType::Loop);
  bgm.audioType = AudioType::Music;
  sfx.Play();
  bgm.Play();
  EXPECT_FLOAT_EQ(sfx.audioSource->volume(), 0.4f);
  EXPECT_FLOAT_EQ(bgm.audioSource->volume(), 0.25f);
  settings.music = 1.0;
  // A changed setting is applied to sounds already playing through this call.
  manager->RefreshVolume();
  EXPECT_FLOAT_EQ(bgm.audioSource->volume(), 1.0f);
}

TEST_F(AudioManagerTest, NothingPlaysWithoutAClip) {
  AudioObject a;
  a.Play();
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(channelsMade(), 0u);
  a.Stop();  // idle: nothing to release
  EXPECT_TRUE(manager->freeAudios.empty());
}

TEST_F(AudioManagerTest, VariantsArePickedFromTheList) {
  AudioObject a;
  a.audioClips = {Clip(0.1), Clip(0.2), Clip(0.3)};
  // The test does not depend on which variant is chosen, only that the choice comes from the list,
  // is stored in audioClip and is what the channel plays. Later rounds also play over a sound that
  // is still running.
  for (int i = 0; i < 10; ++i) {
    a.Play();
    ASSERT_TRUE(a.IsPlaying());
    EXPECT_NE(std::find(a.audioClips.begin(), a.audioClips.end(), a.audioClip), a.audioClips.end());
    EXPECT_EQ(a.audioSource->clip(), a.audioClip);
  }
}

TEST_F(AudioManagerTest, SetSpeedReachesThePlayingChannel) {
  AudioObject a = Sound(1.0, AudioLoopType::Loop);
  a.Play();
  a.SetSpeed(1.5f);
  EXPECT_FLOAT_EQ(a.audioSource->pitch(), 1.5f);
}

// Raw channel pointers are kept because the objects' handles die with the inner scope, while the
// channels live on the manager's node. The loop has no natural end and is stopped with its object;
// the one-shot stays listed until its 0.3 s are over, after which both channels are free.
TEST_F(AudioManagerTest, OwnerGoneOneShotPlaysOutLoopStops) {
  zv::AudioChannel* shotChannel = nullptr;
  zv::AudioChannel* loopChannel = nullptr;
  {
    AudioObject shot = Sound(0.3);
    AudioObject loop = Sound(0.3, AudioLoopType::Loop);
    shot.Play();
    loop.Play();
    shotChannel = shot.audioSource.get();
    loopChannel = loop.audioSource.get();
  }
  EXPECT_FALSE(loopChannel->isPlaying());
  EXPECT_TRUE(shotChannel->isPlaying());
  EXPECT_EQ(manager->playingAudios.size(), 1u);
  Run(0.35);
  EXPECT_TRUE(manager->playingAudios.empty());
  EXPECT_EQ(manager->freeAudios.size(), 2u);
}

TEST_F(AudioManagerTest, MovedSoundKeepsPlaying) {
  std::vector<AudioObject> list;
  list.push_back(Sound(0.5));
  list[0].Play();
  // playingAudios stores the address of each object, so a move has to replace the old address with
  // the new one. Otherwise the list would point into the vector's freed storage.
  list.reserve(16);  // moves the element
  EXPECT_TRUE(list[0].IsPlaying());
  ASSERT_EQ(manager->playingAudios.size(), 1u);
  EXPECT_EQ(manager->playingAudios[0], &list[0]);
  Run(0.55);
  EXPECT_FALSE(list[0].IsPlaying());
}

TEST_F(AudioManagerTest, CopiesTakeSettingsNotTheChannel) {
  AudioObject a = Sound(1.0);
  a.volume = 0.3f;
  a.Play();
  // The copy is taken while the original plays; sharing the channel would let two objects control
  // one sound.
  AudioObject b = a;
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_FALSE(b.audioSource);
  EXPECT_EQ(b.audioClip, a.audioClip);
  EXPECT_EQ(b.volume, 0.3f);
}

TEST_F(AudioManagerTest, PlayByPathArrivesOnALaterFrame) {
  AudioObject a;
  int called = 0;
  manager->Play(&a, "sounds/click", [&] { ++called; });
  EXPECT_FALSE(a.IsPlaying());
  Run(kFrame);
  EXPECT_EQ(called, 1);
  ASSERT_TRUE(a.audioClip);
  EXPECT_TRUE(a.IsPlaying());

  AudioObject b;
  // A path that cannot be loaded never reaches the callback, so the count stays at one and the
  // object stays idle.
  manager->Play(&b, "sounds/not_there", [&] { ++called; });
  Run(0.1);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(b.IsPlaying());
}

// The object dies before its clip arrives. The pending request must then neither call back nor
// register the dead object as playing.
TEST_F(AudioManagerTest, APlayByPathForAnObjectGoneMeanwhileIsDropped) {
  int called = 0;
  {
    AudioObject a;
    manager->Play(&a, "sounds/click", [&] { ++called; });
  }
  Run(0.05);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(manager->playingAudios.empty());
}

TEST_F(AudioManagerTest, ObjectsOutliveTheirManagerSafely) {
  AudioObject a = Sound(1.0);
  a.pauseOnGamePause = true;
  a.Play();
  manager.reset();
  EXPECT_FALSE(a.IsPlaying());
  a.Stop();
  a.Play();  // no manager: nothing happens
  EXPECT_FALSE(a.IsPlaying());
  // Both events are raised once more because a handler left behind by the destroyed manager would
  // run here.
  ChangeState(GameState::Pause);
  onUpdate.Raise();
}

// No update event exists here, so 15 engine frames (0.15 s) must be enough to end a 0.1 s sound.
// The inner scope destroys the object and the manager before the engine is reset.
TEST(AudioManagerFallback, WithoutAHostTheEngineFrameDrivesHousekeeping) {
  zv::Engine::Instance().Reset();
  {
    AudioManager manager;
    manager.Init();
    EXPECT_EQ(manager.gameObject->parent(), zv::Engine::Instance().scene().root());
    AudioObject a;
    a.audioClip = Clip(0.1);
    a.Play();
    for (int i = 0; i < 15; ++i) zv::Engine::Instance().Frame(kFrame);
    EXPECT_FALSE(a.IsPlaying());
  }
  zv::Engine::Instance().Reset();
}

}  // namespace

#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/runtime/engine.h"

namespace zv {
namespace {

// Whatever this machine has (a sound server or none), a device opened in the background
// is the one a channel plays on from its first voice, as if it had been opened at once.
TEST(AudioDeviceTest, ADeviceOpenedInTheBackgroundIsTakenOverBeforeTheFirstVoice) {
  AudioDevice& device = AudioDevice::Instance();
  Engine::Instance().Reset();
  device.OpenInBackground(true);
  auto* channel =
      Engine::Instance().scene().root()->CreateChild("audio")->AddComponent<AudioChannel>();
  channel->SetClip(AudioClip::FromSamples("test", std::vector<std::int16_t>(100, 0), 1, 1000));
  channel->Play();
  EXPECT_EQ(device.backend().voiceCount(), 1);
  const bool opened = !device.silent();
  Engine::Instance().Reset();
  EXPECT_EQ(device.backend().voiceCount(), 0);
  EXPECT_EQ(device.Open(true), opened);

  device.OpenInBackground(false);
  EXPECT_TRUE(device.silent());
  // Waiting when nothing is opening does nothing.
  device.FinishOpening();
  EXPECT_TRUE(device.silent());
}

}  // namespace
}  // namespace zv

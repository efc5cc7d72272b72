#pragma once

#include "engine/audio/audio_backend.h"

namespace zv {

// The back-end without an audio device (CI, headless, --mute): commands are accepted
// and nothing is heard.
class SilentAudioBackend final : public AudioBackend {
 public:
  bool silent() const override { return true; }
  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;
  void SetClip(Voice, const AudioClip*) override {}
  void Start(Voice, float) override {}
  void Pause(Voice) override {}
  void Stop(Voice) override {}
  void SetVolume(Voice, float) override {}
  void SetPitch(Voice, float) override {}
  void SetLoop(Voice, bool) override {}
  void ForgetClip(const AudioClip*) override {}
  int voiceCount() const override { return voices_; }

 private:
  Voice next_ = 0;
  int voices_ = 0;
};

}  // namespace zv

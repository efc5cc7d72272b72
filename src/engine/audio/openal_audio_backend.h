#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace zv {

// Channels as OpenAL sources on the default output device; clips become OpenAL buffers
// the first time they are bound.
class OpenAlAudioBackend final : public AudioBackend {
 public:
  // nullptr (and a plain log line) when there is no usable device.
  static std::unique_ptr<OpenAlAudioBackend> Open();
  ~OpenAlAudioBackend() override;

  bool silent() const override { return false; }
  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;
  void SetClip(Voice voice, const AudioClip* clip) override;
  void Start(Voice voice, float positionSeconds) override;
  void Pause(Voice voice) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetLoop(Voice voice, bool loop) override;
  void ForgetClip(const AudioClip* clip) override;
  int voiceCount() const override { return voices_; }

 private:
  struct Handles;
  explicit OpenAlAudioBackend(std::unique_ptr<Handles> handles);
  unsigned BufferFor(const AudioClip* clip);
  void Check(const char* what);

  std::unique_ptr<Handles> handles_;
  std::unordered_map<const AudioClip*, unsigned> buffers_;
  int voices_ = 0;
  bool reportedError_ = false;
};

}  // namespace zv

#pragma once

#include <cstdint>

namespace zv {

class AudioClip;

// What makes channels audible. Channels keep their own play state (see AudioChannel);
// a back-end only mirrors the commands onto the sound output, so the game behaves the
// same with a device and without one.
class AudioBackend {
 public:
  // 0 is never a voice.
  using Voice = std::uint32_t;

  virtual ~AudioBackend() = default;
  virtual bool silent() const = 0;
  virtual Voice CreateVoice() = 0;
  virtual void DestroyVoice(Voice voice) = 0;
  // Binds a clip (nullptr: none) to a stopped voice.
  virtual void SetClip(Voice voice, const AudioClip* clip) = 0;
  // Plays the bound clip from a position in seconds.
  virtual void Start(Voice voice, float positionSeconds) = 0;
  virtual void Pause(Voice voice) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  virtual void SetPitch(Voice voice, float pitch) = 0;
  virtual void SetLoop(Voice voice, bool loop) = 0;
  // The clip is going away; drop whatever was made from it.
  virtual void ForgetClip(const AudioClip* clip) = 0;
  virtual int voiceCount() const = 0;
};

}  // namespace zv

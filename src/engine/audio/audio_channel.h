#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace zv {

// Plays one clip at a time with a volume, a pitch and a loop flag. The play state is
// kept here, on the engine's real-time clock (it runs while game time is frozen), so it
// is the same with or without a device: the position advances by real time × pitch, a
// clip that does not loop stops at its end, a looping one wraps.
class AudioChannel : public ClonableComponent<AudioChannel> {
 public:
  enum class State { Stopped, Playing, Paused };

  AudioChannel() = default;
  // A copy has the clip and settings and starts stopped.
  AudioChannel(const AudioChannel& other);
  ~AudioChannel() override;

  // Stops the channel and binds another clip (nullptr: none); the position returns to 0.
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }

  float volume() const { return volume_; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  // Playback speed; 1 is normal, 2 an octave up and twice as fast, 0 holds the sound.
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // Plays from the current position; a channel that is playing or paused starts over
  // from the beginning. Without a clip nothing happens.
  void Play();
  void Pause();
  // Continues a paused channel where it stopped.
  void UnPause();
  // Stops and rewinds.
  void Stop();

  // Playing and not paused (false once a one-shot clip has reached its end).
  bool isPlaying() const;
  bool isPaused() const { return state() == State::Paused; }
  State state() const;
  // Playback position in seconds of the clip.
  float time() const;
  // Moves the playback position (clamped into the clip).
  void SetTime(float seconds);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Brings the clock-based state up to the engine's current real time.
  void Advance() const;
  AudioBackend::Voice EnsureVoice();
  void ReleaseVoice();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  mutable State state_ = State::Stopped;
  mutable double position_ = 0.0;  // seconds of clip at anchor_
  mutable double anchor_ = 0.0;    // engine real time when position_ was taken
  AudioBackend::Voice voice_ = 0;
};

}  // namespace zv

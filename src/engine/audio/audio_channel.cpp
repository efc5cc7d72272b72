/*
 * Computes playback from the engine's unscaled clock and sends each command on to the back-end,
 * whose own position is never read back. The pair position_ and anchor_ describes a playing
 * channel, and Advance folds the time since the anchor into the position. Whatever changes the
 * rate, the loop flag or the position calls Advance first, so time already played is settled under
 * the old values. A back-end voice is created only once a clip is bound or played.
 */
#include "engine/audio/audio_channel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/runtime/engine.h"

namespace zv {
namespace {
double Now() {
  return Engine::Instance().time().unscaledTime;
}
AudioBackend& Backend() {
  return AudioDevice::Instance().backend();
}
}  // namespace

AudioChannel::AudioChannel(const AudioChannel& other)
    : ClonableComponent(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {
  if (clip_) AudioDevice::Instance().backend().SetClip(EnsureVoice(), clip_.get());
}

AudioChannel::~AudioChannel() {
  ReleaseVoice();
}

// The setters skip the back-end while there is no voice, so the stored settings are handed over
// here. If the back-end returns 0, the next call tries again.
AudioBackend::Voice AudioChannel::EnsureVoice() {
  if (voice_ == 0) {
    voice_ = Backend().CreateVoice();
    Backend().SetVolume(voice_, volume_);
    Backend().SetPitch(voice_, pitch_);
    Backend().SetLoop(voice_, loop_);
  }
  return voice_;
}

void AudioChannel::ReleaseVoice() {
  if (voice_ == 0) return;
  // Unbind before the clip can go, so the back-end never holds a clip that is gone.
  Backend().SetClip(voice_, nullptr);
  Backend().DestroyVoice(voice_);
  voice_ = 0;
}

// From position 1.0 at pitch 2, half a second gives 2.0; in a 1.5 s clip that wraps to 0.5 when
// looping and otherwise stops at 0. It is const because the getters call it, hence the mutable
// fields.
void AudioChannel::Advance() const {
  if (state_ != State::Playing) return;
  double now = Now();
  double length = clip_ ? clip_->length() : 0.0;
  double pos = position_ + (now - anchor_) * pitch_;
  // A missing or empty clip ends at once, which also keeps a zero length out of fmod.
  if (length <= 0.0) {
    state_ = State::Stopped;
    position_ = 0.0;
  } else if (pos >= length) {
    if (loop_) {
      position_ = std::fmod(pos, length);
    } else {
      state_ = State::Stopped;
      position_ = 0.0;
    }
  } else {
    position_ = pos;
  }
  anchor_ = now;
}

void AudioChannel::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  if (clip_ == clip) return;
  // The voice moves to the new clip before the assignment below can free the old one, as OpenAL
  // will not delete a buffer still attached to a source.
  if (voice_ != 0 || clip) Backend().SetClip(EnsureVoice(), clip.get());
  clip_ = std::move(clip);
}

void AudioChannel::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != 0) Backend().SetVolume(voice_, volume_);
}

void AudioChannel::SetPitch(float pitch) {
  // Without this, one second played at pitch 1 would count as two after a change to pitch 2.
  Advance();
  pitch_ = std::max(0.0f, pitch);
  if (voice_ != 0) Backend().SetPitch(voice_, pitch_);
}

void AudioChannel::SetLoop(bool loop) {
  Advance();
  loop_ = loop;
  if (voice_ != 0) Backend().SetLoop(voice_, loop_);
}

void AudioChannel::Play() {
  if (!clip_) return;
  Advance();
  // A stopped channel keeps its position, so SetTime followed by Play starts from the chosen
  // point.
  if (state_ != State::Stopped) position_ = 0.0;
  state_ = State::Playing;
  anchor_ = Now();
  Backend().Start(EnsureVoice(), static_cast<float>(position_));
}

void AudioChannel::Pause() {
  Advance();
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  Backend().Pause(voice_);
}

void AudioChannel::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Restarting the anchor leaves the paused time out of the position.
  anchor_ = Now();
  Backend().Start(EnsureVoice(), static_cast<float>(position_));
}

void AudioChannel::Stop() {
  state_ = State::Stopped;
  position_ = 0.0;
  if (voice_ != 0) Backend().Stop(voice_);
}

AudioChannel::State AudioChannel::state() const {
  Advance();
  return state_;
}

bool AudioChannel::isPlaying() const {
  return state() == State::Playing;
}

float AudioChannel::time() const {
  Advance();
  return static_cast<float>(position_);
}

void AudioChannel::SetTime(float seconds) {
  Advance();
  double length = clip_ ? clip_->length() : 0.0;
  // The very end is allowed; a playing channel then stops or wraps at the next Advance.
  position_ = std::clamp(static_cast<double>(seconds), 0.0, std::max(0.0, length));
  anchor_ = Now();
  if (state_ == State::Playing) Backend().Start(voice_, static_cast<float>(position_));
}

void AudioChannel::OnDisable() {
  Stop();
}

void AudioChannel::OnDestroy() {
  Stop();
  ReleaseVoice();
}

}  // namespace zv

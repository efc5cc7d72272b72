/*
 * Runs one sound's life on a channel borrowed from the audio manager. Play passes the object to
 * the current manager, and InvokePlayByManager then sets up and starts the channel. OnUpdate
 * advances the timer and marks a finished one-shot, while OnDone ends the pause subscription.
 * Copies carry settings only; moves also carry the run state, with the manager told of the new
 * address.
 */
#include "services/audio_object.h"

#include "engine/runtime/engine.h"
#include "services/audio_manager.h"
#include "services/expand.h"

AudioObject::AudioObject(const AudioObject& other) : AudioSettings(other) {}

AudioObject& AudioObject::operator=(const AudioObject& other) {
  if (this != &other) {
    // Gives up this object's own channel before its settings are replaced.
    Stop();
    CopySettings(other);
  }
  return *this;
}

AudioObject::AudioObject(AudioObject&& other) noexcept : AudioSettings(other) {
  TakeRunState(other);
}

AudioObject& AudioObject::operator=(AudioObject&& other) noexcept {
  if (this != &other) {
    Stop();
    CopySettings(other);
    TakeRunState(other);
  }
  return *this;
}

AudioObject::~AudioObject() {
  if (manager_) manager_->Orphan(this);
}

void AudioObject::CopySettings(const AudioObject& other) {
  static_cast<AudioSettings&>(*this) = other;
}

// Rebind needs manager_ set here first. Clearing the source's manager_ afterwards keeps its
// destructor from calling Orphan for a sound that now lives here. life_ is not transferred.
void AudioObject::TakeRunState(AudioObject& other) {
  audioSource = other.audioSource;
  playTimer = other.playTimer;
  isPlayDone = other.isPlayDone;
  isPlaying = other.isPlaying;
  manager_ = other.manager_;
  followsGameState_ = other.followsGameState_;
  if (manager_) manager_->Rebind(&other, this);
  other.audioSource.Reset();
  other.playTimer = 0.0f;
  other.isPlayDone = false;
  other.isPlaying = false;
  other.manager_ = nullptr;
  other.followsGameState_ = false;
}

void AudioObject::Play() {
  AudioManager* manager = AudioManager::Current();
  if (!manager) return;
  if (!audioClip && audioClips.empty()) return;
  // One object never holds two channels: a repeated play restarts the sound.
  if (isPlaying) Stop();
  manager->Play(this);
  // Subscribes after the Stop above, because stopping drops the pause subscription.
  if (pauseOnGamePause) manager->Follow(this);
}

void AudioObject::Stop() {
  if (AudioManager* manager = manager_ ? manager_ : AudioManager::Current())
    manager->SetAudioDone(this);
}

void AudioObject::SetSpeed(float newSpeed) {
  speed = newSpeed;
  if (zv::AudioChannel* channel = audioSource.get()) channel->SetPitch(speed);
}

void AudioObject::RefreshVolume() {
  AudioManager* manager = manager_ ? manager_ : AudioManager::Current();
  zv::AudioChannel* channel = audioSource.get();
  // Without a channel nothing is applied; InvokePlayByManager calls this again at the next start.
  if (!manager || !channel) return;
  if (audioType == AudioType::Music)
    channel->SetVolume(volume * manager->musicVolume());
  else if (audioType == AudioType::Sound)
    channel->SetVolume(volume * manager->soundVolume());
}

void AudioObject::RefreshPauseState() {
  AudioManager* manager = manager_ ? manager_ : AudioManager::Current();
  zv::AudioChannel* channel = audioSource.get();
  if (!manager || !channel) return;
  GameState state = manager->currentGameState();
  if (state == GameState::Pause)
    channel->Pause();
  else if (state == GameState::Gaming && isPlaying)
    channel->UnPause();
}

// Needs manager_ set beforehand, otherwise it returns without starting anything.
void AudioObject::InvokePlayByManager(zv::AudioChannel* channel) {
  if (!manager_ || !channel) return;
  playTimer = 0.0f;
  isPlayDone = false;
  manager_->playingAudios.push_back(this);
  audioSource = channel;
  // The pick overwrites audioClip, so OnUpdate measures the length of the clip really playing.
  if (!audioClips.empty()) audioClip = Expand::GetRandom(audioClips, false);
  channel->SetClip(audioClip);
  // Must follow the audioSource assignment, as the volume goes to that channel.
  RefreshVolume();
  channel->SetPitch(speed);
  channel->SetLoop(loopType == AudioLoopType::Loop);
  channel->SetTime(0.0f);
  channel->Play();
  isPlaying = true;
}

void AudioObject::OnUpdate() {
  const zv::Time& time = zv::Engine::Instance().time();
  // Game sounds follow game time, so a paused or frozen game holds their end too.
  playTimer += static_cast<float>(pauseOnGamePause ? time.deltaTime : time.unscaledDeltaTime);
  if (loopType == AudioLoopType::NonLoop) {
    float length = audioClip ? audioClip->length() : 0.0f;
    // A 3-second clip at speed 1.5 is done once playTimer reaches 2 seconds.
    if (playTimer >= length / speed) isPlayDone = true;
  }
}

void AudioObject::OnDone() {
  if (manager_) manager_->Unfollow(this);
  followsGameState_ = false;
}

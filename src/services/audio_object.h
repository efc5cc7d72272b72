#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/object.h"

class AudioManager;

enum class AudioType { Sound = 0, Music = 1 };
enum class AudioLoopType { NonLoop = 0, Loop = 1 };
// Declared beside the others; nothing reads it.
enum class AudioUpdateType { Normal = 0, Unscale = 1 };

// What a copy of an audio object takes over: the authored clip and settings.
struct AudioSettings {
  std::shared_ptr<zv::AudioClip> audioClip;
  std::vector<std::shared_ptr<zv::AudioClip>> audioClips;
  AudioLoopType loopType = AudioLoopType::NonLoop;
  AudioType audioType = AudioType::Sound;
  float speed = 1.0f;
  float volume = 1.0f;
  bool pauseOnGamePause = false;

  bool operator==(const AudioSettings&) const = default;
};

// One sound a screen or level can make. Its owner authors the clip and settings and
// calls Play and Stop; the audio manager lends it a channel while it plays.
//
// Copies take the authored settings only and start idle. Moving a playing object keeps
// it playing at its new address. When a playing object is destroyed, a one-shot sound
// plays out (the manager keeps it to its end) and a looping one stops, as nothing could
// stop it any more.
class AudioObject : public AudioSettings {
 public:
  zv::Handle<zv::AudioChannel> audioSource;
  float playTimer = 0.0f;
  bool isPlayDone = false;
  bool isPlaying = false;

  AudioObject() = default;
  AudioObject(const AudioObject& other);
  AudioObject& operator=(const AudioObject& other);
  AudioObject(AudioObject&& other) noexcept;
  AudioObject& operator=(AudioObject&& other) noexcept;
  ~AudioObject();
  // Equal when the authored settings are: the run state is not part of what it is.
  bool operator==(const AudioObject& other) const {
    return static_cast<const AudioSettings&>(*this) == other;
  }

  // Starts the sound from the beginning (a sound already playing restarts).
  void Play();
  // Releases the sound's channel; on an idle object it only drops the pause subscription.
  void Stop();
  bool IsPlaying() const { return isPlaying; }
  // Changes the playback speed at once, also of a sound that is playing.
  void SetSpeed(float speed);
  // Applies the user's sound or music volume to the channel.
  void RefreshVolume();
  // Follows the game state: Pause pauses the channel, Gaming resumes a playing sound.
  void RefreshPauseState();

  // For the audio manager.
  void InvokePlayByManager(zv::AudioChannel* audioSource);
  void OnUpdate();
  void OnDone();

 private:
  friend class AudioManager;
  void CopySettings(const AudioObject& other);
  void TakeRunState(AudioObject& other);

  // The manager this object is playing on or subscribed to; cleared by the manager when
  // it goes away first.
  AudioManager* manager_ = nullptr;
  bool followsGameState_ = false;
  // Lets a load finishing in a later frame find out whether this object still exists.
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/scene/node.h"
#include "services/audio_object.h"
#include "services/game_state.h"
#include "services/void_null_function.h"

// What the audio manager uses of the game manager that owns it. Init takes it so the
// manager does not depend on the game manager's class; empty parts fall back to neutral
// behaviour (carrier at the scene root, housekeeping on the engine's frame, state Null,
// default volumes).
struct AudioManagerHost {
  zv::Node* node = nullptr;                       // the carrier of channels goes under it
  VoidNullFunction* OnUpdate = nullptr;           // the per-frame event
  VoidNullFunction* OnGameStateChange = nullptr;  // raised after the game state changed
  std::function<GameState()> currentGameState;    // the state after the change
  std::function<double()> soundVolume;            // the user's sound-effect volume
  std::function<double()> musicVolume;            // the user's music volume
};

// Plays every sound and music track of the game on recycled audio channels, with the
// user's volumes, pausing game sounds while the game is paused and releasing one-shot
// sounds when they have played their length. Main thread only.
class AudioManager {
 public:
  // The carrier of all channels this manager made (a child of the game manager's node).
  zv::Handle<zv::Node> gameObject;
  // Channels lent to nobody; a stack, last in first out.
  std::vector<zv::Handle<zv::AudioChannel>> freeAudios;
  // Sounds holding a channel, in the order they started.
  std::vector<AudioObject*> playingAudios;

  AudioManager() = default;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;
  ~AudioManager();

  // Creates the carrier and subscribes OnUpdate to the host's per-frame event (or, with
  // none given, to the engine's frame). The manager becomes the one AudioObject plays on.
  void Init(AudioManagerHost host = {});
  // Per-frame housekeeping: advances play timers and releases finished one-shot sounds.
  void OnUpdate();
  // A free channel, or a new one on the carrier when none is free.
  zv::AudioChannel* GetFreeAudioSource();
  void Play(AudioObject* audioObject);
  // Loads a clip by asset path (no caching) and, when it has arrived, plays it on the
  // object like Play(audioObject), then calls callback.
  void Play(AudioObject* audioObject, const std::string& audioPath, std::function<void()> callback);
  // Releases a sound: its channel goes back to the free stack.
  void SetAudioDone(AudioObject* audioObject);
  // Applies the current user volumes to every playing sound.
  void RefreshVolume();

  // The manager AudioObject plays on (the last one initialised), or nullptr.
  static AudioManager* Current();
  float soundVolume() const;
  float musicVolume() const;
  GameState currentGameState() const;

 private:
  friend class AudioObject;
  void Follow(AudioObject* audioObject);
  void Unfollow(AudioObject* audioObject);
  void OnGameStateChange();
  // The object at from now lives at to.
  void Rebind(AudioObject* from, AudioObject* to);
  // A playing object is being destroyed.
  void Orphan(AudioObject* dying);

  AudioManagerHost host_;
  std::vector<AudioObject*> stateFollowers_;
  std::vector<std::unique_ptr<AudioObject>> orphans_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  zv::Event<>::Id engineFrame_ = 0;
};

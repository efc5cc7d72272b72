/*
 * Lends audio channels to sounds and takes them back. Play takes a channel from freeAudios, or
 * adds one to the carrier node, and InvokePlayByManager enters the sound in playingAudios.
 * OnUpdate then advances the timers and passes finished sounds to SetAudioDone, which returns the
 * channel. The lists hold raw pointers, so an object that moves or dies while attached reports
 * through Rebind or Orphan. Init has to run before AudioObject::Play can find a manager through
 * Current.
 */
#include "services/audio_manager.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "services/assets_manager.h"

namespace {
AudioManager* gCurrent = nullptr;

template <typename T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

AudioManager* AudioManager::Current() {
  return gCurrent;
}

AudioManager::~AudioManager() {
  // A newer manager may already have registered itself, so the pointer is cleared just when it
  // still names this one.
  if (gCurrent == this) gCurrent = nullptr;
  if (engineFrame_ != 0) zv::Engine::Instance().onAfterUpdate.Remove(engineFrame_);
  // Sounds still out go silent and idle; they must not call back into this manager.
  for (AudioObject* a : playingAudios) {
    if (zv::AudioChannel* channel = a->audioSource.get()) channel->Stop();
    a->audioSource.Reset();
    a->isPlaying = false;
    a->isPlayDone = false;
    a->playTimer = 0.0f;
    a->manager_ = nullptr;
    a->followsGameState_ = false;
  }
  for (AudioObject* a : stateFollowers_) {
    a->manager_ = nullptr;
    a->followsGameState_ = false;
  }
  playingAudios.clear();
  stateFollowers_.clear();
  // The orphans die with manager_ already null, so their destructors do not call Orphan on a
  // manager being torn down.
  orphans_.clear();
  if (zv::Node* carrier = gameObject.get()) zv::Scene::Destroy(carrier);
}

void AudioManager::Init(AudioManagerHost host) {
  host_ = std::move(host);
  gCurrent = this;
  zv::Node* parent = host_.node ? host_.node : zv::Engine::Instance().scene().root();
  gameObject = parent->CreateChild("AudioManager");
  // The host's events may outlive this manager (a new one is made on every boot), so
  // the handlers check that it is still there.
  std::weak_ptr<char> alive = alive_;
  if (host_.OnUpdate) {
    host_.OnUpdate->Add([this, alive] {
      if (!alive.expired()) OnUpdate();
    });
  } else {
    // This subscription is removed by id in the destructor, so its handler needs no alive check.
    engineFrame_ = zv::Engine::Instance().onAfterUpdate.Add([this] { OnUpdate(); });
  }
  if (host_.OnGameStateChange) {
    host_.OnGameStateChange->Add([this, alive] {
      if (!alive.expired()) OnGameStateChange();
    });
  }
}

void AudioManager::OnUpdate() {
  // Finished sounds are collected first because SetAudioDone erases from playingAudios, which
  // would invalidate the iterators of the loop.
  std::vector<AudioObject*> done;
  for (AudioObject* a : playingAudios) {
    a->OnUpdate();
    if (a->isPlayDone) done.push_back(a);
  }
  for (AudioObject* a : done) SetAudioDone(a);
}

zv::AudioChannel* AudioManager::GetFreeAudioSource() {
  // Handles whose channel no longer exists are dropped until a live one turns up or the stack is
  // empty.
  while (!freeAudios.empty()) {
    zv::Handle<zv::AudioChannel> channel = freeAudios.back();
    freeAudios.pop_back();
    if (channel) return channel.get();
  }
  if (!gameObject) {
    // The scene was reset under the manager; carry on with a new carrier.
    gameObject = zv::Engine::Instance().scene().root()->CreateChild("AudioManager");
  }
  return gameObject->AddComponent<zv::AudioChannel>();
}

// The object must not be playing already: it would be entered in playingAudios twice and lose
// track of its first channel.
void AudioManager::Play(AudioObject* audioObject) {
  if (!audioObject) return;
  zv::AudioChannel* channel = GetFreeAudioSource();
  // Set before the call, as InvokePlayByManager returns at once without a manager.
  audioObject->manager_ = this;
  audioObject->InvokePlayByManager(channel);
}

void AudioManager::Play(AudioObject* audioObject, const std::string& audioPath,
                        std::function<void()> callback) {
  if (!audioObject) return;
  std::weak_ptr<char> alive = alive_;
  std::weak_ptr<char> target = audioObject->life_;
  AssetsManager::LoadAssets<zv::AudioClip>(
      audioPath,
      [this, alive, target, audioObject,
       callback = std::move(callback)](std::shared_ptr<zv::AudioClip> clip) {
        // The load arrives a frame later: the manager or the object may be gone.
        if (alive.expired() || target.expired()) return;
        if (audioObject->isPlaying) SetAudioDone(audioObject);
        audioObject->audioClip = std::move(clip);
        Play(audioObject);
        if (callback) callback();
      },
      false);
}

void AudioManager::SetAudioDone(AudioObject* audioObject) {
  if (!audioObject) return;
  zv::AudioChannel* channel = audioObject->audioSource.get();
  if (audioObject->isPlaying) {
    // The channel may be gone by now; the object is still reset, but nothing goes back to the
    // stack.
    if (channel) {
      freeAudios.emplace_back(channel);
      channel->Stop();
    }
    audioObject->isPlayDone = false;
    audioObject->playTimer = 0.0f;
    if (channel) channel->SetClip(nullptr);
    audioObject->audioSource.Reset();
    audioObject->isPlaying = false;
    Erase(playingAudios, audioObject);
  } else if (channel) {
    freeAudios.emplace_back(channel);
    channel->Stop();
    channel->SetClip(nullptr);
    audioObject->audioSource.Reset();
  }
  audioObject->OnDone();
  // OnDone reaches Unfollow through manager_, so the pointer is cleared after it. It has to be
  // null before an orphan is erased below, or the orphan's destructor would call Orphan again.
  audioObject->manager_ = nullptr;
  // A sound whose owner is gone ends here.
  auto orphan = std::find_if(orphans_.begin(), orphans_.end(),
                             [audioObject](const auto& o) { return o.get() == audioObject; });
  if (orphan != orphans_.end()) orphans_.erase(orphan);
}

void AudioManager::RefreshVolume() {
  for (AudioObject* a : playingAudios) a->RefreshVolume();
}

float AudioManager::soundVolume() const {
  return host_.soundVolume ? static_cast<float>(host_.soundVolume()) : 1.0f;
}

float AudioManager::musicVolume() const {
  return host_.musicVolume ? static_cast<float>(host_.musicVolume()) : 1.0f;
}

GameState AudioManager::currentGameState() const {
  return host_.currentGameState ? host_.currentGameState() : GameState::Null;
}

void AudioManager::Follow(AudioObject* audioObject) {
  // A repeated call must not enter the object twice.
  if (std::find(stateFollowers_.begin(), stateFollowers_.end(), audioObject) ==
      stateFollowers_.end())
    stateFollowers_.push_back(audioObject);
  audioObject->followsGameState_ = true;
  audioObject->manager_ = this;
}

void AudioManager::Unfollow(AudioObject* audioObject) {
  Erase(stateFollowers_, audioObject);
}

void AudioManager::OnGameStateChange() {
  // Walks a copy and checks each entry against the live list, so a follower removed during the
  // pass is skipped.
  auto followers = stateFollowers_;
  for (AudioObject* a : followers)
    if (std::find(stateFollowers_.begin(), stateFollowers_.end(), a) != stateFollowers_.end())
      a->RefreshPauseState();
}

// Swaps the address in place, which keeps the start order in playingAudios; an object in neither
// list changes nothing.
void AudioManager::Rebind(AudioObject* from, AudioObject* to) {
  std::replace(playingAudios.begin(), playingAudios.end(), from, to);
  std::replace(stateFollowers_.begin(), stateFollowers_.end(), from, to);
}

// Called from the object's destructor while its members are still intact, so a move can hand
// channel and timer to a heap object. A 5 s clip destroyed after 2 s at speed 1 plays its last 3 s
// there. Both branches leave dying with a null manager_.
void AudioManager::Orphan(AudioObject* dying) {
  if (dying->isPlaying && dying->loopType == AudioLoopType::NonLoop) {
    // Let the one-shot play out; the manager keeps it until its end.
    orphans_.push_back(std::make_unique<AudioObject>(std::move(*dying)));
  } else {
    SetAudioDone(dying);
  }
}

/*
 * Loads audio clips by asset path, logs a miss, and assigns the result to sound objects.
 */
#include "services/sound_loader.h"

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

std::shared_ptr<zv::AudioClip> LoadSoundClip(std::string_view path) {
  auto clip = zv::AssetStore::Load<zv::AudioClip>(std::string(path));
  if (!clip) zv::Log::Errorf("找不到音效{}", path);
  return clip;
}

void LoadSound(AudioObject& audio, std::string_view path) {
  // A failed load replaces an earlier clip with null.
  audio.audioClip = LoadSoundClip(path);
}

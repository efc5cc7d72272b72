#pragma once

#include <memory>
#include <string_view>

#include "services/audio_object.h"

namespace zv {
class AudioClip;
}

// The clip of a sound by asset path ("sounds/click"); a missing file is logged and answered
// with none, so the sound is silent and the game plays on.
std::shared_ptr<zv::AudioClip> LoadSoundClip(std::string_view path);
// Gives the sound object the clip at the asset path.
void LoadSound(AudioObject& audio, std::string_view path);

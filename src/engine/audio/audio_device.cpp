#include "engine/audio/audio_device.h"

#include "engine/audio/openal_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace zv {

AudioDevice& AudioDevice::Instance() {
  // Never destroyed: channels and clips released during exit still reach it.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

// Starting with a silent back-end lets backend() be dereferenced before Open is called.
AudioDevice::AudioDevice() : backend_(std::make_unique<SilentAudioBackend>()) {}

bool AudioDevice::Open(bool enabled) {
  FinishOpening();
  if (backend_->voiceCount() > 0) {
    Log::Error("audio: the output cannot change while channels exist");
    return !silent();
  }
  if (!enabled) {
    if (!silent()) backend_ = std::make_unique<SilentAudioBackend>();
    return false;
  }
  if (!silent()) return true;
  if (auto openal = OpenAlAudioBackend::Open()) backend_ = std::move(openal);
  return !silent();
}

void AudioDevice::OpenInBackground(bool enabled) {
  FinishOpening();
  if (!enabled || !silent() || backend_->voiceCount() > 0) {
    Open(enabled);
    return;
  }
  opening_ = std::async(std::launch::async, []() -> std::unique_ptr<AudioBackend> {
    return OpenAlAudioBackend::Open();
  });
}

void AudioDevice::FinishOpening() {
  if (!opening_.valid()) return;
  // Every use of the back-end comes here first, so no voice can exist yet.
  if (std::unique_ptr<AudioBackend> opened = opening_.get()) backend_ = std::move(opened);
}

}  // namespace zv

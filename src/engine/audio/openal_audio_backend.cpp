/*
 * Maps each voice to an OpenAL source, using the source's name as the voice id, and each bound
 * clip to one buffer shared by the voices that play it. Open acquires the device and context, and
 * the destructor gives them back. Buffers are cached by clip address, which works because a dying
 * clip calls ForgetClip. Voice 0 means that no source could be made, and commands on it do
 * nothing.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace zv {

struct OpenAlAudioBackend::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("audio: no output device, sound is silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // A context that was created but cannot be made current must still be destroyed, and before its
  // device is closed.
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Info("audio: the output device refused a context, sound is silent");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  handles->device = device;
  handles->context = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Infof("audio: playing on {}", name ? name : "the default device");
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(handles)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

// The order matters: buffers are deleted while the context is current, the context is detached
// before it is destroyed, and the device closes last.
OpenAlAudioBackend::~OpenAlAudioBackend() {
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(handles_->context);
  alcCloseDevice(handles_->device);
}

// Reading the error also clears it, so this happens even after one has been reported. OpenAL keeps
// the first error until it is read, so one left by an unchecked call such as Pause is logged under
// the name of the next checked step.
void OpenAlAudioBackend::Check(const char* what) {
  ALenum err = alGetError();
  if (err == AL_NO_ERROR || reportedError_) return;
  // One line is enough: a broken device repeats the same error on every call.
  reportedError_ = true;
  const ALchar* text = alGetString(err);
  Log::Errorf("audio: {} failed: {}", what, text ? text : "unknown OpenAL error");
}

AudioBackend::Voice OpenAlAudioBackend::CreateVoice() {
  ALuint source = 0;
  alGenSources(1, &source);
  Check("creating a source");
  // A failed source is not counted, matching DestroyVoice, which ignores 0.
  if (source == 0) return 0;
  // Game sounds are not placed in space: every source sits on the listener.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  ++voices_;
  return source;
}

void OpenAlAudioBackend::DestroyVoice(Voice voice) {
  if (voice == 0) return;
  ALuint source = voice;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
  Check("deleting a source");
  --voices_;
}

// Uploads the clip on first use and afterwards returns the same buffer. The clip must not be null.
unsigned OpenAlAudioBackend::BufferFor(const AudioClip* clip) {
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = clip->samples();
  // The size is in bytes over all channels: one second of stereo at 44100 Hz is 88200 samples, or
  // 176400 bytes.
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
               clip->frequency());
  Check("uploading a clip");
  buffers_[clip] = buffer;
  return buffer;
}

void OpenAlAudioBackend::SetClip(Voice voice, const AudioClip* clip) {
  if (voice == 0) return;
  // OpenAL refuses to change the buffer of a playing or paused source.
  alSourceStop(voice);
  // A null or empty clip binds buffer 0, which detaches the old one without creating another.
  alSourcei(voice, AL_BUFFER, clip && clip->frames() > 0 ? static_cast<ALint>(BufferFor(clip)) : 0);
  Check("binding a clip");
}

void OpenAlAudioBackend::Start(Voice voice, float positionSeconds) {
  if (voice == 0) return;
  // Rewinding first makes a paused or playing source begin afresh at the offset set next.
  // Unpausing a channel also comes through here, so the sound resumes at the position the channel
  // computed.
  alSourceRewind(voice);
  alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, positionSeconds));
  alSourcePlay(voice);
  Check("starting a source");
}

void OpenAlAudioBackend::Pause(Voice voice) {
  if (voice != 0) alSourcePause(voice);
}

void OpenAlAudioBackend::Stop(Voice voice) {
  if (voice != 0) alSourceStop(voice);
}

void OpenAlAudioBackend::SetVolume(Voice voice, float volume) {
  if (voice != 0) alSourcef(voice, AL_GAIN, volume);
}

void OpenAlAudioBackend::SetPitch(Voice voice, float pitch) {
  // OpenAL takes no zero pitch; a near-zero one holds the sound just as well.
  if (voice != 0) alSourcef(voice, AL_PITCH, std::max(pitch, 1e-3f));
}

void OpenAlAudioBackend::SetLoop(Voice voice, bool loop) {
  if (voice != 0) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::ForgetClip(const AudioClip* clip) {
  // Clips that were never bound, or had no frames, have no entry.
  auto it = buffers_.find(clip);
  if (it == buffers_.end()) return;
  // Deletion works only once no source holds the buffer; channels see to that by unbinding before
  // they let go of their clip.
  alDeleteBuffers(1, &it->second);
  Check("deleting a clip");
  buffers_.erase(it);
}

}  // namespace zv

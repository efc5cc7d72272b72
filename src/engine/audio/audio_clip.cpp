/*
 * Turns sound files or samples from memory into clips that hold all their audio as 16-bit values.
 * Both factories check the format before constructing, while the constructor itself checks
 * nothing. A clip's address identifies it to the audio back-end, so its destructor has the
 * back-end forget it before that address can be used again.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace zv {

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
  // libsndfile expects a zeroed format field when opening for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    Log::Errorf("cannot open sound file {}: {}", path, sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0) {
    Log::Errorf("sound file {} has no usable audio", path);
    sf_close(file);
    return nullptr;
  }
  std::vector<std::int16_t> raw(static_cast<std::size_t>(info.frames) * info.channels);
  // The count is in frames, not single samples, and may fall short of what the header promised.
  sf_count_t got = sf_readf_short(file, raw.data(), info.frames);
  sf_close(file);
  // Trims the buffer to what was read, so a truncated file gives a shorter clip rather than
  // trailing silence; a negative count gives an empty one.
  raw.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * info.channels);

  // The mixer takes mono or stereo; wider files are folded down to their first two channels.
  int channels = std::min(info.channels, 2);
  std::vector<std::int16_t> samples;
  if (channels == info.channels) {
    samples = std::move(raw);
  } else {
    // With 6 channels, 12 raw values are 2 frames, and the output takes values 0, 1, 6 and 7. The
    // other channels are dropped, not mixed in.
    std::size_t frames = raw.size() / info.channels;
    samples.resize(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
      samples[f * 2] = raw[f * info.channels];
      samples[f * 2 + 1] = raw[f * info.channels + 1];
    }
  }
  std::string name = std::filesystem::path(path).stem().string();
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels,
                                     info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
  if ((channels != 1 && channels != 2) || sampleRate <= 0) {
    Log::Errorf("clip {}: {} channels at {} Hz cannot be played", name, channels, sampleRate);
    return nullptr;
  }
  // Cuts an incomplete last frame: 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % channels);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {}

AudioClip::~AudioClip() {
  AudioDevice::Instance().backend().ForgetClip(this);
}

float AudioClip::length() const {
  // 22050 frames at 44100 Hz last 0.5 seconds, whatever the channel count.
  return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_) : 0.0f;
}

}  // namespace zv

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A decoded sound: interleaved 16-bit samples, mono or stereo, at one sample rate.
// Clips are shared (std::shared_ptr) between the channels that play them.
class AudioClip {
 public:
  // Decodes a sound file (WAV, OGG, FLAC… whatever libsndfile reads). nullptr and an
  // error line naming the path when the file is missing or cannot be decoded.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
  // A clip over samples made in memory; channels must be 1 or 2 and sampleRate positive.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                int channels, int sampleRate);

  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  // Seconds of sound at pitch 1.
  float length() const;
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace zv

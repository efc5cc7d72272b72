// Synthesizes one sound clip from a text recipe (assets/sounds/*.sfx) into a 16-bit WAV.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recipe.h"
#include "synth.h"

namespace {

// Samples are clamped to [-1, 1] before scaling, since a larger value would not fit 16 bits. The
// scale is symmetric: -1 becomes -32767, and 0.5 becomes 16383.5, rounded to 16384.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float s = std::fmax(-1.0f, std::fmin(1.0f, samples[i]));
    pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  sf_close(file);
  // A partial file is deleted, after it has been closed, so that no truncated clip stays behind
  // under the output name.
  if (written != static_cast<sf_count_t>(pcm.size())) {
    std::fprintf(stderr, "sfxgen: short write to %s\n", path.c_str());
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when reading, parsing or writing fails, and 0 once the clip is
// written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECIPE.sfx OUT.wav\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sfxgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto recipe = sfxgen::ParseRecipe(text.str(), error);
  if (!recipe) {
    // The parser's text already starts with the line number, so the message reads "path: line N:
    // what".
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return WriteWav(argv[2], sfxgen::Render(*recipe), recipe->sampleRate) ? 0 : 1;
}

/*
 * Turns a parsed recipe into samples. Each voice's notes are added into a buffer of its own, which
 * is filtered, then echoed, then mixed in at the voice's start and volume. The filter runs first
 * so that its sweep spans the notes and not the echo tail. The finished mix is fitted to the clip
 * length and scaled to the requested peak. One noise generator, seeded per voice, serves all its
 * notes, which keeps the output repeatable.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sfxgen {
namespace {

constexpr double kTau = 6.283185307179586;

// Smooths the step of a naive square or saw wave (polynomial band-limited step), which
// keeps the bright waves from sounding harsh and aliased.
double PolyBlep(double t, double dt) {
  // t is the phase in [0, 1) and dt its advance per sample, so only samples within one step of the
  // wrap are changed. The correction rises from 0 to 1 before the wrap and from -1 to 0 after it.
  // A dt of 0 enters neither branch, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class Noise {
 public:
  explicit Noise(unsigned seed) : state_(seed * 2654435761u + 1u) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, the better mixed ones in this kind of generator, and maps 0 to -1
    // and 16777215 to 1.
    return static_cast<double>(state_ >> 8) / 8388607.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

double Envelope(const Voice& v, double t, double duration) {
  double a = v.attack, d = v.decay, r = v.release;
  double total = a + d + r;
  // Stages too long for the note shrink together: 0.1, 0.1 and 0.2 s in a 0.2 s note become 0.05,
  // 0.05 and 0.1.
  if (total > duration && total > 0) {
    double k = duration / total;
    a *= k, d *= k, r *= k;
  }
  double level;
  // A stage of zero length is never entered, so its division by zero cannot happen.
  if (t < a)
    level = t / a;
  else if (t < a + d)
    level = 1.0 - (1.0 - v.sustain) * (t - a) / d;
  else
    level = v.sustain;
  double releaseAt = duration - r;
  if (t > releaseAt && r > 0) level *= std::max(0.0, (duration - t) / r);
  return level;
}

void RenderNote(const Voice& v, const Note& n, int rate, Noise& noise, std::vector<double>& out,
                std::size_t offset) {
  auto count = static_cast<std::size_t>(std::llround(n.duration * rate));
  // Grows the buffer but never clears it, so chords and overlapping notes add up.
  if (out.size() < offset + count) out.resize(offset + count, 0.0);
  double phase = 0.0;
  double held = noise.Next();
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double u = n.duration > 0 ? t / n.duration : 0.0;
    // Halfway from 220 to 880 Hz the exponential glide is at 440 and the linear one at 550. The
    // ratio needs both ends above 0.
    double hz = v.exponentialSweep && n.startHz > 0 && n.endHz > 0
                    ? n.startHz * std::pow(n.endHz / n.startHz, u)
                    : n.startHz + (n.endHz - n.startHz) * u;
    if (v.vibratoHz > 0)
      hz *= std::pow(2.0, v.vibratoSemitones / 12.0 * std::sin(kTau * v.vibratoHz * t));
    // Half a cycle per sample is the highest pitch the rate can carry. The limit also means one
    // subtraction is enough to wrap the phase below.
    double dt = std::clamp(hz / rate, 0.0, 0.5);
    double s = 0.0;
    switch (v.wave) {
      case Wave::Sine:
        s = std::sin(kTau * phase);
        break;
      case Wave::Triangle:
        s = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Wave::Saw:
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Square:
        // The wave jumps up at phase 0 and down at the duty point, so the second correction is
        // shifted to reach zero there and is subtracted.
        s = (phase < v.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
            PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
        break;
      case Wave::Noise:
        // The held value changes when the phase wraps, hz times a second; without a frequency
        // every sample is a new value.
        s = hz > 0 ? held : noise.Next();
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      held = noise.Next();
    }
    out[offset + i] += s * Envelope(v, t, n.duration);
  }
}

void Filter(const Voice& v, int rate, std::vector<double>& buf) {
  if (v.lowpassStart > 0) {
    double y = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
      double u = buf.size() > 1 ? static_cast<double>(i) / (buf.size() - 1) : 0.0;
      // The cutoff moves by ratio over the voice's whole buffer, not per note: from 400 to 1600 Hz
      // it passes 800 halfway.
      double cutoff = v.lowpassStart * std::pow(v.lowpassEnd / v.lowpassStart, u);
      double alpha = 1.0 - std::exp(-kTau * cutoff / rate);
      y += alpha * (buf[i] - y);
      buf[i] = y;
    }
  }
  if (v.highpass > 0) {
    double alpha = std::exp(-kTau * v.highpass / rate);
    double prevIn = 0.0, prevOut = 0.0;
    for (double& s : buf) {
      double out = alpha * (prevOut + s - prevIn);
      prevIn = s;
      prevOut = out;
      s = out;
    }
  }
}

void Echo(const Voice& v, int rate, std::vector<double>& buf) {
  if (v.echoDelay <= 0 || v.echoFeedback <= 0) return;
  auto d = static_cast<std::size_t>(std::llround(v.echoDelay * rate));
  // Long enough for the repeats to fall below -40 dB.
  int repeats = static_cast<int>(std::ceil(std::log(0.01) / std::log(v.echoFeedback)));
  // Feedback 0.5 gives 6.64, rounded up to 7 repeats of extra room.
  buf.resize(buf.size() + d * static_cast<std::size_t>(std::max(1, repeats)), 0.0);
  // Works forwards in place, so buf[i - d] already holds earlier echoes and each repeat feeds the
  // next.
  for (std::size_t i = d; i < buf.size(); ++i) buf[i] += v.echoFeedback * buf[i - d];
}

}  // namespace

std::vector<float> Render(const Recipe& recipe) {
  const int rate = recipe.sampleRate;
  std::vector<double> mix;
  for (const Voice& v : recipe.voices) {
    Noise noise(v.seed);
    std::vector<double> buf;
    for (const Note& n : v.notes)
      RenderNote(v, n, rate, noise, buf, static_cast<std::size_t>(std::llround(n.start * rate)));
    Filter(v, rate, buf);
    Echo(v, rate, buf);
    auto at = static_cast<std::size_t>(std::llround(v.start * rate));
    if (mix.size() < at + buf.size()) mix.resize(at + buf.size(), 0.0);
    for (std::size_t i = 0; i < buf.size(); ++i) mix[at + i] += buf[i] * v.volume;
  }

  std::size_t total =
      recipe.length ? static_cast<std::size_t>(std::llround(*recipe.length * rate)) : mix.size();
  std::vector<double> out(total, 0.0);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Samples past the end are dropped, or wrapped when looping: with a total of 100, sample 130
    // is added to sample 30.
    if (i < total)
      out[i] += mix[i];
    else if (recipe.loop && total > 0)
      out[i % total] += mix[i];
  }
  if (!recipe.loop) {
    // A few milliseconds of fade so a cut-off tail does not click.
    std::size_t fade = std::min<std::size_t>(total, static_cast<std::size_t>(rate / 200));
    // Counts back from the end, so the last sample becomes exactly 0. At 44100 Hz the fade covers
    // 220 samples.
    for (std::size_t i = 0; i < fade; ++i) out[total - 1 - i] *= static_cast<double>(i) / fade;
  }

  double peak = 0.0;
  for (double s : out) peak = std::max(peak, std::fabs(s));
  // Quiet mixes are raised as well as loud ones lowered: a peak of 2.0 with a target of 0.7 gives
  // 0.35. Silence stays silent instead of dividing by zero.
  double gain = peak > 0 ? recipe.peak / peak : 0.0;
  std::vector<float> samples(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) samples[i] = static_cast<float>(out[i] * gain);
  return samples;
}

}  // namespace sfxgen

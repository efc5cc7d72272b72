/*
 * Parses recipe text one line at a time into a Recipe. Whether a voice draft is open decides if a
 * line is read as a top-level setting or as part of that voice. Settings inside a voice may come
 * in any order, because timing and pitches are combined into notes only at its "end" line. The
 * first fault writes the error string and stops the parse, travelling up as false or an empty
 * optional.
 */
#include "recipe.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sfxgen {
namespace {

// The whole token has to be consumed, so "12x" is refused, as are "nan" and "inf".
std::optional<double> Number(const std::string& token) {
  if (token.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A frequency in Hz or a note name.
std::optional<double> Pitch(const std::string& token) {
  // A token that reads as a number is settled here: "0" or "-5" gives nothing and is not tried as
  // a note name.
  if (auto hz = Number(token)) return *hz > 0 ? hz : std::nullopt;
  return NoteFrequency(token);
}

std::optional<Wave> WaveNamed(const std::string& name) {
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  return std::nullopt;
}

// Holds a voice's raw settings until its end line. The optionals record whether a setting was
// given at all, which Finish needs to tell a missing value from a default.
struct VoiceDraft {
  Voice voice;
  std::optional<double> fromHz, toHz;
  std::optional<double> duration;
  double step = 0.125;
  std::optional<double> gate;  // sounding part of each step
  std::vector<std::string> notes;
  int line = 0;
};

class Parser {
 public:
  explicit Parser(std::string& error) : error_(error) {}

  std::optional<Recipe> Run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      // Counted before blank lines are skipped, so reported numbers match the text.
      ++line_;
      if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
      std::istringstream words(raw);
      std::vector<std::string> t;
      for (std::string w; words >> w;) t.push_back(w);
      if (t.empty()) continue;
      if (!(draft_ ? VoiceLine(t) : TopLine(t))) return std::nullopt;
    }
    // Here line_ is the last line of the text, so the message also names the line where the open
    // voice began.
    if (draft_)
      return Fail("voice started on line " + std::to_string(draft_->line) + " has no end");
    if (recipe_.voices.empty()) return Fail("the recipe has no voice");
    return recipe_;
  }

 private:
  // Returning nullopt_t lets functions with an optional result return the failure directly; Bad
  // does the same for those returning bool.
  std::nullopt_t Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return std::nullopt;
  }
  bool Bad(const std::string& what) {
    Fail(what);
    return false;
  }
  bool Args(const std::vector<std::string>& t, std::size_t min, std::size_t max) {
    // t[0] is the keyword and not counted. Run never passes an empty list, so the unsigned
    // subtraction cannot wrap.
    if (t.size() - 1 < min || t.size() - 1 > max) return Bad("wrong number of values for " + t[0]);
    return true;
  }
  // Both limits are allowed, and out is written only when the value is accepted.
  bool Num(const std::string& token, double& out, double min, double max) {
    auto v = Number(token);
    if (!v || *v < min || *v > max)
      return Bad("'" + token + "' is not a number in [" + std::to_string(min) + ", " +
                 std::to_string(max) + "]");
    out = *v;
    return true;
  }

  bool TopLine(const std::vector<std::string>& t) {
    const std::string& k = t[0];
    double v = 0;
    if (k == "rate") {
      if (!Args(t, 1, 1) || !Num(t[1], v, 8000, 96000)) return false;
      recipe_.sampleRate = static_cast<int>(v);
    } else if (k == "length") {
      if (!Args(t, 1, 1) || !Num(t[1], v, 0.001, 60)) return false;
      recipe_.length = v;
    } else if (k == "peak") {
      if (!Args(t, 1, 1) || !Num(t[1], v, 0.01, 1)) return false;
      recipe_.peak = v;
    } else if (k == "loop") {
      if (!Args(t, 0, 0)) return false;
      recipe_.loop = true;
    } else if (k == "voice") {
      if (!Args(t, 0, 1)) return false;
      draft_.emplace();
      draft_->line = line_;
      // The default seed is the voice's position counted from 1, so two noise layers in one recipe
      // do not play identical noise.
      draft_->voice.seed = static_cast<unsigned>(recipe_.voices.size() + 1);
      if (t.size() == 2) {
        auto w = WaveNamed(t[1]);
        if (!w) return Bad("unknown wave '" + t[1] + "'");
        draft_->voice.wave = *w;
      }
    } else {
      return Bad("unknown setting '" + k + "'");
    }
    return true;
  }

  bool VoiceLine(const std::vector<std::string>& t) {
    const std::string& k = t[0];
    Voice& v = draft_->voice;
    if (k == "end") return Args(t, 0, 0) && Finish();
    if (k == "wave") {
      if (!Args(t, 1, 1)) return false;
      auto w = WaveNamed(t[1]);
      if (!w) return Bad("unknown wave '" + t[1] + "'");
      v.wave = *w;
      return true;
    }
    if (k == "freq") {
      if (!Args(t, 1, 2)) return false;
      draft_->fromHz = Pitch(t[1]);
      // With a single value the end equals the start, which means no glide.
      draft_->toHz = t.size() == 3 ? Pitch(t[2]) : draft_->fromHz;
      if (!draft_->fromHz || !draft_->toHz) return Bad("not a frequency or note name");
      return true;
    }
    if (k == "sweep") {
      if (!Args(t, 1, 1)) return false;
      if (t[1] != "lin" && t[1] != "exp") return Bad("sweep is lin or exp");
      v.exponentialSweep = t[1] == "exp";
      return true;
    }
    if (k == "notes") {
      if (t.size() < 2) return Bad("notes needs at least one note");
      // Appends, so a long tune can be spread over several notes lines.
      draft_->notes.insert(draft_->notes.end(), t.begin() + 1, t.end());
      return true;
    }
    if (k == "env") {
      if (!Args(t, 4, 4)) return false;
      return Num(t[1], v.attack, 0, 10) && Num(t[2], v.decay, 0, 10) &&
             Num(t[3], v.sustain, 0, 1) && Num(t[4], v.release, 0, 10);
    }
    if (k == "vibrato") {
      if (!Args(t, 2, 2)) return false;
      return Num(t[1], v.vibratoHz, 0, 50) && Num(t[2], v.vibratoSemitones, 0, 12);
    }
    if (k == "lowpass") {
      if (!Args(t, 1, 2) || !Num(t[1], v.lowpassStart, 10, 20000)) return false;
      // One cutoff gives a fixed filter; a second value replaces the end and makes it sweep.
      v.lowpassEnd = v.lowpassStart;
      return t.size() == 2 || Num(t[2], v.lowpassEnd, 10, 20000);
    }
    if (k == "echo") {
      if (!Args(t, 2, 2)) return false;
      // Feedback stays below 1, which makes the echoes die away and keeps the synthesizer's count
      // of repeats finite.
      return Num(t[1], v.echoDelay, 0.001, 2) && Num(t[2], v.echoFeedback, 0, 0.9);
    }
    double x = 0;
    if (!Args(t, 1, 1)) return false;
    if (k == "start") return Num(t[1], v.start, 0, 60);
    // The comma expression stores the value and yields true, so the assignment happens only after
    // Num succeeds.
    if (k == "duration") return Num(t[1], x, 0.001, 60) && (draft_->duration = x, true);
    if (k == "step") return Num(t[1], draft_->step, 0.001, 10);
    if (k == "gate") return Num(t[1], x, 0.001, 10) && (draft_->gate = x, true);
    if (k == "volume") return Num(t[1], v.volume, 0, 4);
    if (k == "duty") return Num(t[1], v.duty, 0.05, 0.95);
    if (k == "highpass") return Num(t[1], v.highpass, 10, 20000);
    // Adding 1 maps seed 0 to 1; the largest, 1e9 + 1, still fits a 32-bit unsigned.
    if (k == "seed") return Num(t[1], x, 0, 1e9) && (v.seed = static_cast<unsigned>(x) + 1, true);
    return Bad("unknown voice setting '" + k + "'");
  }

  // Notes are "C5", "A#4", "220" (Hz), chords "C4+E4+G4", rests "-", each lasting one step,
  // or N steps with a ":N" suffix ("G4:2").
  bool Finish() {
    VoiceDraft& d = *draft_;
    Voice& v = d.voice;
    if (!d.notes.empty()) {
      if (d.fromHz) return Bad("a voice has either freq or notes");
      double at = 0.0;
      for (const std::string& token : d.notes) {
        std::string body = token;
        double steps = 1.0;
        if (auto colon = token.find(':'); colon != std::string::npos) {
          body = token.substr(0, colon);
          auto n = Number(token.substr(colon + 1));
          if (!n || *n <= 0) return Bad("bad length in '" + token + "'");
          steps = *n;
        }
        // With a step of 0.125, "C4:2 - E4" puts C4 at 0 for 0.25 s, rests until 0.375 and starts
        // E4 there. A gate of 0.1 shortens C4 to 0.2 s but leaves the start times alone.
        double span = d.step * steps;
        if (body != "-") {
          std::istringstream parts(body);
          for (std::string part; std::getline(parts, part, '+');) {
            auto hz = Pitch(part);
            if (!hz) return Bad("'" + part + "' is not a note");
            double len = d.gate ? *d.gate * steps : span;
            // Chord parts share the same start, since the time moves on only after the whole
            // token.
            v.notes.push_back({at, len, *hz, *hz});
          }
        }
        at += span;
      }
    } else {
      if (!d.fromHz && v.wave != Wave::Noise) return Bad("a voice needs freq or notes");
      if (!d.duration) return Bad("a voice with freq needs a duration");
      // Noise without a frequency is white; with one it is held at that rate.
      double from = d.fromHz.value_or(0.0);
      v.notes.push_back({0.0, *d.duration, from, d.toHz.value_or(from)});
    }
    recipe_.voices.push_back(std::move(v));
    // v refers into the draft, so it is moved out before this reset. Closing the draft also sends
    // the next line back to TopLine.
    draft_.reset();
    return true;
  }

  std::string& error_;
  Recipe recipe_;
  std::optional<VoiceDraft> draft_;
  int line_ = 0;
};

}  // namespace

std::optional<double> NoteFrequency(const std::string& name) {
  // Semitones above C, because octave numbers change at C and not at A.
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitone[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // Refuses a name without an octave, such as "Eb".
  if (i >= name.size()) return std::nullopt;
  auto octave = Number(name.substr(i));
  if (!octave || *octave != std::floor(*octave) || *octave < 0 || *octave > 9) return std::nullopt;
  // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.6 Hz. Cb4 has semitone
  // -1 and lands on 59, the same as B3.
  int midi = 12 * (static_cast<int>(*octave) + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<Recipe> ParseRecipe(const std::string& text, std::string& error) {
  return Parser(error).Run(text);
}

}  // namespace sfxgen

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sounding event of a voice: a tone from startHz gliding to endHz.
struct Note {
  double start = 0.0;     // seconds from the voice's start
  double duration = 0.0;  // seconds, release included
  double startHz = 440.0;
  double endHz = 440.0;
};

// A layer of the sound: one oscillator shape, an envelope, optional glide, vibrato,
// filters and echo, played as one tone or as a sequence of notes.
struct Voice {
  Wave wave = Wave::Sine;
  double start = 0.0;
  double volume = 1.0;
  double duty = 0.5;  // square waves
  bool exponentialSweep = true;
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.02;
  double vibratoHz = 0.0;
  double vibratoSemitones = 0.0;
  double lowpassStart = 0.0;  // Hz, 0: off
  double lowpassEnd = 0.0;
  double highpass = 0.0;  // Hz, 0: off
  double echoDelay = 0.0;
  double echoFeedback = 0.0;
  unsigned seed = 1;
  std::vector<Note> notes;
};

struct Recipe {
  int sampleRate = 44100;
  std::optional<double> length;  // seconds; default: until the last voice ends
  double peak = 0.7;             // the mix is scaled so its loudest sample is this
  bool loop = false;             // tails wrap to the start so the clip repeats seamlessly
  std::vector<Voice> voices;
};

// Reads a recipe; on a fault returns nothing and sets error to "line N: what".
std::optional<Recipe> ParseRecipe(const std::string& text, std::string& error);

// Frequency of a note name such as "A4", "C#5", "Eb3"; nothing when it is not one.
std::optional<double> NoteFrequency(const std::string& name);

}  // namespace sfxgen

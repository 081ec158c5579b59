// synth.h: a tiny additive synthesiser for the game's sounds and music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno::sound {

constexpr int kSampleRate = 22050;

// Our own sine and 2^x, so the bytes written do not depend on the C library.
double sineTurns(double turns);  // sin(2 pi turns)
double exp2(double x);
double midiToHz(double note);

enum class Wave { Sine, Triangle, Square, Noise };

// Times in seconds. Attack rises linearly, decay curves down to the sustain
// level, release curves from wherever the note was let go down to silence.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.05;
  double level(double t, double gate) const;
};

// A sine above the fundamental; gives bells and plucks their colour.
struct Partial {
  double ratio = 2;
  double level = 0;
};

struct Instrument {
  Wave wave = Wave::Sine;
  Envelope envelope;
  int harmonics = 6;  // square: odd harmonics kept; fewer is softer
  std::vector<Partial> partials;
  double vibratoDepth = 0;  // semitones
  double vibratoRate = 5;   // Hz
  double vibratoDelay = 0.2;
  double gain = 1;
  double echoSend = 0;
};

struct Note {
  double start = 0;      // seconds
  double length = 0;     // seconds the note is held, before its release
  double pitch = 69;     // MIDI note number, fractional allowed
  double endPitch = -1;  // glides to here over the held part; < 0: no glide
  double velocity = 1;
};

struct Part {
  Instrument instrument;
  std::vector<Note> notes;
};

struct Echo {
  double delay = 0;  // seconds; 0 turns it off
  double feedback = 0;
  double mix = 0;
};

struct Piece {
  std::string name;    // the resource name, "sound/click"
  double seconds = 0;  // a loop's length; one-shots are as long as their last tail
  bool loop = false;   // tails past the end wrap to the start
  double peak = 0.7;   // loudest sample, as a fraction of full scale
  Echo echo;
  std::vector<Part> parts;
};

// Renders to 16-bit samples at kSampleRate.
std::vector<std::int16_t> render(const Piece& piece);

// A mono 16-bit PCM RIFF/WAVE file.
std::string wavFile(const std::vector<std::int16_t>& samples);

}  // namespace lumeno::sound

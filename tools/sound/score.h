// score.h: a small text notation for writing tunes.
//
//   C4:1        C in octave 4 for one beat (A4 is 440 Hz); sharps C#4, flats Bb3
//   C4+E4+G4:2  a chord held for two beats
//   r:1/2       half a beat of rest
//   E5:1@0.6    a softer note (velocity 0.6)
//   |           a bar line: fails unless the bar so far is whole
#pragma once

#include <string_view>
#include <vector>

#include "synth.h"

namespace lumeno::sound {

struct ScoreOptions {
  double bpm = 90;
  int beatsPerBar = 4;
  double legato = 0.9;  // fraction of its beats a note is held before its release
  double startBeat = 0;
};

// Throws std::invalid_argument naming the bad token.
std::vector<Note> score(std::string_view text, const ScoreOptions& options);
int noteNumber(std::string_view name);

}  // namespace lumeno::sound

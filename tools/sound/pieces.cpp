// pieces.cpp: what each clip plays. Effects are a handful of notes in seconds;
// the music is written in the score notation.
#include "pieces.h"

#include "score.h"

namespace lumeno::sound {

namespace {

Instrument bell(double gain) {
  Instrument i;
  i.wave = Wave::Sine;
  i.envelope = {0.004, 0.5, 0.0, 0.05};
  i.partials = {{2, 0.3}, {3, 0.1}};
  i.gain = gain;
  return i;
}

Note note(double start, double length, double pitch, double velocity = 1, double endPitch = -1) {
  Note n;
  n.start = start;
  n.length = length;
  n.pitch = pitch;
  n.endPitch = endPitch;
  n.velocity = velocity;
  return n;
}

Piece click() {
  Piece p{"sound/click", 0, false, 0.5, {}, {}};
  Instrument tick;
  tick.envelope = {0.001, 0.025, 0.0, 0.01};
  tick.partials = {{2, 0.2}};
  p.parts.push_back({tick, {note(0, 0.02, 86, 1, 79)}});
  Instrument snap;
  snap.wave = Wave::Noise;
  snap.envelope = {0.0005, 0.006, 0.0, 0.002};
  snap.gain = 0.25;
  p.parts.push_back({snap, {note(0, 0.006, 60)}});
  return p;
}

// A major arpeggio, each note ringing on under the next.
Piece right() {
  Piece p{"sound/right", 0, false, 0.65, {}, {}};
  Part chime{bell(1), {}};
  const double pitches[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) chime.notes.push_back(note(0.075 * i, 0.45, pitches[i], 0.8 + 0.066 * i));
  p.parts.push_back(chime);
  return p;
}

// A soft square sagging downwards, thickened by a slightly detuned twin.
Piece wrong() {
  Piece p{"sound/wrong", 0, false, 0.55, {}, {}};
  Instrument buzz;
  buzz.wave = Wave::Square;
  buzz.harmonics = 4;
  buzz.envelope = {0.015, 0.08, 0.8, 0.08};
  p.parts.push_back({buzz, {note(0, 0.32, 50, 0.8, 47), note(0, 0.32, 50.15, 0.5, 47.15)}});
  Instrument low;
  low.envelope = buzz.envelope;
  p.parts.push_back({low, {note(0, 0.32, 38, 0.4, 35)}});
  return p;
}

// Two tones a tritone apart, twice: unlike anything else the game plays.
Piece inappropriate() {
  Piece p{"sound/inappropriate", 0, false, 0.45, {}, {}};
  Instrument siren;
  siren.wave = Wave::Square;
  siren.harmonics = 3;
  siren.envelope = {0.008, 0.05, 0.8, 0.03};
  Part part{siren, {}};
  for (int i = 0; i < 4; ++i) part.notes.push_back(note(0.14 * i, 0.11, i % 2 == 0 ? 76 : 70));
  p.parts.push_back(part);
  return p;
}

Piece alreadyFound() {
  Piece p{"sound/already_found", 0, false, 0.5, {}, {}};
  Instrument blip;
  blip.envelope = {0.003, 0.05, 0.3, 0.03};
  blip.partials = {{2, 0.15}};
  p.parts.push_back({blip, {note(0, 0.05, 81), note(0.12, 0.05, 81, 0.85)}});
  return p;
}

// Eight bars at 90 bpm: C, Am, F, G, C, Em, F, G7, the last leading back to
// the first. Every tail that runs past the end wraps round to the start.
Piece level() {
  Piece p{"music/level", 8 * 4 * 60.0 / 90, true, 0.42, {0.5, 0.3, 0.35}, {}};
  ScoreOptions o;
  o.bpm = 90;

  Instrument pad;
  pad.wave = Wave::Triangle;
  pad.envelope = {0.5, 0.6, 0.75, 0.9};
  pad.gain = 0.09;
  o.legato = 1.0;
  p.parts.push_back({pad, score("E4+G4+B4:4 | C4+E4+G4:4 | C4+E4+A4:4 | B3+D4+G4:4 |"
                                " E4+G4+B4:4 | D4+G4+B4:4 | C4+E4+A4:4 | B3+D4+F4:4 |",
                                o)});

  Instrument bass;
  bass.envelope = {0.015, 0.5, 0.5, 0.25};
  bass.partials = {{2, 0.35}, {3, 0.1}};
  bass.gain = 0.38;
  o.legato = 0.95;
  p.parts.push_back({bass, score("C3:2 G2:2 | A2:2 E3:2 | F2:2 C3:2 | G2:2 D3:2 |"
                                 " C3:2 G2:2 | E3:2 B2:2 | F2:2 C3:2 | G2:2 B2:1 D3:1 |",
                                 o)});

  // Held past their beat so each pluck rings under the next, like a harp.
  Instrument harp;
  harp.envelope = {0.004, 0.5, 0.0, 0.08};
  harp.partials = {{2, 0.3}, {4, 0.08}};
  harp.gain = 0.11;
  harp.echoSend = 0.35;
  o.legato = 1.5;
  p.parts.push_back(
      {harp, score("C4:1/2 E4:1/2@0.7 G4:1/2@0.7 B4:1/2@0.7 C5:1/2@0.7 B4:1/2@0.7 G4:1/2@0.7 E4:1/2@0.7 |"
                   " A3:1/2 C4:1/2@0.7 E4:1/2@0.7 G4:1/2@0.7 A4:1/2@0.7 G4:1/2@0.7 E4:1/2@0.7 C4:1/2@0.7 |"
                   " F3:1/2 A3:1/2@0.7 C4:1/2@0.7 E4:1/2@0.7 F4:1/2@0.7 E4:1/2@0.7 C4:1/2@0.7 A3:1/2@0.7 |"
                   " G3:1/2 B3:1/2@0.7 D4:1/2@0.7 G4:1/2@0.7 B4:1/2@0.7 G4:1/2@0.7 D4:1/2@0.7 B3:1/2@0.7 |"
                   " C4:1/2 E4:1/2@0.7 G4:1/2@0.7 B4:1/2@0.7 C5:1/2@0.7 B4:1/2@0.7 G4:1/2@0.7 E4:1/2@0.7 |"
                   " E3:1/2 G3:1/2@0.7 B3:1/2@0.7 D4:1/2@0.7 E4:1/2@0.7 D4:1/2@0.7 B3:1/2@0.7 G3:1/2@0.7 |"
                   " F3:1/2 A3:1/2@0.7 C4:1/2@0.7 E4:1/2@0.7 F4:1/2@0.7 E4:1/2@0.7 C4:1/2@0.7 A3:1/2@0.7 |"
                   " G3:1/2 B3:1/2@0.7 D4:1/2@0.7 F4:1/2@0.7 G4:1/2@0.7 F4:1/2@0.7 D4:1/2@0.7 B3:1/2@0.7 |",
                   o)});

  Instrument flute;
  flute.envelope = {0.03, 0.25, 0.6, 0.3};
  flute.partials = {{2, 0.2}, {3, 0.05}};
  flute.vibratoDepth = 0.12;
  flute.vibratoDelay = 0.25;
  flute.gain = 0.32;
  flute.echoSend = 0.5;
  o.legato = 0.85;
  p.parts.push_back({flute, score("E5:3/2 D5:1/2 C5:1 G4:1 | A4:3/2 C5:1/2 E5:2 |"
                                  " F5:1 E5:1 C5:1 A4:1 | B4:3/2 C5:1/2 D5:2 |"
                                  " E5:3/2 G5:1/2 E5:1 D5:1 | B4:1 D5:1 G5:2 |"
                                  " A5:3/2 G5:1/2 E5:1 C5:1 | D5:2 B4:1 D5:1 |",
                                  o)});
  return p;
}

// A rising call over a C major chord, sparkles on top, about three seconds.
Piece win() {
  Piece p{"music/win", 0, false, 0.6, {}, {}};
  ScoreOptions o;
  o.bpm = 120;

  Instrument brass;
  brass.wave = Wave::Square;
  brass.harmonics = 7;
  brass.envelope = {0.02, 0.15, 0.75, 0.25};
  brass.vibratoDepth = 0.1;
  brass.vibratoDelay = 0.3;
  brass.gain = 0.3;
  o.legato = 0.9;
  p.parts.push_back({brass, score("G4:1/3 C5:1/3 E5:1/3 G5:1 E5:1/2 G5:3", o)});

  Instrument horn;
  horn.wave = Wave::Triangle;
  horn.envelope = {0.03, 0.2, 0.8, 0.4};
  horn.gain = 0.16;
  o.startBeat = 1;
  p.parts.push_back({horn, score("C4+E4+G4:1 r:1/2 C4+E4+G4+C5:3", o)});

  Instrument bass;
  bass.envelope = {0.02, 0.3, 0.6, 0.4};
  bass.partials = {{2, 0.3}};
  bass.gain = 0.35;
  p.parts.push_back({bass, score("C3:1 r:1/2 C3:3", o)});

  o.startBeat = 2.5;
  o.legato = 1;
  p.parts.push_back({bell(0.15), score("C6:1/4 E6:1/4 G6:1/4 C7:1", o)});
  return p;
}

}  // namespace

std::vector<Piece> pieces() { return {click(), right(), wrong(), inappropriate(), alreadyFound(), level(), win()}; }

}  // namespace lumeno::sound

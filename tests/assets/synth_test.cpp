// The sound generator's own parts: its libm-free maths, the tune notation,
// and loops whose tails wrap round to the start.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "sound/score.h"
#include "sound/synth.h"

namespace lumeno {
namespace {

using namespace lumeno::sound;

TEST(SoundSynth, ItsMathsAgreesWithTheLibrary) {
  for (double t = -3.0; t <= 3.0; t += 0.001) {
    ASSERT_NEAR(sineTurns(t), std::sin(2 * M_PI * t), 1e-9) << t;
    ASSERT_NEAR(exp2(3 * t), std::exp2(3 * t), 1e-12 * std::exp2(3 * t)) << t;
  }
  EXPECT_NEAR(sineTurns(1000.25), 1.0, 1e-9);
  const std::pair<double, double> hz[] = {{69, 440}, {81, 880}, {57, 220}, {60, 261.625565}};
  for (auto [note, want] : hz) EXPECT_NEAR(midiToHz(note), want, 1e-5) << note;
}

TEST(SoundSynth, NoteNames) {
  const std::pair<const char*, int> good[] = {{"A4", 69}, {"C4", 60},  {"C#4", 61}, {"Bb3", 58},
                                              {"C0", 12}, {"B8", 119}, {"E5", 76}};
  for (auto [name, number] : good) EXPECT_EQ(noteNumber(name), number) << name;
  for (const char* bad : {"H4", "C", "C9", "C#", "c4", "C44", "Cx4", ""})
    EXPECT_THROW(noteNumber(bad), std::invalid_argument) << bad;
}

TEST(SoundSynth, ScoresPlaceNotesInTime) {
  ScoreOptions o;
  o.bpm = 120;  // half a second a beat
  o.legato = 0.5;
  o.startBeat = 2;
  auto notes = score("C4:1 r:1/2 E4+G4:5/2@0.25 |", o);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_DOUBLE_EQ(notes[0].start, 1.0);
  EXPECT_DOUBLE_EQ(notes[0].length, 0.25);
  EXPECT_EQ(notes[0].pitch, 60);
  EXPECT_EQ(notes[0].velocity, 1);
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(notes[i].start, 1.75);
    EXPECT_DOUBLE_EQ(notes[i].length, 0.625);
    EXPECT_DOUBLE_EQ(notes[i].velocity, 0.25);
  }
  EXPECT_EQ(notes[1].pitch, 64);
  EXPECT_EQ(notes[2].pitch, 67);
}

TEST(SoundSynth, ScoreMistakesAreReported) {
  ScoreOptions o;
  o.beatsPerBar = 4;
  for (const char* bad : {"C4:1 |", "C4:3 r:2 |", "C4", "C4:0", "C4:1/0", "X4:1", "C4:a", "C4:1@", "C4+:1", "C4::1"})
    EXPECT_THROW(score(bad, o), std::invalid_argument) << bad;
  EXPECT_NO_THROW(score("C4:3 r:1 | D4:4 |", o));
}

Piece onePing(bool loop, double start) {
  Instrument ping;
  ping.envelope = {0.01, 0.05, 0.8, 0.1};
  Note n;
  n.start = start;
  n.length = 0.3;
  n.pitch = 69;
  return Piece{"test/ping", 1.0, loop, 0.5, {}, {{ping, {n}}}};
}

TEST(SoundSynth, ALoopsTailWrapsToItsStart) {
  // Sounding from 0.9 s for 0.3 s and its 0.1 s release: a one-second loop is
  // the one-shot folded over, its last 0.3 s ringing on from the start.
  auto loop = render(onePing(true, 0.9));
  auto once = render(onePing(false, 0.9));
  ASSERT_EQ(loop.size(), 22050u);
  ASSERT_GT(once.size(), 22050u + 6615u);
  for (std::size_t i = 0; i < loop.size(); ++i) {
    int want = once[i] + (i + 22050 < once.size() ? once[i + 22050] : 0);
    ASSERT_EQ(loop[i], want) << "sample " << i;
  }
  EXPECT_NE(loop[2000], 0);
}

TEST(SoundSynth, AOneShotLastsUntilItsTailDiesAway) {
  auto once = render(onePing(false, 0.9));
  // 0.9 s of silence, the note, its release, then a little quiet.
  EXPECT_NEAR(static_cast<double>(once.size()) / 22050, 0.9 + 0.3 + 0.1 + 0.01, 0.001);
  EXPECT_EQ(once.front(), 0);
  EXPECT_LE(std::abs(once.back()), 1);
  int p = 0;
  for (auto s : once) p = std::max(p, std::abs(static_cast<int>(s)));
  EXPECT_EQ(p, std::lround(0.5 * 32767));  // normalised to its peak
}

TEST(SoundSynth, WavFileHeader) {
  std::string wav = wavFile({0, 1, -1, 32767});
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(static_cast<unsigned char>(wav[40]), 8u);  // data bytes
  EXPECT_EQ(wav.substr(44), std::string("\x00\x00\x01\x00\xff\xff\xff\x7f", 8));
}

}  // namespace
}  // namespace lumeno

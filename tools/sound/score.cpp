// score.cpp: reading the tune notation.
#include "score.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace lumeno::sound {

namespace {

[[noreturn]] void bad(std::string_view token, const char* why) {
  throw std::invalid_argument("score: \"" + std::string(token) + "\": " + why);
}

// "1", "3/2", "0.5"; whole digits only, so no locale can change the reading.
double number(std::string_view text, std::string_view token) {
  auto slash = text.find('/');
  if (slash != std::string_view::npos) {
    double over = number(text.substr(slash + 1), token);
    if (over == 0) bad(token, "divides by zero");
    return number(text.substr(0, slash), token) / over;
  }
  if (text.empty()) bad(token, "a number is missing");
  double whole = 0, scale = 0;
  for (char c : text) {
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      if (scale > 0) {
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      bad(token, "not a number");
    }
  }
  return whole;
}

}  // namespace

int noteNumber(std::string_view name) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) bad(name, "not a note");
  char letter = name[0];
  if (letter < 'A' || letter > 'G') bad(name, "not a note");
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') bad(name, "needs an octave 0-8");
  int octave = name[i] - '0';
  return 12 * (octave + 1) + semitone;
}

std::vector<Note> score(std::string_view text, const ScoreOptions& options) {
  const double secondsPerBeat = 60.0 / options.bpm;
  std::vector<Note> notes;
  double beat = options.startBeat;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\n' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = text.find_first_of(" \n\t", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(at, end - at);
    at = end;

    if (token == "|") {
      double inBar = std::fmod(beat - options.startBeat, options.beatsPerBar);
      if (std::fabs(inBar) > 1e-6 && std::fabs(inBar - options.beatsPerBar) > 1e-6)
        bad(token, ("bar line in the middle of a bar, at beat " + std::to_string(beat)).c_str());
      continue;
    }
    auto colon = token.find(':');
    if (colon == std::string_view::npos) bad(token, "needs :beats");
    std::string_view pitches = token.substr(0, colon);
    std::string_view rest = token.substr(colon + 1);
    double velocity = 1;
    if (auto atSign = rest.find('@'); atSign != std::string_view::npos) {
      velocity = number(rest.substr(atSign + 1), token);
      rest = rest.substr(0, atSign);
    }
    double beats = number(rest, token);
    if (beats <= 0) bad(token, "lasts no time");

    if (pitches != "r") {
      std::size_t from = 0;
      while (true) {
        std::size_t plus = pitches.find('+', from);
        std::string_view one = pitches.substr(from, plus == std::string_view::npos ? plus : plus - from);
        Note n;
        n.start = beat * secondsPerBeat;
        n.length = beats * options.legato * secondsPerBeat;
        n.pitch = noteNumber(one);
        n.velocity = velocity;
        notes.push_back(n);
        if (plus == std::string_view::npos) break;
        from = plus + 1;
      }
    }
    beat += beats;
  }
  return notes;
}

}  // namespace lumeno::sound

// synth.cpp: oscillators, envelopes, the echo and the WAV writer.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lumeno::sound {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(a) for a in [0, pi/2]; the first dropped term is below 1e-11.
double sineQuadrant(double a) {
  double a2 = a * a;
  double term = a, sum = a;
  for (int k = 1; k <= 7; ++k) {
    term *= -a2 / static_cast<double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

double triangle(double phase) {
  double p = phase + 0.25;  // starts at zero, rising, like the sine
  p -= std::floor(p);
  return 4 * std::fabs(p - 0.5) - 1;
}

// xorshift32: noise that is the same on every machine.
struct Noise {
  std::uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

long toSamples(double seconds) { return std::lround(seconds * kSampleRate); }

// Seconds until an echo with this feedback falls below a thousandth.
double echoTail(const Echo& e) {
  if (e.delay <= 0 || e.mix <= 0) return 0;
  double level = 1, tail = e.delay;
  while (level > 0.001) {
    level *= e.feedback;
    tail += e.delay;
  }
  return tail;
}

void renderNote(const Instrument& in, const Note& note, std::uint32_t seed, bool loop, std::vector<double>& dry,
                std::vector<double>& send) {
  const auto size = static_cast<long>(dry.size());
  const long first = toSamples(note.start);
  const long count = toSamples(note.length + in.envelope.release);
  const bool glides = note.endPitch >= 0 && note.endPitch != note.pitch;
  const bool varies = glides || in.vibratoDepth > 0;
  const double fixedHz = midiToHz(note.pitch);
  Noise noise{seed | 1u};
  double phase = 0;
  std::vector<double> partialPhase(in.partials.size(), 0.0);

  for (long i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double hz = fixedHz;
    if (varies) {
      double pitch = note.pitch;
      if (glides) pitch += (note.endPitch - note.pitch) * std::min(1.0, t / note.length);
      if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
        // Eases in so held notes bloom instead of wobbling from the start.
        double ease = std::min(1.0, (t - in.vibratoDelay) / 0.3);
        pitch += in.vibratoDepth * ease * sineTurns(in.vibratoRate * (t - in.vibratoDelay));
      }
      hz = midiToHz(pitch);
    }

    double v = 0;
    switch (in.wave) {
      case Wave::Sine: v = sineTurns(phase); break;
      case Wave::Triangle: v = triangle(phase); break;
      case Wave::Square:
        // Band-limited: odd harmonics only up to below Nyquist.
        for (int k = 1; k <= 2 * in.harmonics - 1 && k * hz < 0.45 * kSampleRate; k += 2) v += sineTurns(k * phase) / k;
        v *= 4 / kPi;
        break;
      case Wave::Noise: v = noise.next(); break;
    }
    for (std::size_t p = 0; p < in.partials.size(); ++p) {
      if (in.partials[p].ratio * hz < 0.45 * kSampleRate) v += in.partials[p].level * sineTurns(partialPhase[p]);
      partialPhase[p] += in.partials[p].ratio * hz / kSampleRate;
      partialPhase[p] -= std::floor(partialPhase[p]);
    }
    phase += hz / kSampleRate;
    phase -= std::floor(phase);

    double s = v * in.envelope.level(t, note.length) * note.velocity * in.gain;
    long at = first + i;
    if (loop) {
      at %= size;
    } else if (at >= size) {
      break;
    }
    dry[static_cast<std::size_t>(at)] += s;
    send[static_cast<std::size_t>(at)] += s * in.echoSend;
  }
}

}  // namespace

double sineTurns(double turns) {
  double x = turns - std::floor(turns);
  double sign = 1;
  if (x >= 0.5) {
    x -= 0.5;
    sign = -1;
  }
  if (x > 0.25) x = 0.5 - x;
  return sign * sineQuadrant(2 * kPi * x);
}

double exp2(double x) {
  double n = std::floor(x);
  double y = (x - n) * kLn2;  // e^y for y in [0, ln 2)
  double term = 1, sum = 1;
  for (int k = 1; k <= 14; ++k) {
    term *= y / k;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(n));
}

double midiToHz(double note) { return 440.0 * exp2((note - 69.0) / 12.0); }

double Envelope::level(double t, double gate) const {
  auto held = [this](double at) {
    if (at < attack) return at / attack;
    if (at < attack + decay) {
      double u = 1 - (at - attack) / decay;
      return sustain + (1 - sustain) * u * u;
    }
    return sustain;
  };
  if (t < gate) return held(t);
  double r = (t - gate) / release;
  if (r >= 1) return 0;
  return held(gate) * (1 - r) * (1 - r);
}

std::vector<std::int16_t> render(const Piece& piece) {
  long size = 0;
  if (piece.loop) {
    size = toSamples(piece.seconds);
  } else {
    for (const Part& part : piece.parts)
      for (const Note& n : part.notes)
        size = std::max(size, toSamples(n.start) + toSamples(n.length + part.instrument.envelope.release));
    // A few quiet milliseconds after the last tail.
    size += toSamples(echoTail(piece.echo) + 0.01);
  }
  if (size <= 0) throw std::invalid_argument(piece.name + ": nothing to render");

  for (const Part& part : piece.parts) {
    const Envelope& e = part.instrument.envelope;
    if (!(e.attack > 0 && e.decay > 0 && e.release > 0))
      throw std::invalid_argument(piece.name + ": envelope times must be positive");
    for (const Note& n : part.notes) {
      if (n.length <= 0) throw std::invalid_argument(piece.name + ": a note without length");
      if (piece.loop && toSamples(n.start) >= size)
        throw std::invalid_argument(piece.name + ": a note starts after the loop's end");
    }
  }

  std::vector<double> dry(static_cast<std::size_t>(size), 0.0);
  std::vector<double> send(dry.size(), 0.0);
  std::uint32_t seed = 0x2545F491u;
  for (const Part& part : piece.parts)
    for (const Note& n : part.notes) {
      seed = seed * 1664525u + 1013904223u;
      renderNote(part.instrument, n, seed, piece.loop, dry, send);
    }

  const long delay = toSamples(piece.echo.delay);
  if (delay > 0 && piece.echo.mix > 0) {
    std::vector<double> wet(dry.size(), 0.0);
    // A loop's echo is its steady state: the second and third passes pick up
    // what the end of the previous round left ringing.
    int passes = piece.loop ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass)
      for (long n = 0; n < size; ++n) {
        long from = n - delay;
        if (from < 0) {
          if (!piece.loop) continue;
          from += size;
        }
        auto f = static_cast<std::size_t>(from);
        wet[static_cast<std::size_t>(n)] = send[f] + piece.echo.feedback * wet[f];
      }
    for (std::size_t i = 0; i < dry.size(); ++i) dry[i] += piece.echo.mix * wet[i];
  }

  double loudest = 0;
  for (double s : dry) loudest = std::max(loudest, std::fabs(s));
  if (loudest == 0) throw std::invalid_argument(piece.name + ": silent");
  double scale = piece.peak * 32767.0 / loudest;
  std::vector<std::int16_t> out(dry.size());
  for (std::size_t i = 0; i < dry.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(dry[i] * scale), -32767L, 32767L));
  return out;
}

std::string wavFile(const std::vector<std::int16_t>& samples) {
  std::string out;
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out += "RIFF";
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace lumeno::sound

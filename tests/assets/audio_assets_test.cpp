// The committed sound effects and music: well-formed WAV files of the right
// length, silent at the edges of one-shots, a seamless loop for the level
// music, small enough for the pack, and exactly what the generator writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/asset_files.h"
#include "platform/resource_pack.h"

#if defined(LUMENO_WITH_SDL)
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::resourcesDir;

struct Clip {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool loop;
};

constexpr Clip kClips[] = {
    {"sound/click", 0.01, 0.12, false},
    {"sound/right", 0.3, 1.2, false},
    {"sound/wrong", 0.2, 0.8, false},
    {"sound/inappropriate", 0.3, 1.2, false},
    {"sound/already_found", 0.12, 0.6, false},
    {"music/level", 20, 40, true},
    {"music/win", 2, 4, false},
};

constexpr std::size_t kAudioBudget = 1'500'000;

const Clip& clipNamed(const std::string& name) {
  for (const Clip& c : kClips)
    if (name == c.name) return c;
  throw std::invalid_argument("no clip " + name);
}

fs::path fileOf(const Clip& c) { return resourcesDir() / (std::string(c.name) + ".wav"); }

struct Wav {
  std::string error;
  std::vector<std::int16_t> samples;
  double seconds() const { return static_cast<double>(samples.size()) / 22050; }
};

// Reads the RIFF chunks ourselves: the game expects mono 16-bit PCM at 22050 Hz.
Wav parseWav(const std::string& b) {
  Wav w;
  auto u16 = [&b](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
  };
  auto u32 = [&](std::size_t at) { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    w.error = "not a RIFF/WAVE file";
    return w;
  }
  if (u32(4) != b.size() - 8) {
    w.error = "the RIFF size is " + std::to_string(u32(4)) + ", the file holds " + std::to_string(b.size() - 8);
    return w;
  }
  bool fmt = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    std::uint32_t size = u32(at + 4);
    std::size_t body = at + 8;
    if (body + size > b.size()) {
      w.error = "chunk '" + id + "' runs past the end";
      return w;
    }
    if (id == "fmt ") {
      if (size < 16) {
        w.error = "short fmt chunk";
        return w;
      }
      unsigned format = u16(body), channels = u16(body + 2), bits = u16(body + 14);
      std::uint32_t rate = u32(body + 4), byteRate = u32(body + 8);
      unsigned blockAlign = u16(body + 12);
      if (format != 1 || channels != 1 || rate != 22050 || bits != 16 || blockAlign != 2 || byteRate != 44100) {
        w.error = "format " + std::to_string(format) + ", " + std::to_string(channels) + " channels, " +
                  std::to_string(rate) + " Hz, " + std::to_string(bits) + " bits; want PCM mono 22050 Hz 16 bits";
        return w;
      }
      fmt = true;
    } else if (id == "data") {
      if (!fmt) {
        w.error = "data before fmt";
        return w;
      }
      if (body + size != b.size() || size % 2 != 0) {
        w.error = "data size " + std::to_string(size) + " does not match the " + std::to_string(b.size() - body) +
                  " bytes that follow";
        return w;
      }
      for (std::size_t i = body; i < body + size; i += 2) w.samples.push_back(static_cast<std::int16_t>(u16(i)));
      if (w.samples.empty()) w.error = "no samples";
      return w;
    }
    at = body + size + (size & 1);
  }
  w.error = "no data chunk";
  return w;
}

Wav load(const Clip& c) {
  std::string bytes = readBytes(fileOf(c));
  if (bytes.empty()) return Wav{"missing or empty: " + fileOf(c).string(), {}};
  return parseWav(bytes);
}

int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The q-th quantile of |d| over the clip's interior, d the first or second difference.
double quantileOfSteps(const std::vector<std::int16_t>& s, int order, double q) {
  std::vector<int> steps;
  for (std::size_t i = order; i < s.size(); ++i) {
    int d = order == 1 ? s[i] - s[i - 1] : s[i] - 2 * s[i - 1] + s[i - 2];
    steps.push_back(std::abs(d));
  }
  auto k = static_cast<std::size_t>(q * static_cast<double>(steps.size() - 1));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
  return steps[k];
}

TEST(AudioAssets, EveryClipIsMonoPcmOfTheExpectedLengthAndLevel) {
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    Wav w = load(c);
    ASSERT_EQ(w.error, "");
    EXPECT_GE(w.seconds(), c.minSeconds);
    EXPECT_LE(w.seconds(), c.maxSeconds);
    int p = peak(w.samples, 0, w.samples.size());
    EXPECT_GE(p, 32767 / 5) << "too quiet to hear over the music";
    EXPECT_LE(p, 32100) << "clipped";
  }
}

TEST(AudioAssets, OneShotsStartAndEndInSilence) {
  const std::size_t edge = 22050 / 200;  // 5 ms
  for (const Clip& c : kClips) {
    if (c.loop) continue;
    SCOPED_TRACE(c.name);
    Wav w = load(c);
    ASSERT_EQ(w.error, "");
    ASSERT_GT(w.samples.size(), 4 * edge);
    EXPECT_LE(std::abs(w.samples.front()), 64) << "starts with a click";
    EXPECT_LE(peak(w.samples, w.samples.size() - edge, w.samples.size()), 64) << "cut off before its tail died away";
  }
}

TEST(AudioAssets, LevelMusicLoopsWithoutAClickOrAGap) {
  Wav w = load(clipNamed("music/level"));
  ASSERT_EQ(w.error, "");
  const auto& s = w.samples;
  const std::size_t n = s.size();

  // Across the seam the wave moves like anywhere inside: neither a jump in
  // level nor a kink in slope.
  int jump = std::abs(s[0] - s[n - 1]);
  int kink = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]);
  int kinkAfter = std::abs(s[1] - 2 * s[0] + s[n - 1]);
  EXPECT_LE(jump, quantileOfSteps(s, 1, 0.99));
  EXPECT_LE(kink, quantileOfSteps(s, 2, 0.99));
  EXPECT_LE(kinkAfter, quantileOfSteps(s, 2, 0.99));

  // A fade out and in would also pass the seam; the music plays through it.
  const std::size_t quarter = 22050 / 4;
  double whole = rms(s, 0, n);
  EXPECT_GE(rms(s, 0, quarter), whole / 4) << "fades in from silence";
  EXPECT_GE(rms(s, n - quarter, n), whole / 4) << "fades out to silence";
}

TEST(AudioAssets, TheFoldersHoldExactlyTheClipsTheGamePlays) {
  std::set<std::string> expected, found;
  for (const Clip& c : kClips) expected.insert(std::string(c.name) + ".wav");
  for (const char* dir : {"sound", "music"})
    for (const std::string& rel : test_support::filesUnder(resourcesDir() / dir, ""))
      found.insert(std::string(dir) + "/" + rel);
  EXPECT_EQ(found, expected);
}

TEST(AudioAssets, AllTheAudioFitsTheBudget) {
  std::uintmax_t total = 0;
  for (const Clip& c : kClips) {
    ASSERT_TRUE(fs::exists(fileOf(c))) << c.name;
    total += fs::file_size(fileOf(c));
  }
  EXPECT_LE(total, kAudioBudget);
}

#if defined(LUMENO_SOUND_TOOL)
TEST(AudioAssets, TheGeneratorWritesTheCommittedBytes) {
  std::string dir = (fs::temp_directory_path() / "lumeno-sounds-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string command = std::string("\"") + LUMENO_SOUND_TOOL + "\" \"" + dir + "\" >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    std::string fresh = readBytes(fs::path(dir) / (std::string(c.name) + ".wav"));
    ASSERT_FALSE(fresh.empty());
    // Compared whole, not with EXPECT_EQ, to keep a megabyte out of the log.
    EXPECT_TRUE(fresh == readBytes(fileOf(c))) << "differs from the committed file; run scripts/generate-sounds";
  }
  fs::remove_all(dir);
}
#endif

#if defined(LUMENO_WITH_SDL)
// The game plays clips through SDL_mixer; each must decode there too, and
// come out as long as the file says once converted to the device's format.
TEST(AudioAssets, SdlMixerDecodesEveryClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
  const double bytesPerSecond = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    std::string bytes = readBytes(fileOf(c));
    Wav w = parseWav(bytes);
    ASSERT_EQ(w.error, "");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_NEAR(chunk->alen / bytesPerSecond, w.seconds(), 0.01 * w.seconds() + 0.002);
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The built pack carries the music and the longer clips as Ogg Vorbis; what
// SDL_mixer decodes from it is the committed clip: as long, and as loud.
TEST(AudioAssets, ThePackedClipsDecodeToTheCommittedOnes) {
  std::string error;
  auto pack = platform::ResourcePack::open(LUMENO_PACK_FILE, error);
  ASSERT_TRUE(pack) << error;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // Mono 16-bit at the clips' own rate, so samples compare one to one.
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  std::size_t packedBytes = 0, wavBytes = 0;
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    Wav w = load(c);
    ASSERT_EQ(w.error, "");
    auto bytes = pack->find(c.name);
    ASSERT_TRUE(bytes);
    packedBytes += bytes->size();
    wavBytes += readBytes(fileOf(c)).size();
    if (std::string(c.name).rfind("music/", 0) == 0) {
      EXPECT_EQ(bytes->substr(0, 4), "OggS");
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    std::vector<std::int16_t> decoded(chunk->alen / 2);
    std::memcpy(decoded.data(), chunk->abuf, decoded.size() * 2);
    Mix_FreeChunk(chunk);
    EXPECT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(w.samples.size()), 0.002 * 22050);
    const double want = rms(w.samples, 0, w.samples.size());
    EXPECT_NEAR(rms(decoded, 0, decoded.size()), want, 0.15 * want);
  }
  EXPECT_LT(packedBytes, wavBytes / 4) << "the pack holds the clips uncompressed";
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
#endif

}  // namespace
}  // namespace lumeno

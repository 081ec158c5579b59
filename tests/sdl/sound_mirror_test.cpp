// Sound sources mirrored onto mixer channels, on SDL's dummy audio device.
#if defined(LUMENO_WITH_SDL)

#include "sdl/sound_mirror.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/screen_fixture.h"
#include "driver/headless.h"

namespace lumeno::sdl {
namespace {

using test_support::screenJson;

// Seconds of a quiet tone as a 16-bit mono WAV file.
std::string wav(int seconds) {
  // Five seconds come to 110250 samples and 220500 data bytes, since each mono sample takes two
  // bytes.
  const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::string out;
  // WAV numbers are little-endian, so both helpers write the low byte first, whatever the byte
  // order of the machine.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out += static_cast<char>(v >> (8 * i));
  };
  out += "RIFF";
  // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  // A square wave that changes sign every 50 samples, about 220 Hz. The cast keeps the two's
  // complement bits of -300.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 300 : -300));
  return out;
}

class SoundMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::useNoDisplay();
    pack_.put("sound/music", wav(5));
    // Click does not loop, so its clip must be long enough to be still running when a test asks
    // Mix_Playing.
    pack_.put("sound/click", wav(5));
    pack_.put("screens/A", screenJson(R"(
      {"name": "Music", "sound": {"clip": "sound/music", "loop": true, "playOnLoad": true}},
      {"name": "Click", "kind": "button", "rect": [0, 0, 10, 10], "sound": {"clip": "sound/click"}},
      {"name": "Lost", "sound": {"clip": "sound/none"}}
    )"));
    pack_.put("screens/B", screenJson(R"({"name": "Quiet", "kind": "label"})"));
    game_.open("A");
    mirror_ = std::make_unique<SoundMirror>(pack_, [this](const std::string& l) { log_.push_back(l); });
    ASSERT_TRUE(mirror_->open()) << "the dummy audio device did not open";
  }
  // Members go in reverse order, log_ before mirror_, and the mirror's logger writes to log_.
  // Resetting here ends the mirror while everything it was given still exists.
  void TearDown() override { mirror_.reset(); }

  // Changes to a sound reach the mixer through this call, so each test calls it between a change
  // and its checks.
  void update() { mirror_->update(game_.engine().drawRoots(), game_.engine().screen()->serial); }
  platform::SoundSource& sound(const char* name) { return *game_.element(name).sound; }
  int channel(const char* name) { return mirror_->channelOf(game_.element(name)); }

  platform::ResourcePack pack_;
  // Built from pack_, so it has to stay declared after it.
  driver::Headless game_{pack_, std::string(), [](platform::ControllerRegistry&) {}};
  std::unique_ptr<SoundMirror> mirror_;
  std::vector<std::string> log_;
};

TEST_F(SoundMirrorTest, EachSoundPlaysPausesAndStopsOnItsOwnChannel) {
  update();
  int music = channel("Music");
  ASSERT_GE(music, 0);  // played on load
  EXPECT_TRUE(Mix_Playing(music));
  EXPECT_EQ(channel("Click"), -1);

  sound("Click").play();
  update();
  int click = channel("Click");
  ASSERT_GE(click, 0);
  EXPECT_NE(click, music);
  EXPECT_TRUE(Mix_Playing(click));

  sound("Music").pause();
  update();
  // SDL_mixer still counts a paused channel as playing, so only Mix_Paused can show the pause.
  EXPECT_TRUE(Mix_Paused(music));
  EXPECT_TRUE(Mix_Playing(click));

  sound("Music").play();  // a new play starts it again
  update();
  EXPECT_FALSE(Mix_Paused(music));
  EXPECT_TRUE(Mix_Playing(music));

  sound("Click").stop();
  update();
  EXPECT_FALSE(Mix_Playing(click));
  EXPECT_TRUE(Mix_Playing(music));

  sound("Click").play();
  update();
  // The channel is looked up again because a new play need not get the old number.
  EXPECT_TRUE(Mix_Playing(channel("Click")));
}

TEST_F(SoundMirrorTest, NothingChangesWithoutANewPlay) {
  sound("Click").play();
  update();
  int click = channel("Click");
  ASSERT_GE(click, 0);
  Mix_HaltChannel(click);  // as if the clip had run out
  update();
  update();
  EXPECT_FALSE(Mix_Playing(click));  // a finished clip is not started again
}

TEST_F(SoundMirrorTest, ClosedScreensFallSilent) {
  sound("Click").play();
  update();
  // Both numbers are read while screen A is open, as the elements they are looked up by belong to
  // it.
  int music = channel("Music"), click = channel("Click");
  game_.open("B");
  update();
  EXPECT_FALSE(Mix_Playing(music));
  EXPECT_FALSE(Mix_Playing(click));
}

TEST_F(SoundMirrorTest, MissingClipIsLoggedOnceAndPlaysNothing) {
  sound("Lost").play();
  update();
  sound("Lost").play();
  update();
  EXPECT_EQ(channel("Lost"), -1);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("sound/none"), std::string::npos);
}

}  // namespace
}  // namespace lumeno::sdl

#endif

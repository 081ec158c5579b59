// sound_mirror.h: plays what the elements' sound sources say, through SDL2_mixer.
//
// Every frame the front end hands over the draw roots; each element with a
// sound has a mixer channel of its own. A new playCount restarts the clip,
// Paused pauses the channel, Stopped halts it, and a clip that finished on its
// own is left alone. Elements that are gone (their screen closed) are
// silenced. Without an audio device nothing plays and nothing fails.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "view/scene_queries.h"
#include "sdl/sdl_handles.h"
#include "platform/resource_pack.h"

namespace lumeno::sdl {

class SoundMirror {
 public:
  using LogFn = std::function<void(const std::string&)>;
  // Opens the audio device; when that fails the mirror stays silent.
  SoundMirror(const platform::ResourcePack& pack, LogFn log);
  ~SoundMirror();
  SoundMirror(const SoundMirror&) = delete;
  SoundMirror& operator=(const SoundMirror&) = delete;

  bool open() const { return open_; }
  // The mixer channel the element's sound plays on, -1 for none.
  int channelOf(const platform::Element& element) const;

  // screenSerial tells a new screen's element from an old one that had the
  // same address; roots after the first are the kept elements.
  void update(const view::Roots& roots, std::uint64_t screenSerial);

 private:
  struct Track {
    int channel = -1;
    int playCount = 0;
    std::uint64_t serial = 0;  // 0 once kept across switches
    platform::SoundState state = platform::SoundState::Stopped;
    bool seen = false;
  };

  Mix_Chunk* clip(const std::string& name);
  int freeChannel();
  void release(Track& track);

  const platform::ResourcePack& pack_;
  LogFn log_;
  bool open_ = false;
  std::map<const platform::Element*, Track> tracks_;
  std::map<std::string, SdlPtr<Mix_Chunk>> clips_;
  std::set<std::string> badClips_;
  std::set<int> busy_;  // channels owned by a track
  int channels_ = 0;
};

}  // namespace lumeno::sdl

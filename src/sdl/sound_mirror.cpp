// sound_mirror.cpp: one mixer channel per sounding element.
#include "sdl/sound_mirror.h"

#include <algorithm>
#include <cmath>

namespace lumeno::sdl {

using platform::SoundState;

SoundMirror::SoundMirror(const platform::ResourcePack& pack, LogFn log) : pack_(pack), log_(std::move(log)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_(std::string("no audio (") + SDL_GetError() + "); playing silently");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (log_) log_(std::string("no audio device (") + Mix_GetError() + "); playing silently");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  channels_ = Mix_AllocateChannels(16);
  open_ = true;
}

SoundMirror::~SoundMirror() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundMirror::update(const view::Roots& roots, std::uint64_t screenSerial) {
  if (!open_) return;
  for (auto& [element, track] : tracks_) track.seen = false;

  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (!roots[i]) continue;
    std::uint64_t serial = i == 0 ? screenSerial : 0;
    roots[i]->forEach([&](platform::Element& e) {
      if (!e.sound) return;
      const platform::SoundSource& s = *e.sound;
      auto [it, fresh] = tracks_.try_emplace(&e);
      Track& track = it->second;
      if (fresh) {
        track.serial = serial;
      } else if (serial != 0 && track.serial != serial) {
        // Another screen's element at a recycled address: a new sound.
        release(track);
        track = Track{};
        track.serial = serial;
      } else {
        track.serial = serial;  // 0 once the element is kept across switches
      }
      track.seen = true;

      if (s.playCount != track.playCount) {
        track.playCount = s.playCount;
        if (s.state != SoundState::Stopped) {
          if (Mix_Chunk* chunk = clip(s.clip)) {
            if (track.channel < 0) track.channel = freeChannel();
            Mix_HaltChannel(track.channel);
            Mix_PlayChannel(track.channel, chunk, s.loop ? -1 : 0);
            if (s.state == SoundState::Paused) Mix_Pause(track.channel);
          }
        }
      } else if (s.state != track.state && track.channel >= 0) {
        switch (s.state) {
          case SoundState::Playing: Mix_Resume(track.channel); break;
          case SoundState::Paused: Mix_Pause(track.channel); break;
          case SoundState::Stopped: Mix_HaltChannel(track.channel); break;
        }
      }
      track.state = s.state;
      if (track.channel >= 0) {
        float v = std::clamp(s.volume, 0.0f, 1.0f);
        Mix_Volume(track.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
      }
    });
  }

  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (it->second.seen) {
      ++it;
    } else {
      release(it->second);
      it = tracks_.erase(it);
    }
  }
}

int SoundMirror::channelOf(const platform::Element& element) const {
  auto it = tracks_.find(&element);
  return it == tracks_.end() ? -1 : it->second.channel;
}

Mix_Chunk* SoundMirror::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (badClips_.count(name)) return nullptr;
  auto bytes = pack_.find(name);
  if (!bytes) {
    badClips_.insert(name);
    if (log_) log_("no sound resource '" + name + "' in the pack; it is not played");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    badClips_.insert(name);
    if (log_) log_("cannot decode sound '" + name + "': " + Mix_GetError());
    return nullptr;
  }
  return clips_.emplace(name, SdlPtr<Mix_Chunk>(chunk)).first->second.get();
}

int SoundMirror::freeChannel() {
  int channel = 0;
  while (busy_.count(channel)) ++channel;
  if (channel >= channels_) channels_ = Mix_AllocateChannels(channel + 16);
  busy_.insert(channel);
  return channel;
}

void SoundMirror::release(Track& track) {
  if (track.channel < 0) return;
  Mix_HaltChannel(track.channel);
  busy_.erase(track.channel);
  track.channel = -1;
}

}  // namespace lumeno::sdl

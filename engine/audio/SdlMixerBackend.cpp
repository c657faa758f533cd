#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create() {
    bool owns = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("no sound: %s", SDL_GetError());
            return nullptr;
        }
        owns = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no sound: %s", Mix_GetError());
        Mix_Quit();
        if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    b->ownsAudioSubsystem_ = owns;
    b->channels_.resize(size_t(Mix_AllocateChannels(kChannels)));
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// A sound file opened as pictures are: only a regular file, so a FIFO in its place cannot hold
// the game up.
SDL_RWops* openSound(const std::string& file, std::string& why) {
    FileProblem problem;
    std::FILE* f = openRegularStream(file, problem);
    if (!f) {
        why = problem.text();
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        why = SDL_GetError();
        std::fclose(f);
    }
    return rw;
}

}  // namespace

void SdlMixerBackend::playMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    std::string why;
    if (SDL_RWops* rw = openSound(file, why)) {
        music_ = Mix_LoadMUS_RW(rw, 1);  // read as it plays; closed with the music
        if (!music_) why = Mix_GetError();
    }
    if (!music_) {
        if (badMusic_.insert(file).second) report(file, "cannot play music %s: %s", file.c_str(), why.c_str());
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("cannot play music %s: %s", file.c_str(), Mix_GetError());
}

void SdlMixerBackend::setMusicVolume(float v) {
    Mix_VolumeMusic(mixVolume(v));
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::string why;
    Mix_Chunk* c = nullptr;
    if (SDL_RWops* rw = openSound(file, why)) {
        c = Mix_LoadWAV_RW(rw, 1);
        if (!c) why = Mix_GetError();
    }
    if (!c) report(file, "cannot play sound %s: %s", file.c_str(), why.c_str());
    chunks_[file] = c;
    return c;
}

void SdlMixerBackend::applyVolume(int ch) {
    Mix_Volume(ch, mixVolume(effectsVolume_ * channels_[size_t(ch)].gain));
}

int SdlMixerBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // SDL_mixer cannot change pitch; every effect of this game plays at 1.0 anyway.
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || size_t(ch) >= channels_.size()) return 0;  // every channel busy: skip it
    channels_[size_t(ch)] = {nextId_++, gain};
    applyVolume(ch);
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto left = uint8_t(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = uint8_t(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(ch, left, right);
    return channels_[size_t(ch)].id;
}

void SdlMixerBackend::stopEffect(int id) {
    // A channel is reused once its sound ends, so match the id, not just the channel.
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id == id) {
            if (Mix_Playing(int(ch))) Mix_HaltChannel(int(ch));
            channels_[ch].id = 0;
        }
    }
}

void SdlMixerBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (auto& c : channels_) c.id = 0;
}

void SdlMixerBackend::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    for (size_t ch = 0; ch < channels_.size(); ++ch) applyVolume(int(ch));
}

}  // namespace engine

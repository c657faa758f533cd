#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(BRIMBEL_LOAD_MIXER)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

#define BRIMBEL_MIXER_FUNCTIONS(X)                                                                                \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_HaltChannel)        \
    X(Mix_HaltMusic) X(Mix_FreeMusic) X(Mix_FreeChunk) X(Mix_LoadMUS_RW) X(Mix_LoadWAV_RW) X(Mix_PlayMusic)      \
    X(Mix_VolumeMusic) X(Mix_Volume) X(Mix_PlayChannel) X(Mix_SetPanning) X(Mix_Playing)

// SDL_mixer's functions as this backend calls them. On the desktop its library (and the fourteen
// codec and synthesiser libraries it brings) is loaded by the thread that opens the sound
// device, not at the program's start, which is on the way to the first frame. Elsewhere it is
// linked.
struct MixerApi {
#define BRIMBEL_MIXER_MEMBER(f) decltype(&::f) f = nullptr;
    BRIMBEL_MIXER_FUNCTIONS(BRIMBEL_MIXER_MEMBER)
#undef BRIMBEL_MIXER_MEMBER
};

namespace {

constexpr int kChannels = 32;

// Loaded once, on first use, and kept for the program's life; nullptr (and `why`) when it cannot be.
const MixerApi* mixerApi(std::string& why) {
#if defined(BRIMBEL_LOAD_MIXER)
    static const std::pair<MixerApi, std::string> loaded = [] {
        MixerApi api;
        // The library's own name, found where the system keeps libraries; never a path.
        void* lib = dlopen(BRIMBEL_LOAD_MIXER, RTLD_NOW | RTLD_LOCAL);
        if (!lib) return std::pair{api, std::string(dlerror())};
#define BRIMBEL_MIXER_LOAD(f)                                                      \
    api.f = reinterpret_cast<decltype(&::f)>(dlsym(lib, #f));                      \
    if (!api.f) return std::pair{MixerApi{}, std::string(BRIMBEL_LOAD_MIXER " has no " #f)};
        BRIMBEL_MIXER_FUNCTIONS(BRIMBEL_MIXER_LOAD)
#undef BRIMBEL_MIXER_LOAD
        return std::pair{api, std::string()};
    }();
    if (!loaded.second.empty()) {
        why = loaded.second;
        return nullptr;
    }
    return &loaded.first;
#else
    (void)why;
    static const MixerApi linked = [] {
        MixerApi api;
#define BRIMBEL_MIXER_LINK(f) api.f = &::f;
        BRIMBEL_MIXER_FUNCTIONS(BRIMBEL_MIXER_LINK)
#undef BRIMBEL_MIXER_LINK
        return api;
    }();
    return &linked;
#endif
}

int mixVolume(float v) {
    // Scales to the mixer's integer range with rounding: 0.5 becomes 64 of 128.
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create() {
    std::string why;
    const MixerApi* mix = mixerApi(why);
    if (!mix) {
        log("no sound: %s", why.c_str());
        return nullptr;
    }
    bool owns = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("no sound: %s", SDL_GetError());
            return nullptr;
        }
        owns = true;
    }
    mix->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no sound: %s", Mix_GetError());
        mix->Mix_Quit();
        if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend(*mix));
    b->ownsAudioSubsystem_ = owns;
    b->channels_.resize(size_t(mix->Mix_AllocateChannels(kChannels)));
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    mix_.Mix_HaltChannel(-1);
    mix_.Mix_HaltMusic();
    if (music_) mix_.Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) mix_.Mix_FreeChunk(c);
    mix_.Mix_CloseAudio();
    mix_.Mix_Quit();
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
    mix_.Mix_HaltMusic();
    if (music_) mix_.Mix_FreeMusic(music_);
    music_ = nullptr;
    std::string why;
    if (SDL_RWops* rw = openSound(file, why)) {
        music_ = mix_.Mix_LoadMUS_RW(rw, 1);  // read as it plays; closed with the music
        if (!music_) why = Mix_GetError();
    }
    if (!music_) {
        if (badMusic_.insert(file).second) report(file, "cannot play music %s: %s", file.c_str(), why.c_str());
        return;
    }
    if (mix_.Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("cannot play music %s: %s", file.c_str(), Mix_GetError());
}

void SdlMixerBackend::setMusicVolume(float v) {
    mix_.Mix_VolumeMusic(mixVolume(v));
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::string why;
    Mix_Chunk* c = nullptr;
    if (SDL_RWops* rw = openSound(file, why)) {
        c = mix_.Mix_LoadWAV_RW(rw, 1);
        if (!c) why = Mix_GetError();
    }
    if (!c) report(file, "cannot play sound %s: %s", file.c_str(), why.c_str());
    chunks_[file] = c;
    return c;
}

void SdlMixerBackend::applyVolume(int ch) {
    mix_.Mix_Volume(ch, mixVolume(effectsVolume_ * channels_[size_t(ch)].gain));
}

int SdlMixerBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // SDL_mixer cannot change pitch; every effect of this game plays at 1.0 anyway.
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int ch = mix_.Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || size_t(ch) >= channels_.size()) return 0;  // every channel busy: skip it
    channels_[size_t(ch)] = {nextId_++, gain};
    applyVolume(ch);
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto left = uint8_t(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = uint8_t(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    mix_.Mix_SetPanning(ch, left, right);
    return channels_[size_t(ch)].id;
}

void SdlMixerBackend::stopEffect(int id) {
    // A channel is reused once its sound ends, so match the id, not just the channel.
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id == id) {
            if (mix_.Mix_Playing(int(ch))) mix_.Mix_HaltChannel(int(ch));
            channels_[ch].id = 0;
        }
    }
}

void SdlMixerBackend::stopAllEffects() {
    mix_.Mix_HaltChannel(-1);
    for (auto& c : channels_) c.id = 0;
}

void SdlMixerBackend::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    // Sounds already playing follow the new volume at once, each with its own gain.
    for (size_t ch = 0; ch < channels_.size(); ++ch) applyVolume(int(ch));
}

}  // namespace engine

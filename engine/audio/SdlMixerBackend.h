#pragma once
// Sound through SDL2_mixer: one music track, effects on mixer channels with pan and gain.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerApi;

class SdlMixerBackend : public AudioBackend {
  public:
    // nullptr (and one log line) when there is no audio device: the engine then only records.
    static std::unique_ptr<SdlMixerBackend> create();
    ~SdlMixerBackend() override;

    void playMusic(const std::string& file, bool loop) override;
    void setMusicVolume(float v) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;

  private:
    explicit SdlMixerBackend(const MixerApi& mix) : mix_(mix) {}
    Mix_Chunk* chunk(const std::string& file);
    void applyVolume(int channel);

    const MixerApi& mix_;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed once, logged once
    std::set<std::string> badMusic_;
    struct Channel {
        int id = 0;
        float gain = 1;
    };
    std::vector<Channel> channels_;
    float effectsVolume_ = 1;
    int nextId_ = 1;
    bool ownsAudioSubsystem_ = false;
};

}  // namespace engine

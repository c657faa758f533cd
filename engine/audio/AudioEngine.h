#pragma once
// Music and effects. Every call is also recorded in the event log (the dump's "events"), so
// headless runs and machines without an audio device still show what was played.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
};

class AudioEngine {
public:
    static AudioEngine& instance();
    // nullptr = record only (headless). A backend set while music or loops are meant to be
    // playing starts them.
    void setBackend(std::unique_ptr<AudioBackend> b);
    void setSearchPath(std::string assetsDir) { dir_ = std::move(assetsDir); }
    const std::string& searchPath() const { return dir_; }

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }
    bool isMusicLooping() const { return musicLoop_; }

    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }

    // The listener's own levels (a parent's setting), multiplied into what the game sets: the
    // game's volumes read back unchanged.
    void setMusicGain(float g);
    void setEffectsGain(float g);
    float getMusicGain() const { return musicGain_; }
    float getEffectsGain() const { return effectsGain_; }

    // Every effect belongs to whoever the owner source names when it starts (the Director names
    // the scene whose code starts it; 0 is no one). A looping effect plays until it is stopped,
    // so the engine keeps those: stopLoopsOf() stops an owner's, each as stopEffect() would
    // (and recorded so); one-shots are left to finish.
    using Owner = uint64_t;
    void setOwnerSource(std::function<Owner()> source) { ownerSource_ = std::move(source); }
    const std::function<Owner()>& ownerSource() const { return ownerSource_; }
    struct Loop {
        int id;
        std::string file;
        Owner owner;
        float pitch = 1, pan = 0, gain = 1;  // as it was started
    };
    // The looping effects still playing, oldest first.
    const std::vector<Loop>& playingLoops() const { return loops_; }
    void stopLoopsOf(Owner owner);

    void reset();  // volumes and gains back to 1, no music, nothing playing, record-only backend
    bool hasBackend() const { return backend_ != nullptr; }

private:
    std::string fullPath(const std::string& file) const;

    std::unique_ptr<AudioBackend> backend_;
    std::map<int, int> backendIds_;  // our effect id -> the backend's
    std::string dir_ = "assets";
    std::string music_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    float musicGain_ = 1.0f, effectsGain_ = 1.0f;
    int nextId_ = 1;
    std::vector<Loop> loops_;
    std::function<Owner()> ownerSource_;
};

}  // namespace engine

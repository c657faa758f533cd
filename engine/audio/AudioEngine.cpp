/*
 * Keeps what should be sounding (the music, the running loops, volumes and gains) apart from the
 * device that plays it, so the game can ask for sound with no backend set. The play, stop and
 * volume calls update this state, write to the event log and then pass the result on if a backend
 * exists. Callers hold ids counted here, and backendIds_ maps them to the backend's own, which
 * lets setBackend swap devices without the callers' ids changing.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventLog.h"

namespace engine {

namespace {

// NaN would pass through std::clamp unchanged, so anything not finite becomes 0; that makes
// infinity silent too, not full volume.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    backendIds_.clear();
    if (!backend_) return;
    // Volumes go in before anything plays, so the restarted music and loops begin at the right
    // level.
    backend_->setMusicVolume(musicVolume_ * musicGain_);
    backend_->setEffectsVolume(effectsVolume_ * effectsGain_);
    // A sound device that opens after the game started (a window opens it behind its first
    // frames) picks up what is meant to be playing: the music and the loops. One-shots already
    // over are not replayed late.
    if (!music_.empty()) backend_->playMusic(fullPath(music_), musicLoop_);
    for (const Loop& l : loops_) {
        int id = backend_->playEffect(fullPath(l.file), true, l.pitch, l.pan, l.gain);
        // The loop keeps the id its caller already holds, so stopEffect still reaches it on the
        // new device. An id of 0 or less is not mapped.
        if (id > 0) backendIds_[l.id] = id;
    }
}

// With dir_ "snd", "a.mp3" becomes "snd/a.mp3"; empty names and absolute paths stay as they are.
std::string AudioEngine::fullPath(const std::string& file) const {
    if (file.empty() || file[0] == '/' || dir_.empty()) return file;
    return dir_ + "/" + file;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicLoop_ = loop;
    EventLog::instance().record("music", {{"action", "play"}, {"file", file}, {"loop", loop}});
    if (backend_) backend_->playMusic(fullPath(file), loop);
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    musicVolume_ = clamp01(v);
    EventLog::instance().record("volume", {{"target", "music"}, {"volume", musicVolume_}});
    if (backend_) backend_->setMusicVolume(musicVolume_ * musicGain_);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    int id = nextId_++;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    gain = clamp01(gain);
    EventLog::instance().record("effect", {{"action", "play"},
                                           {"file", file},
                                           {"loop", loop},
                                           {"pitch", pitch},
                                           {"pan", pan},
                                           {"gain", gain},
                                           {"id", id}});
    // Noted even without a backend, so a device set later can start the loop. The owner is 0 when
    // no ownerSource_ is set.
    if (loop) loops_.push_back({id, file, ownerSource_ ? ownerSource_() : 0, pitch, pan, gain});
    if (backend_) {
        int b = backend_->playEffect(fullPath(file), loop, pitch, pan, gain);
        if (b > 0) backendIds_[id] = b;
        // Finished one-shot effects would pile up here; stale ids only stop nothing. A loop's
        // id is never the one let go: it is how the loop is stopped.
        if (backendIds_.size() > 512) {
            // Each call adds at most one entry, so dropping one holds the map at 512, unless all
            // of them are loops; then it grows.
            auto oldest = std::find_if(backendIds_.begin(), backendIds_.end(), [this](const auto& e) {
                return std::none_of(loops_.begin(), loops_.end(),
                                    [&](const Loop& l) { return l.id == e.first; });
            });
            if (oldest != backendIds_.end()) backendIds_.erase(oldest);
        }
    }
    return id;
}

void AudioEngine::stopEffect(int id) {
    EventLog::instance().record("effect", {{"action", "stop"}, {"id", id}});
    // Comes before the lookup because a loop started without a device has no backend id, and
    // setBackend would start it again if it stayed listed.
    std::erase_if(loops_, [id](const Loop& l) { return l.id == id; });
    auto it = backendIds_.find(id);
    if (it == backendIds_.end()) return;
    if (backend_) backend_->stopEffect(it->second);
    backendIds_.erase(it);
}

void AudioEngine::stopAllEffects() {
    EventLog::instance().record("effect", {{"action", "stopAll"}});
    loops_.clear();
    backendIds_.clear();
    if (backend_) backend_->stopAllEffects();
}

// Ids are gathered first because stopEffect erases from loops_, which would break a walk over it.
void AudioEngine::stopLoopsOf(Owner owner) {
    std::vector<int> ids;
    for (const Loop& l : loops_)
        if (l.owner == owner) ids.push_back(l.id);
    for (int id : ids) stopEffect(id);
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = clamp01(v);
    EventLog::instance().record("volume", {{"target", "effects"}, {"volume", effectsVolume_}});
    if (backend_) backend_->setEffectsVolume(effectsVolume_ * effectsGain_);
}

// A factor apart from the volume: volume 0.5 with gain 0.4 sends 0.2, and changing either one
// keeps the other.
void AudioEngine::setMusicGain(float g) {
    musicGain_ = clamp01(g);
    EventLog::instance().record("volume", {{"target", "musicGain"}, {"volume", musicGain_}});
    if (backend_) backend_->setMusicVolume(musicVolume_ * musicGain_);
}

void AudioEngine::setEffectsGain(float g) {
    effectsGain_ = clamp01(g);
    EventLog::instance().record("volume", {{"target", "effectsGain"}, {"volume", effectsGain_}});
    if (backend_) backend_->setEffectsVolume(effectsVolume_ * effectsGain_);
}

// Numbering restarts at 1, so an id from before may match a new effect; dir_ and ownerSource_ are
// kept.
void AudioEngine::reset() {
    backend_.reset();
    backendIds_.clear();
    loops_.clear();
    music_.clear();
    musicLoop_ = false;
    musicVolume_ = effectsVolume_ = 1.0f;
    musicGain_ = effectsGain_ = 1.0f;
    nextId_ = 1;
}

}  // namespace engine

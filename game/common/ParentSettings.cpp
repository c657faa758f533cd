/*
 * Holds the parent-controlled switches and sound levels in one shared object, backed by the
 * key-value store. load fills it in layers, and the setters change the value in memory, then write
 * it out at once. Level changes are also passed to the audio engine as gains.
 */
#include "common/ParentSettings.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

ParentSettings& ParentSettings::instance() {
    static ParentSettings s;
    return s;
}

// Matches whole words exactly, case included: "yes" gives true, while "Yes" gives no value.
std::optional<bool> ParentSettings::parseSwitch(const std::string& text) {
    static constexpr const char* kOn[] = {"on", "1", "yes", "true"};
    static constexpr const char* kOff[] = {"off", "0", "no", "false"};
    for (const char* w : kOn)
        if (text == w) return true;
    for (const char* w : kOff)
        if (text == w) return false;
    return std::nullopt;
}

namespace {

// An unset, empty or unrecognised variable leaves slot as it was, so the stored value stands.
void fromEnvironment(const char* name, bool& slot) {
    const char* v = std::getenv(name);
    if (!v || !*v) return;
    if (auto on = ParentSettings::parseSwitch(v)) {
        slot = *on;
    } else {
        engine::log("Ignoring $%s \"%s\": expected on or off", name, v);
    }
}

int clampLevel(int percent) {
    return std::clamp(percent, 0, 100);
}

}  // namespace

// Later sources win: stored value, then environment, then override. A gate stored as off with the
// variable set to "on" ends up on, unless an override says otherwise. Nothing is written back to
// the store here.
void ParentSettings::load() {
    const engine::KeyValueStore& kv = engine::KeyValueStore::instance();
    gateShutUntil_ = -1;  // a new launch starts its clock again
    gateMisses_ = 0;
    gate_ = kv.getBoolForKey(kKeyGate, true);
    easy_ = kv.getBoolForKey(kKeyEasyTouch, false);
    music_ = clampLevel(kv.getIntegerForKey(kKeyMusicLevel, 100));
    effects_ = clampLevel(kv.getIntegerForKey(kKeyEffectsLevel, 100));
    fromEnvironment(kGateVariable, gate_);
    fromEnvironment(kEasyTouchVariable, easy_);
    if (gateOverride_) gate_ = *gateOverride_;
    if (easyOverride_) easy_ = *easyOverride_;
    // Full levels are the engine's own: nothing is said to it (nor recorded) for them.
    if (music_ != 100 || effects_ != 100) applyLevels();
}

// Flushes on every change, so a setting does not wait for some later save.
void ParentSettings::store(const char* key, bool value) {
    engine::KeyValueStore& kv = engine::KeyValueStore::instance();
    kv.setBoolForKey(key, value);
    kv.flush();
}

void ParentSettings::store(const char* key, int value) {
    engine::KeyValueStore& kv = engine::KeyValueStore::instance();
    kv.setIntegerForKey(key, value);
    kv.flush();
}

// Turns percent into a gain from 0 to 1, so 70 becomes 0.7. Both gains are sent even if one
// changed.
void ParentSettings::applyLevels() const {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.setMusicGain(float(music_) / 100.0f);
    audio.setEffectsGain(float(effects_) / 100.0f);
}

void ParentSettings::setGateOn(bool on) {
    gate_ = on;
    store(kKeyGate, on);
}

void ParentSettings::setEasyTouch(bool on) {
    easy_ = on;
    store(kKeyEasyTouch, on);
}

void ParentSettings::setMusicLevel(int percent) {
    // Clamped before use, so 150 is applied and stored as 100.
    music_ = clampLevel(percent);
    applyLevels();
    store(kKeyMusicLevel, music_);
}

void ParentSettings::setEffectsLevel(int percent) {
    effects_ = clampLevel(percent);
    applyLevels();
    store(kKeyEffectsLevel, effects_);
}

// Restores the members alone: stored keys and gains already given to the audio engine stay as they
// are.
void ParentSettings::reset() {
    *this = ParentSettings();
}

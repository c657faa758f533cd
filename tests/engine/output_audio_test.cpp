// Sound: every call is recorded; a backend gets full paths and clamped values; the SDL_mixer
// backend plays a real file on the dummy device and stays silent (one log line) on a bad one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/EventLog.h"
#include "output_support.h"

using engine::AudioEngine;
using engine::EventLog;
using output_test::LogCatcher;
using output_test::TempDir;
using output_test::writeWav;

namespace {

// One record shape for every backend call. An effect fills a, b and c with pitch, pan and gain; a
// volume call uses only a; id is set only when an effect is stopped. Unused fields keep their
// defaults.
struct Call {
    std::string what, file;
    bool loop = false;
    float a = 0, b = 0, c = 0;
    int id = 0;
};

// Writes each call into a list owned by the test, because the engine takes ownership of the
// backend itself. The list must outlive the backend, which keeps only a pointer to it.
class FakeBackend : public engine::AudioBackend {
  public:
    explicit FakeBackend(std::vector<Call>* calls) : calls_(calls) {}
    void playMusic(const std::string& f, bool loop) override { calls_->push_back({"music", f, loop}); }
    void setMusicVolume(float v) override { calls_->push_back({"musicVolume", "", false, v}); }
    int playEffect(const std::string& f, bool loop, float pitch, float pan, float gain) override {
        calls_->push_back({"effect", f, loop, pitch, pan, gain});
        // Ids count up from 100, so the test can tell the backend's ids from those the engine
        // hands out. The second effect gets 101.
        return 100 + next_++;
    }
    void stopEffect(int id) override { calls_->push_back({"stop", "", false, 0, 0, 0, id}); }
    void stopAllEffects() override { calls_->push_back({"stopAll"}); }
    void setEffectsVolume(float v) override { calls_->push_back({"effectsVolume", "", false, v}); }

  private:
    std::vector<Call>* calls_;
    int next_ = 0;
};

}  // namespace

TEST(OutputAudio, EveryCallIsRecordedWithItsFields) {
    AudioEngine& a = AudioEngine::instance();
    a.reset();
    // The log is shared by the whole program. Clearing it after the reset makes the first call
    // below event 0.
    EventLog::instance().clear();
    a.playBackgroundMusic("Background Music.mp3");
    a.setBackgroundMusicVolume(0.7f);
    // The double space in the name is deliberate: it must reach the log unchanged.
    int id = a.playEffect("oil  pour.mp3", true, 1.0f, -0.5f, 0.8f);
    a.stopEffect(id);
    a.setEffectsVolume(2.0f);  // clamped
    a.stopAllEffects();

    const auto& ev = EventLog::instance().events();
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].type, "music");
    EXPECT_EQ(ev[0].fields["file"], "Background Music.mp3");
    EXPECT_EQ(ev[0].fields["loop"], true);
    EXPECT_EQ(ev[1].type, "volume");
    EXPECT_FLOAT_EQ(ev[1].fields["volume"].get<float>(), 0.7f);
    EXPECT_EQ(ev[2].type, "effect");
    EXPECT_EQ(ev[2].fields["file"], "oil  pour.mp3");
    EXPECT_EQ(ev[2].fields["loop"], true);
    EXPECT_FLOAT_EQ(ev[2].fields["pitch"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(ev[2].fields["pan"].get<float>(), -0.5f);
    EXPECT_FLOAT_EQ(ev[2].fields["gain"].get<float>(), 0.8f);
    EXPECT_EQ(ev[3].fields["action"], "stop");
    EXPECT_EQ(ev[3].fields["id"], id);
    // 2.0 was asked for; the log holds the clamped value, not the argument.
    EXPECT_FLOAT_EQ(ev[4].fields["volume"].get<float>(), 1.0f);
    EXPECT_EQ(ev[5].fields["action"], "stopAll");

    EXPECT_EQ(a.currentMusic(), "Background Music.mp3");
    EXPECT_TRUE(a.isMusicLooping());
    EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(a.getEffectsVolume(), 1.0f);
    a.reset();
}

TEST(OutputAudio, BackendGetsFullPathsAndItsOwnEffectIds) {
    AudioEngine& a = AudioEngine::instance();
    a.reset();
    std::vector<Call> calls;
    a.setSearchPath("/game/assets");
    a.setBackend(std::make_unique<FakeBackend>(&calls));
    calls.clear();  // setBackend hands over the current volumes first
    a.playBackgroundMusic("music.mp3", false);
    int first = a.playEffect("tap button.mp3");
    // An absolute path must pass through without the search path in front. Pan 3 and gain -1 lie
    // outside their ranges on purpose.
    int second = a.playEffect("/abs/salt.mp3", false, 1.0f, 3.0f, -1.0f);
    a.stopEffect(second);
    a.stopEffect(first + 1000);  // unknown: nothing reaches the backend
    a.setBackgroundMusicVolume(-0.5f);

    // Six calls were made, but the stop with the unknown id leaves no record, so five remain.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].file, "/game/assets/music.mp3");
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[1].file, "/game/assets/tap button.mp3");
    EXPECT_EQ(calls[2].file, "/abs/salt.mp3");
    EXPECT_FLOAT_EQ(calls[2].b, 1.0f);  // pan clamped
    EXPECT_FLOAT_EQ(calls[2].c, 0.0f);  // gain clamped
    EXPECT_EQ(calls[3].what, "stop");
    EXPECT_EQ(calls[3].id, 101);  // the backend's id for the second effect
    EXPECT_EQ(calls[4].what, "musicVolume");
    EXPECT_FLOAT_EQ(calls[4].a, 0.0f);
    EXPECT_NE(first, second);
    a.reset();
    // The engine is shared between tests, so the made-up folder must not stay behind as its search
    // path.
    a.setSearchPath("assets");
}

// A loop is stopped through the backend's id for it, however many one-shots came after it; and
// the engine knows which loops still play, and whose they are.
TEST(OutputAudio, ALoopStillStopsAfterManyOneShots) {
    AudioEngine& a = AudioEngine::instance();
    a.reset();
    std::vector<Call> calls;
    a.setBackend(std::make_unique<FakeBackend>(&calls));
    const auto directorsSource = a.ownerSource();
    AudioEngine::Owner owner = 7;
    a.setOwnerSource([&owner] { return owner; });
    const int whir = a.playEffect("blender.mp3", true);
    owner = 8;
    const int fire = a.playEffect("fire_on.mp3", true);
    for (int i = 0; i < 600; ++i) a.playEffect("tap button.mp3");
    ASSERT_EQ(a.playingLoops().size(), 2u);
    EXPECT_EQ(a.playingLoops()[0].owner, 7u);
    EXPECT_EQ(a.playingLoops()[1].file, "fire_on.mp3");

    calls.clear();
    a.stopLoopsOf(7);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "stop");
    EXPECT_EQ(calls[0].id, 100) << "the backend's id for the first effect";
    ASSERT_EQ(a.playingLoops().size(), 1u);
    EXPECT_EQ(a.playingLoops()[0].id, fire);
    a.stopAllEffects();
    EXPECT_TRUE(a.playingLoops().empty());
    EXPECT_NE(whir, fire);
    a.setOwnerSource(directorsSource);
    a.reset();
}

// A sound device that opens after the game started (a window opens it behind its first frames)
// starts the music and the loops that are meant to be playing, as they were asked for, and a
// loop started then is stopped through the new device's id; one-shots already over are not
// replayed.
TEST(OutputAudio, ALateBackendPicksUpTheMusicAndTheLoops) {
    AudioEngine& a = AudioEngine::instance();
    a.reset();
    a.setSearchPath("/game/assets");
    a.playBackgroundMusic("BackgroundMusic.mp3", true);
    a.setBackgroundMusicVolume(0.7f);
    a.playEffect("tap button.mp3");
    const int fire = a.playEffect("fire_on.mp3", true, 1.0f, -0.5f, 0.8f);
    const int gone = a.playEffect("blender.mp3", true);
    a.stopEffect(gone);

    std::vector<Call> calls;
    a.setBackend(std::make_unique<FakeBackend>(&calls));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].what, "musicVolume");
    EXPECT_FLOAT_EQ(calls[0].a, 0.7f);
    EXPECT_EQ(calls[1].what, "effectsVolume");
    EXPECT_EQ(calls[2].what, "music");
    EXPECT_EQ(calls[2].file, "/game/assets/BackgroundMusic.mp3");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].what, "effect");
    EXPECT_EQ(calls[3].file, "/game/assets/fire_on.mp3");
    EXPECT_TRUE(calls[3].loop);
    EXPECT_FLOAT_EQ(calls[3].b, -0.5f);
    EXPECT_FLOAT_EQ(calls[3].c, 0.8f);

    calls.clear();
    a.stopEffect(fire);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "stop");
    EXPECT_EQ(calls[0].id, 100);
    a.reset();
    a.setSearchPath("assets");
}

TEST(OutputAudio, MixerPlaysRealFilesAndStaysSilentOnBadOnes) {
    // ctest runs with the dummy audio driver; elsewhere make sure of it.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = engine::SdlMixerBackend::create();
    if (!backend) GTEST_SKIP() << "no audio driver at all";
    TempDir dir;
    writeWav(dir.file("beep.wav"), 4000);
    std::ofstream(dir.file("broken.mp3")) << "this is not an mp3";

    int id = backend->playEffect(dir.file("beep.wav"), true, 1.0f, 0.5f, 0.5f);
    EXPECT_GT(id, 0);
    backend->setEffectsVolume(0.3f);
    backend->stopEffect(id);
    backend->stopAllEffects();

    LogCatcher logs;
    EXPECT_EQ(backend->playEffect(dir.file("missing.wav"), false, 1, 0, 1), 0);
    EXPECT_EQ(backend->playEffect(dir.file("missing.wav"), false, 1, 0, 1), 0);
    EXPECT_EQ(backend->playEffect(dir.file("broken.mp3"), false, 1, 0, 1), 0);
    backend->playMusic(dir.file("broken.mp3"), true);
    backend->playMusic(dir.file("beep.wav"), true);
    backend->setMusicVolume(0.5f);
    // A FIFO in place of a sound is refused without waiting for a writer.
    output_test::Fifo fifo(dir.file("fifo.mp3"));
    ASSERT_TRUE(fifo.ok());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(backend->playEffect(dir.file("fifo.mp3"), false, 1, 0, 1), 0);
    backend->playMusic(dir.file("fifo.mp3"), true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // One line per bad file, not per call.
    EXPECT_EQ(logs.countContaining("missing.wav"), 1u);
    EXPECT_EQ(logs.countContaining("broken.mp3"), 2u);  // once as an effect, once as music
    EXPECT_EQ(logs.countContaining("fifo.mp3: not a regular file"), 2u);
    backend.reset();
}

TEST(OutputAudio, NoDeviceMeansSilenceWithEveryCallStillRecorded) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCatcher logs;
    auto backend = engine::SdlMixerBackend::create();
    // Put back before any check runs, so later tests see the old driver. A variable that was not
    // set is removed again, not left as an empty string.
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(backend, nullptr);
    EXPECT_EQ(logs.countContaining("no sound"), 1u);

    AudioEngine& a = AudioEngine::instance();
    a.reset();
    // The backend is null here, and the engine must accept that: both calls below still have to
    // reach the log.
    a.setBackend(std::move(backend));
    EventLog::instance().clear();
    a.playBackgroundMusic("Background Music.mp3");
    a.playEffect("tap button.mp3");
    EXPECT_EQ(EventLog::instance().events().size(), 2u);
    a.reset();
}

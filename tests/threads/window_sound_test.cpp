// A window's sound device opened on a thread of its own once the first frame is out: what
// the game started before it was open plays once it is, and a window closed while it is still
// being opened waits for it. SDL's dummy video and audio drivers stand in for a display and a
// sound card. These run under ThreadSanitizer too (label "tsan").
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/WindowSession.h"
#include "engine/runtime/Application.h"
#include "../engine/output_support.h"

using namespace engine;

namespace {

// Starts its music and a loop at launch, as the game does.
class Sounding : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        AudioEngine::instance().playBackgroundMusic("music.wav", true);
        AudioEngine::instance().playEffect("loop.wav", true);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct WindowSound : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brimbel-window-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        output_test::writeWav((dir / "music.wav").string(), 22050);
        output_test::writeWav((dir / "loop.wav").string(), 22050);
        AudioEngine::instance().reset();
        AudioEngine::instance().setSearchPath(dir.string());
    }
    void TearDown() override {
        AudioEngine::instance().reset();
        AudioEngine::instance().setSearchPath("assets");
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(WindowSound, WhatTheGameStartedBeforeTheDeviceOpenedPlaysOnceItIs) {
    Sounding app;
    WindowSession session(app);
    ASSERT_TRUE(session.open({}, 0, WindowSession::Sound::Behind));
    ASSERT_TRUE(session.launch());
    // Nothing of the device is opened before the first frame is out: on two cores its probing
    // would run beside that frame. (Given time, it would have been by now.)
    SDL_Delay(200);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device was opened before the first frame";
    // The device is taken between frames, never in the middle of one.
    EXPECT_FALSE(AudioEngine::instance().hasBackend());
    for (int i = 0; i < 300 && !AudioEngine::instance().hasBackend(); ++i) {
        session.frame(1.0f / 60);
        SDL_Delay(10);
    }
    ASSERT_TRUE(AudioEngine::instance().hasBackend()) << "the sound device never opened";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the loop";
    session.close();
    EXPECT_FALSE(AudioEngine::instance().hasBackend());
}

TEST_F(WindowSound, AWindowClosedWhileItsDeviceOpensWaitsForIt) {
    for (int i = 0; i < 3; ++i) {
        Sounding app;
        WindowSession session(app);
        ASSERT_TRUE(session.open({}, 0, WindowSession::Sound::Behind));
        session.close();
        EXPECT_FALSE(AudioEngine::instance().hasBackend());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

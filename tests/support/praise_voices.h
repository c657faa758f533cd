#pragma once
// The eleven words that praise a finished step, as the game names their files.
inline constexpr const char* kPraiseVoices[] = {
    "amazing.mp3",
    "awesome.mp3",
    "beautiful.mp3",
    "excellent.mp3",
    "fantastic.mp3",
    "great.mp3",
    "perfect.mp3",
    "welldone.mp3",
    "wonderful.mp3",
    "you_are_very_telented.mp3",
    "you_have_got_skills.mp3",
};

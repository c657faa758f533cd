// The generated sounds as the game will hear them: decoded with mpg123 (the decoder behind the
// game's mixer, gapless as it is), checked for length, level and clean loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef BRIMBEL_SOUND_TESTS

// Stands in when BRIMBEL_SOUND_TESTS is not defined, so the suite shows up as skipped rather than
// being absent. Everything in the other branch needs mpg123 and the generated files.
TEST(SoundAssets, NeedGeneratedAssets) {
    GTEST_SKIP() << "this build does not generate the sounds";
}

#else

#include <fcntl.h>
#include <mpg123.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. runSoundgen() passes it on, so the generator runs
// with the environment of the test process.
extern char** environ;

namespace {

// The order matters: VoicesSitAboveEffectsAndMusicBelowBoth uses the values as array indexes, with
// voice at 0, effect at 1 and music at 2. A new kind also needs a case in bandFor() and room in
// those arrays.
enum class Kind { Voice, Effect, Music };

// One row of expectations. The kind decides the loudness band and the channel count, while loops
// decides whether the ends are tested as a seam or as a start and a stop.
struct SoundSpec {
    const char* name;
    Kind kind;
    // Both limits are inclusive and are compared with the decoded length, after the gapless
    // trimming.
    double minSeconds, maxSeconds;
    bool loops;
};

// Lengths follow each sound's use: clicks and pops are over at once, effects repeated every
// 0.7-0.8 s fit inside that, pours last about as long as the pour animation, loops are a few
// seconds, the music is 30-60 s.
constexpr SoundSpec kSounds[] = {
    {"amazing.mp3", Kind::Voice, 0.3, 2.0, false},
    // Said as the grown-ups' question opens; over before a parent has read it.
    {"Ask a grown-up.mp3", Kind::Voice, 0.5, 2.5, false},
    {"awesome.mp3", Kind::Voice, 0.3, 2.0, false},
    {"beautiful.mp3", Kind::Voice, 0.3, 2.0, false},
    {"excellent.mp3", Kind::Voice, 0.3, 2.0, false},
    {"fantastic.mp3", Kind::Voice, 0.3, 2.0, false},
    {"great.mp3", Kind::Voice, 0.3, 2.0, false},
    {"perfect.mp3", Kind::Voice, 0.3, 2.0, false},
    {"welldone.mp3", Kind::Voice, 0.3, 2.0, false},
    {"wonderful.mp3", Kind::Voice, 0.3, 2.0, false},
    {"you_are_very_telented.mp3", Kind::Voice, 0.6, 2.5, false},
    {"you_have_got_skills.mp3", Kind::Voice, 0.6, 2.5, false},
    {"tap button.mp3", Kind::Effect, 0.02, 0.15, false},
    {"pop_up_open 2.mp3", Kind::Effect, 0.08, 0.4, false},
    {"pop_up_close.mp3", Kind::Effect, 0.08, 0.4, false},
    {"Tool Entry & Exit 1.mp3", Kind::Effect, 0.25, 0.9, false},
    {"tool_particle.mp3", Kind::Effect, 0.2, 1.0, false},
    {"ending particle.mp3", Kind::Effect, 0.8, 2.5, false},
    {"star_animation.mp3", Kind::Effect, 0.2, 1.2, false},
    {"Puzzle Put.mp3", Kind::Effect, 0.08, 0.5, false},
    {"CakeDrop.mp3", Kind::Effect, 0.15, 0.8, false},
    {"ClockSound.mp3", Kind::Effect, 1.5, 4.0, false},
    {"EggCrackSFX.mp3", Kind::Effect, 0.08, 0.5, false},
    {"add_water.mp3", Kind::Effect, 1.0, 3.0, true},
    {"oil  pour.mp3", Kind::Effect, 0.6, 2.0, false},
    {"flour pour.mp3", Kind::Effect, 0.6, 2.0, false},
    {"flourPouring.mp3", Kind::Effect, 1.0, 3.0, true},
    {"pour.mp3", Kind::Effect, 0.2, 0.7, false},
    {"pour_seeds.mp3", Kind::Effect, 0.5, 2.0, false},
    {"salt.mp3", Kind::Effect, 0.08, 0.35, false},
    {"blender.mp3", Kind::Effect, 1.0, 3.0, true},
    {"blusher_pick.mp3", Kind::Effect, 0.1, 0.5, false},
    {"drop.mp3", Kind::Effect, 0.08, 0.4, false},
    {"fire_on.mp3", Kind::Effect, 1.0, 4.0, true},
    {"mix.mp3", Kind::Effect, 0.3, 0.8, false},
    {"ovenend.mp3", Kind::Effect, 0.5, 2.5, false},
    {"p10_door_open.mp3", Kind::Effect, 0.2, 1.0, false},
    {"pipette_drop.mp3", Kind::Effect, 0.1, 0.6, false},
    {"reset_sfx.mp3", Kind::Effect, 0.3, 0.7, false},
    {"tach.mp3", Kind::Effect, 0.08, 0.4, false},
    {"BackgroundMusic.mp3", Kind::Music, 30.0, 60.0, true},
};

// Loudness bands (dB FS, loudest 200 ms window of the plain signal). The generator aims each
// kind at one level; the band allows for how differently a thud and a hiss measure.
struct Band {
    double low, high;
};
// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a kind is added.
Band bandFor(Kind k) {
    switch (k) {
        case Kind::Voice:
            return {-18.0, -10.0};
        case Kind::Effect:
            return {-24.0, -12.0};
        case Kind::Music:
            return {-30.0, -18.0};
    }
    // Reached only by a value outside the enumerators. It gives a band of 0 to 0 dB.
    return {};
}

// The result of decode(). Unless ok is true, mono is empty and the numbers should not be used. The
// error text can be empty even then, when the decoder reported no channels.
struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> mono;  // channels averaged
    bool ok = false;
    std::string error;
    // mono holds one value per frame, so stereo needs no division by the channel count: 88200
    // values at 44100 Hz are 2 s. An unset rate gives 0 instead of a division by zero.
    double seconds() const { return rate ? double(mono.size()) / double(rate) : 0; }
};

// Slides a 200 ms window along in 10 ms hops and keeps the highest mean square, in dB. At 44100 Hz
// that is 8820 samples moved by 441. The rate must be at least 100, or the hop rounds down to 0
// and the loop stands still.
double windowLoudnessDb(const std::vector<float>& s, long rate) {
    const size_t window = size_t(0.2 * rate), hop = size_t(0.01 * rate);
    // prefix[i] is the energy of the first i samples, so each window costs one subtraction instead
    // of 8820 additions. The sums are doubles because a minute of float additions would lose the
    // small terms.
    std::vector<double> prefix(s.size() + 1, 0.0);
    for (size_t i = 0; i < s.size(); ++i) prefix[i + 1] = prefix[i] + double(s[i]) * s[i];
    double best = 0;
    for (size_t start = 0;; start += hop) {
        const size_t end = std::min(s.size(), start + window);
        // The divisor is the full window even when fewer samples are left, so a short sound
        // measures lower than its own RMS. A steady 0.1 s tone fills half the window and reads 3
        // dB down.
        best = std::max(best, (prefix[end] - prefix[start]) / double(window));
        // The window that touches the end is the last one. This also ends the loop at once for a
        // sound shorter than the window, and for an empty one.
        if (end == s.size()) break;
    }
    // Silence has no logarithm, so -120 stands for it, far below each band.
    return best > 0 ? 10 * std::log10(best) : -120;
}

// Mean level of count samples starting at from. The sum stops at the end of the vector but the
// divisor stays count, so a range that runs over the end reads too low. The caller must also keep
// from itself from wrapping below zero.
double rmsDb(const std::vector<float>& s, size_t from, size_t count) {
    double e = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) e += double(s[i]) * s[i];
    return e > 0 ? 10 * std::log10(e / double(count)) : -120;
}

// Largest absolute sample, so negative swings count too. An empty vector gives 0.
double peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// gtest accepts only letters, digits and underscores in a test name, and refuses duplicates. The
// name is cut at the first dot and other characters become underscores: "oil  pour.mp3" gives
// oil__pour. Two sounds that differ only in punctuation would collide.
std::string testName(const testing::TestParamInfo<SoundSpec>& info) {
    std::string n;
    for (const char* c = info.param.name; *c && *c != '.'; ++c) n += std::isalnum(uint8_t(*c)) ? *c : '_';
    return n;
}

const std::filesystem::path kAssetDir = BRIMBEL_ASSET_DIR;
// Climbs from tests/game/sound_assets.cpp to tests/game, then tests, then the root. Moving this
// file to another depth breaks the paths to the recipes and names.txt.
const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

// Decodes the whole file into memory and averages its channels. Failures come back in the error
// field instead of as a test failure, so each caller has to check ok first.
Decoded decode(const std::filesystem::path& file) {
    Decoded d;
    // A function-local static, so the library is started once however many sounds are decoded.
    static const bool ready = mpg123_init() == MPG123_OK;
    // The comma expression stores the message and then returns d, with ok still false.
    if (!ready) return d.error = "mpg123 did not start", d;
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return d.error = "mpg123_new failed", d;
    // Gapless drops the encoder's padding, which would otherwise add silence to the length and to
    // the loop seam. Forced float output is what makes the cast in the read loop valid, whatever
    // the file's own format.
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    int encoding = 0;
    if (mpg123_open(h, file.c_str()) != MPG123_OK ||
        mpg123_getformat(h, &d.rate, &d.channels, &encoding) != MPG123_OK) {
        d.error = std::string("not an mp3: ") + mpg123_strerror(h);
        mpg123_delete(h);
        return d;
    }
    std::vector<float> all;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        size_t got = 0;
        const int r = mpg123_read(h, buf.data(), buf.size(), &got);
        const float* f = reinterpret_cast<const float*>(buf.data());
        // Appended before the result is examined, because the call that reports the end may still
        // deliver samples. got counts bytes, hence the division.
        all.insert(all.end(), f, f + got / sizeof(float));
        if (r == MPG123_DONE) break;
        // MPG123_NEW_FORMAT announces the stream format and is no failure, so the loop reads on.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            d.error = std::string("decode error: ") + mpg123_strerror(h);
            break;
        }
    }
    mpg123_close(h);
    mpg123_delete(h);
    if (!d.error.empty() || d.channels < 1) return d;
    d.mono.resize(all.size() / size_t(d.channels));
    for (size_t i = 0; i < d.mono.size(); ++i) {
        float sum = 0;
        // Samples are interleaved: frame i of a stereo file sits at 2i and 2i + 1.
        for (int c = 0; c < d.channels; ++c) sum += all[i * size_t(d.channels) + size_t(c)];
        d.mono[i] = sum / float(d.channels);
    }
    d.ok = true;
    return d;
}

// Runs the generator as the build does; returns its exit status.
int runSoundgen(const std::vector<std::string>& args) {
    // argv[0] is the generator's path. The raw pointers built below point into these strings, so
    // the vector must be complete before they are taken and stay unchanged until the spawn.
    std::vector<std::string> argv = {BRIMBEL_SOUNDGEN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File descriptor 2 is the child's error output, which is thrown away, so the bad recipes do
    // not fill the test log.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself instead of setting errno, and it takes raw[0] as
    // a path without searching PATH.
    const int err = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A generator killed by a signal gives -1, as does one that could not start. Neither can pass
    // for the 0 or the 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, which is why the caller checks for emptiness
// before it compares.
std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A directory for one test, removed with all its contents when the test leaves its scope, failed
// assertions included.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "sound-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable string and not a constant.
        path = mkdtemp(t.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The same recipe gives the same bytes, whoever runs it: noise, crackle, speech and the loop
// header patch included.
TEST(SoundGenerator, RegeneratingGivesTheSameBytes) {
    TempDir tmp;
    for (const char* name : {"fire_on", "pour_seeds", "welldone"}) {
        const auto out = tmp.path / (std::string(name) + ".mp3");
        ASSERT_EQ(runSoundgen({(kRoot / "assets/sound/recipes" / (std::string(name) + ".sound")).string(),
                               out.string(), "--work", (tmp.path / name).string()}),
                  0)
            << name;
        const std::string again = bytesOf(out), built = bytesOf(kAssetDir / (std::string(name) + ".mp3"));
        EXPECT_FALSE(again.empty()) << name;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both mp3 files on a mismatch.
        EXPECT_TRUE(again == built) << name << " differs between runs";
    }
}

// A recipe it cannot follow stops the generator with an error, and leaves no half-made sound
// for the build to take as done.
TEST(SoundGenerator, ABadRecipeFailsAndWritesNothing) {
    TempDir tmp;
    const struct {
        const char* body;
    } cases[] = {
        {"kind effect\nlength 0.2\nwhistle f=400\n"},  // unknown element
        {"kind effect\nlength 0.2\ntone f=loud\n"},    // not a number
        {"tone f=400\nlength 0.2\n"},                  // no kind
        {"kind effect\ntone f=400\n"},                 // no length
        {"kind music\nscore missing.abc\nloop 4\n"},   // no score
        {"kind voice\n"},                              // nothing to say
    };
    int i = 0;
    for (const auto& c : cases) {
        const auto recipe = tmp.path / ("bad" + std::to_string(i) + ".sound");
        // The increment comes after the recipe's name is built, so both names share a number:
        // bad0.sound goes with bad0.mp3.
        const auto out = tmp.path / ("bad" + std::to_string(i++) + ".mp3");
        // The temporary stream closes at the end of this statement, so the recipe is on disk
        // before the generator starts.
        std::ofstream(recipe) << c.body;
        // Exactly 1, not merely nonzero: a crash gives -1 here and fails the test.
        EXPECT_EQ(runSoundgen({recipe.string(), out.string()}), 1) << c.body;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.body;
    }
}

class GeneratedSound : public testing::TestWithParam<SoundSpec> {};

TEST_P(GeneratedSound, DecodesWithALengthThatFitsItsUse) {
    const SoundSpec& s = GetParam();
    const auto file = kAssetDir / s.name;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok) << s.name << ": " << d.error;
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, s.kind == Kind::Music ? 2 : 1);
    EXPECT_GE(d.seconds(), s.minSeconds) << s.name;
    EXPECT_LE(d.seconds(), s.maxSeconds) << s.name;
}

TEST_P(GeneratedSound, LevelIsMatchedToItsKindAndNeverClips) {
    const SoundSpec& s = GetParam();
    const Decoded d = decode(kAssetDir / s.name);
    ASSERT_TRUE(d.ok) << d.error;
    // The bands of different kinds overlap, so this checks each sound alone. Their order relative
    // to each other is tested at the end of the file.
    const Band band = bandFor(s.kind);
    const double loudness = windowLoudnessDb(d.mono, d.rate);
    EXPECT_GE(loudness, band.low) << s.name << " is too quiet to be heard over the others";
    EXPECT_LE(loudness, band.high) << s.name << " would startle";
    EXPECT_LT(peakOf(d.mono), 0.98f) << s.name << " reaches full scale";
}

TEST_P(GeneratedSound, LoopsWithoutAClickOrOneShotStartsAndEndsQuietly) {
    const SoundSpec& s = GetParam();
    const Decoded d = decode(kAssetDir / s.name);
    ASSERT_TRUE(d.ok) << d.error;
    const std::vector<float>& x = d.mono;
    // 882 samples, or 20 ms, at 44100 Hz. Without this, front() and back() could meet an empty
    // vector and the subtraction of ms5 below could wrap.
    ASSERT_GT(x.size(), size_t(d.rate / 50));
    const size_t ms5 = size_t(d.rate / 200);
    if (s.loops) {
        // A click is a step at the seam far bigger than the sound's own sample-to-sample steps.
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        // Partial sorting is enough to put the 99.9th percentile in its place. A 1 s loop has
        // 44099 steps, so the index is 44054 and 44 steps may be larger.
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const float p999 = steps[steps.size() * 999 / 1000];
        const float seam = std::fabs(x.front() - x.back());
        // The floor of 0.001 keeps a very smooth or nearly silent loop from failing over an
        // inaudible step.
        EXPECT_LE(seam, std::max(p999, 1e-3f)) << s.name << ": step at the loop seam";
        // Nor may the seam carry a burst of curvature (the broadband tick of a splice): the 1 ms
        // straddling it must look like the loop's ordinary milliseconds.
        const size_t ms1 = size_t(d.rate / 1000), n = x.size();
        // Sums the squared second differences over 1 ms. Indexes wrap at n, so a window may run
        // from the end of the loop into its start. Adding n before subtracting 1 keeps the
        // unsigned index from wrapping at i = 0.
        auto curvature = [&](size_t from) {
            double e = 0;
            for (size_t i = from; i < from + ms1; ++i) {
                const double c = x[(i + 1) % n] - 2.0 * x[i % n] + x[(i + n - 1) % n];
                e += c * c;
            }
            return e;
        };
        std::vector<double> windows;
        // The reference windows start 1 ms in and stop short of the end, so the seam cannot raise
        // the limit it is measured against.
        for (size_t at = ms1; at + 2 * ms1 < n; at += ms1) windows.push_back(curvature(at));
        std::nth_element(windows.begin(), windows.begin() + long(windows.size() * 99 / 100), windows.end());
        const double p99 = windows[windows.size() * 99 / 100];
        // With 44 samples to the millisecond this covers the last 22 samples and the first 22.
        EXPECT_LE(curvature(n - ms1 / 2), std::max(p99, 1e-6)) << s.name << ": tick at the loop seam";
    } else {
        // The lower bound avoids the logarithm of zero. A peak of 0.5 is about -6 dB, so the last
        // 5 ms must then stay under -36 dB.
        const double peakDb = 20 * std::log10(std::max(double(peakOf(x)), 1e-9));
        EXPECT_LT(rmsDb(x, x.size() - ms5, ms5), peakDb - 30) << s.name << " stops on a click";
        EXPECT_LT(std::fabs(x.front()), 0.05f) << s.name << " starts on a click";
    }
}

INSTANTIATE_TEST_SUITE_P(All, GeneratedSound, testing::ValuesIn(kSounds), testName);

// Each listed name must be in the table, and the two counts must agree. Together these also catch
// a table row that the game's list has dropped, provided the list repeats no name.
TEST(SoundAssets, EveryNameTheGameLoadsHasARecipeAndASound) {
    std::set<std::string> table;
    for (const auto& s : kSounds) table.insert(s.name);
    EXPECT_EQ(table.size(), std::size(kSounds)) << "a sound is listed twice";
    std::ifstream names(kRoot / "assets" / "names.txt");
    ASSERT_TRUE(names) << "assets/names.txt";
    std::string line;
    size_t listed = 0;
    while (std::getline(names, line)) {
        // The length test comes first because size() - 4 would wrap on a shorter line. A name
        // followed by a space or a carriage return is passed over as well, and then shows only in
        // the final count.
        if (line.size() < 4 || line.compare(line.size() - 4, 4, ".mp3") != 0) continue;
        ++listed;
        const std::string stem = line.substr(0, line.size() - 4);
        EXPECT_TRUE(std::filesystem::exists(kRoot / "assets" / "sound" / "recipes" / (stem + ".sound")))
            << "no recipe for \"" << line << "\"";
        EXPECT_TRUE(table.count(line)) << "\"" << line << "\" has no length and level expectations here";
        EXPECT_TRUE(std::filesystem::exists(kAssetDir / line)) << "\"" << line << "\" was not generated";
    }
    EXPECT_EQ(listed, table.size()) << "the game's list and this table disagree on the sounds";
}

// The bands alone would let an effect at -12 dB drown a voice at -18 dB. This compares the
// averages of the kinds, taken in dB, with each sound weighing the same whatever its length.
TEST(SoundAssets, VoicesSitAboveEffectsAndMusicBelowBoth) {
    double sum[3] = {}, count[3] = {};
    for (const auto& s : kSounds) {
        const Decoded d = decode(kAssetDir / s.name);
        ASSERT_TRUE(d.ok) << s.name << ": " << d.error;
        sum[int(s.kind)] += windowLoudnessDb(d.mono, d.rate);
        count[int(s.kind)] += 1;
    }
    const double voice = sum[0] / count[0], effect = sum[1] / count[1], music = sum[2] / count[2];
    EXPECT_GT(voice, effect);
    EXPECT_GT(effect, music);
    EXPECT_LT(voice - effect, 6.0) << "praise would shout over the kitchen";
}

}  // namespace

#endif

// soundgen: turns one sound recipe into one mp3.
//
//   soundgen RECIPE OUTPUT.mp3 [--work DIR] [--keep]
//
// Effects are synthesised here; voices are spoken by festival and shaped by sox; music is
// rendered from an ABC score by abc2midi and fluidsynth. Everything then goes through the same
// mastering (edges, loop seam, loudness) and is encoded by lame with fixed settings, so the same
// recipe always gives the same bytes.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LameTag.h"
#include "Master.h"
#include "Process.h"
#include "Recipe.h"
#include "Synth.h"
#include "Wave.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

std::string fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

Wave speak(const Recipe& r, const fs::path& work) {
    const RecipeLine* say = r.find("say");
    if (!say || say->rest.empty()) throw std::runtime_error(r.path + ": a voice needs a 'say' line");
    const RecipeLine none;
    const RecipeLine& v = r.find("voice") ? *r.find("voice") : none;

    const fs::path text = work / "say.txt", speech = work / "speech.wav", shaped = work / "shaped.wav";
    std::ofstream(text) << say->rest << "\n";
    // Speaking rate below 1 is slower: children follow a word said a little slowly.
    const std::string setup =
        "(begin (voice_cmu_us_slt_arctic_hts) (set! hts_engine_params (append "
        "hts_engine_params (list (list \"-r\" " +
        fixed(v.number("rate", 0.9)) + ")))))";
    run({"text2wave", "-eval", setup, text.string(), "-o", speech.string()},
        (work / "festival.log").string());
    // Raise the pitch a little (brighter, friendlier), brighten the consonants, keep the pace.
    run({"sox",
         "-R",
         "-q",
         speech.string(),
         "-e",
         "floating-point",
         "-b",
         "32",
         shaped.string(),
         "rate",
         "-v",
         std::to_string(kRate),
         "highpass",
         "80",
         "pitch",
         fixed(v.number("pitch", 200)),
         "equalizer",
         "3200",
         "1.0q",
         fixed(v.number("presence", 3)),
         "pad",
         "0",
         "0.4"},
        (work / "sox.log").string());
    Wave w = readWav(shaped.string());
    if (w.rate != kRate || w.channels != 1) throw std::runtime_error("sox gave an unexpected format");
    addRoom(w, v.number("room", 0.08), 0.3);
    return w;
}

Wave renderScore(const Recipe& r, const fs::path& recipeDir, const fs::path& work) {
    const RecipeLine* score = r.find("score");
    if (!score) throw std::runtime_error(r.path + ": music needs a 'score' line");
    const RecipeLine none;
    const RecipeLine& opt = r.find("render") ? *r.find("render") : none;
    const fs::path abc = recipeDir / score->rest, midi = work / "score.mid", raw = work / "score.wav";
    run({"abc2midi", abc.string(), "-o", midi.string()}, (work / "abc2midi.log").string());
    if (!fs::exists(midi)) throw std::runtime_error("abc2midi wrote no MIDI for " + abc.string());
    run({"fluidsynth",
         "-n",
         "-i",
         "-q",
         "-R",
         "1",
         "-C",
         "1",
         "-g",
         fixed(opt.number("gain", 0.5)),
         "-r",
         std::to_string(kRate),
         "-o",
         "synth.cpu-cores=1",
         "-O",
         "float",
         "-T",
         "wav",
         "-F",
         raw.string(),
         opt.text("soundfont", "/usr/share/sounds/sf2/FluidR3_GM.sf2"),
         midi.string()},
        (work / "fluidsynth.log").string());
    Wave w = readWav(raw.string());
    if (w.rate != kRate) throw std::runtime_error("fluidsynth gave an unexpected rate");
    return w;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return ss.str();
}

// Frames of the loop's end fed to the encoder before its head, and of its head after its end.
constexpr size_t kLoopPreRoll = 2304, kLoopPostRoll = 1152;

void encode(const Wave& w, Kind kind, bool loop, const fs::path& work, const fs::path& out) {
    const fs::path pcm = work / "master.wav";
    const size_t ch = size_t(w.channels), frames = w.frames();
    if (loop && frames > kLoopPreRoll + kLoopPostRoll) {
        // An encoder starts from silence, so a loop that starts loud would decode with a splash
        // of ringing at its head, heard as a tick at every turn. Encode it with its own end
        // before it and its head after it instead, then widen the header's delay and padding so
        // a gapless decoder returns exactly the loop, every edge decoded in context.
        Wave padded = w;
        padded.samples.assign(w.samples.end() - long(kLoopPreRoll * ch), w.samples.end());
        padded.samples.insert(padded.samples.end(), w.samples.begin(), w.samples.end());
        padded.samples.insert(padded.samples.end(), w.samples.begin(),
                              w.samples.begin() + long(kLoopPostRoll * ch));
        writeWav16(pcm.string(), padded);
    } else {
        writeWav16(pcm.string(), w);
    }
    const fs::path encoded = work / "encoded.mp3";
    // Fixed settings, no ID3 tag (nothing dated goes in); the LAME header stays, since it tells
    // the decoder the encoder delay and padding that gapless playback needs.
    std::vector<std::string> args = {"lame", "--silent", "--noreplaygain", "-q", "2", "--resample", "44.1"};
    if (kind == Kind::Music)
        args.insert(args.end(), {"-V", "3", "-m", "j"});
    else
        args.insert(args.end(), {"-V", "4", "-m", "m"});
    args.insert(args.end(), {pcm.string(), encoded.string()});
    run(args, (work / "lame.log").string());

    std::string mp3 = readFile(encoded);
    if (loop && frames > kLoopPreRoll + kLoopPostRoll)
        widenGaplessTrim(mp3, int(kLoopPreRoll), int(kLoopPostRoll));
    const fs::path partial = out.string() + ".part";
    {
        std::ofstream f(partial, std::ios::binary | std::ios::trunc);
        if (!f.write(mp3.data(), std::streamsize(mp3.size())) || !f.flush())
            throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, out);
}

int generate(const fs::path& recipePath, const fs::path& out, fs::path work, bool keep) {
    const Recipe r = loadRecipe(recipePath.string());
    const bool ownWork = work.empty();
    if (ownWork) {
        std::string tmpl = (fs::temp_directory_path() / "soundgen-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a work folder");
        work = tmpl;
    } else {
        fs::create_directories(work);
        // Nothing left from an earlier run may stand in for a step that failed this time. Only
        // our own files go: the folder is the caller's.
        for (const char* f :
             {"say.txt", "speech.wav", "shaped.wav", "score.mid", "score.wav", "master.wav", "encoded.mp3"})
            fs::remove(work / f);
    }

    const RecipeLine* loop = r.find("loop");
    const RecipeLine* level = r.find("level");
    Wave w;
    if (r.kind == Kind::Voice) {
        w = speak(r, work);
    } else if (r.kind == Kind::Music) {
        w = renderScore(r, recipePath.parent_path(), work);
        if (!loop) throw std::runtime_error(r.path + ": music needs 'loop SECONDS' (one pass of the score)");
        foldLoop(w, loop->first());
    } else {
        const RecipeLine* length = r.find("length");
        if (!length) throw std::runtime_error(r.path + ": an effect needs 'length SECONDS'");
        const double seconds = length->first();
        const double fade = loop ? loop->number("crossfade", 0.3) : 0.0;
        // Zero-seam loops may grow by 5 ms; render that much more.
        w = renderEffect(r, seconds + fade + 0.01);
        if (loop) crossfadeLoop(w, seconds, fade, loop->text("seam", "") == "zero");
    }
    if (r.kind != Kind::Music && !loop) trimOneShot(w);
    normalise(w, targetLoudnessDb(r.kind) + (level ? level->first() : 0.0));
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    encode(w, r.kind, loop != nullptr, work, out);
    if (ownWork && !keep) fs::remove_all(work);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pos;
    fs::path work;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--work" && i + 1 < argc)
            work = argv[++i];
        else if (a == "--keep")
            keep = true;
        else
            pos.push_back(a);
    }
    if (pos.size() != 2) {
        std::cerr << "usage: soundgen RECIPE OUTPUT.mp3 [--work DIR] [--keep]\n";
        return 2;
    }
    try {
        return generate(pos[0], pos[1], work, keep);
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << pos[1] << ": " << e.what() << "\n";
        return 1;
    }
}

/*
 * Turns a recipe's text into an ordered list of checked lines and gives typed access to their
 * values. Loading strips comments, splits a line into its word, its raw rest and its key=value
 * pairs, then checks word and keys against one table. Values stay as text until an accessor asks
 * for a number, so a malformed number is reported at that point and not while loading.
 */
#include "Recipe.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace soundgen {
namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

double parseNumber(const std::string& s, const std::string& what) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12ms" leaves `end` on the 'm' and is
    // rejected. Empty text needs its own test, as there `end` already sits on the terminator.
    if (s.empty() || *end != '\0') throw std::runtime_error("not a number for " + what + ": '" + s + "'");
    return v;
}

// Every word a recipe may use and the keys it takes, so a typo stops the build instead of being
// silently ignored.
const std::map<std::string, std::set<std::string>>& vocabulary() {
    static const std::set<std::string> shape = {"at",     "len",   "db",     "attack", "decay",     "release",
                                                "repeat", "every", "jitter", "vary",   "pitchvary", "notes"};
    // Copies the shared timing keys and adds the element's own, so a new key in `shape` is at once
    // accepted by all six elements.
    auto with = [&](std::initializer_list<const char*> own) {
        std::set<std::string> keys = shape;
        for (const char* k : own) keys.insert(k);
        return keys;
    };
    static const std::map<std::string, std::set<std::string>> words = {
        {"kind", {}},
        {"seed", {}},
        {"length", {}},
        {"level", {}},
        {"say", {}},
        {"score", {}},
        {"loop", {"crossfade", "seam"}},
        {"voice", {"rate", "pitch", "presence", "room"}},
        {"render", {"gain", "soundfont"}},
        {"filter", {"hp", "lp"}},
        {"space", {"mix", "room"}},
        {"tone", with({"f", "to", "curve", "wave", "vib", "vibdepth"})},
        {"bell", with({"f", "ratios", "amps", "damp"})},
        {"noise", with({"f", "to", "curve", "color", "filter", "q", "flutter", "flutterdepth", "hp", "lp"})},
        {"bubbles", with({"rate", "fmin", "fmax", "life", "rise", "q"})},
        {"crackle", with({"rate", "fmin", "fmax", "life", "rise", "q"})},
        {"motor", with({"f", "to", "curve", "harmonics", "tilt", "wobble", "wobbledepth", "lp"})},
    };
    return words;
}

}  // namespace

double RecipeLine::number(const std::string& key, double fallback) const {
    auto it = args.find(key);
    return it == args.end() ? fallback : parseNumber(it->second, key);
}

std::string RecipeLine::text(const std::string& key, const std::string& fallback) const {
    auto it = args.find(key);
    return it == args.end() ? fallback : it->second;
}

// A missing key gives an empty list, which callers take as "use the default". An empty item, as in
// "1,,2", throws.
std::vector<double> RecipeLine::list(const std::string& key) const {
    std::vector<double> out;
    auto it = args.find(key);
    if (it == args.end()) return out;
    std::stringstream ss(it->second);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(parseNumber(trim(item), key));
    return out;
}

double RecipeLine::first() const {
    std::stringstream ss(rest);
    std::string tok;
    ss >> tok;
    // With nothing after the word, `tok` stays empty and parseNumber throws.
    return parseNumber(tok, word);
}

// The earliest line wins when a word is repeated. The pointer refers into `lines`, so it lasts
// only as long as that vector is unchanged.
const RecipeLine* Recipe::find(const std::string& word) const {
    for (const auto& l : lines)
        if (l.word == word) return &l;
    return nullptr;
}

std::string Recipe::where(const RecipeLine& line) const {
    return path + ":" + std::to_string(line.lineNo);
}

Recipe loadRecipe(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open recipe " + path);
    Recipe r;
    r.path = path;
    std::string raw;
    int n = 0;
    bool haveKind = false;
    while (std::getline(in, raw)) {
        ++n;
        // "say" keeps its text whole; elsewhere '#' starts a comment.
        std::string line = trim(raw);
        // The second trim removes the blanks left in front of a comment: "length 0.5  # short"
        // becomes "length 0.5".
        if (line.rfind("say ", 0) != 0) line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        RecipeLine l;
        l.lineNo = n;
        const auto sp = line.find_first_of(" \t");
        l.word = line.substr(0, sp);
        l.rest = sp == std::string::npos ? "" : trim(line.substr(sp));
        // Spoken text may contain '=', so it is not searched for arguments.
        if (l.word != "say") {
            std::stringstream ss(l.rest);
            std::string tok;
            // Tokens end at white space, so a value cannot contain a blank. A token without '=' is
            // kept only in `rest`, where first() finds it; a repeated key keeps its last value.
            while (ss >> tok) {
                const auto eq = tok.find('=');
                if (eq != std::string::npos) l.args[tok.substr(0, eq)] = tok.substr(eq + 1);
            }
        }
        const auto known = vocabulary().find(l.word);
        const std::string at = path + ":" + std::to_string(n) + ": ";
        if (known == vocabulary().end()) throw std::runtime_error(at + "unknown word '" + l.word + "'");
        for (const auto& [key, value] : l.args)
            if (!known->second.count(key))
                throw std::runtime_error(at + "'" + l.word + "' takes no '" + key + "'");
        if (l.word == "kind") {
            if (l.rest == "effect")
                r.kind = Kind::Effect;
            else if (l.rest == "voice")
                r.kind = Kind::Voice;
            else if (l.rest == "music")
                r.kind = Kind::Music;
            else
                throw std::runtime_error(path + ":" + std::to_string(n) + ": unknown kind '" + l.rest + "'");
            haveKind = true;
        }
        // File order is preserved, and rendering depends on it: elements draw from one random
        // sequence and whole-sound effects are applied one after another.
        r.lines.push_back(std::move(l));
    }
    // Required even though Recipe has a default kind, so leaving it out is an error and not a
    // silent effect.
    if (!haveKind) throw std::runtime_error(path + ": no 'kind' line");
    return r;
}

}  // namespace soundgen

#include "Recipe.h"

#include <cstdlib>
#include <fstream>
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
    if (s.empty() || *end != '\0') throw std::runtime_error("not a number for " + what + ": '" + s + "'");
    return v;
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
    return parseNumber(tok, word);
}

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
        if (line.rfind("say ", 0) != 0) line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        RecipeLine l;
        l.lineNo = n;
        const auto sp = line.find_first_of(" \t");
        l.word = line.substr(0, sp);
        l.rest = sp == std::string::npos ? "" : trim(line.substr(sp));
        if (l.word != "say") {
            std::stringstream ss(l.rest);
            std::string tok;
            while (ss >> tok) {
                const auto eq = tok.find('=');
                if (eq != std::string::npos) l.args[tok.substr(0, eq)] = tok.substr(eq + 1);
            }
        }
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
        r.lines.push_back(std::move(l));
    }
    if (!haveKind) throw std::runtime_error(path + ": no 'kind' line");
    return r;
}

}  // namespace soundgen

#pragma once
// A sound's recipe: one directive a line, "word key=value ...", '#' starts a comment.
// The first word of each line names a setting (kind, length, loop, level, say, voice, score,
// render) or a synthesis element (tone, bell, noise, bubbles, crackle, motor) or a whole-sound
// effect (filter, space).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct RecipeLine {
    int lineNo = 0;  // line in the file, for messages
    std::string word;
    std::string rest;  // everything after the word, trimmed (the text of "say")
    std::map<std::string, std::string> args;

    bool has(const std::string& key) const { return args.count(key) != 0; }
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    std::vector<double> list(const std::string& key) const;  // "a,b,c"
    double first() const;                                    // the first bare value: "length 0.12" -> 0.12
};

enum class Kind { Effect, Voice, Music };

struct Recipe {
    std::string path;
    Kind kind = Kind::Effect;
    std::vector<RecipeLine> lines;

    const RecipeLine* find(const std::string& word) const;
    std::string where(const RecipeLine& line) const;  // "file:line"
};

// Throws std::runtime_error with file and line on anything it does not understand.
Recipe loadRecipe(const std::string& path);

}  // namespace soundgen

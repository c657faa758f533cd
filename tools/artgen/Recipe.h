#pragma once
// Recipe files: one line per picture or family of pictures.
//
//   <name pattern>  <W>x<H>|auto  <painter>  [key=value ...]
//
// The pattern is a file name in which `*` matches any run of characters, `?` one character and
// `%d` a number (captured for the painter); `%d{2-5}` only matches numbers in that range.
// Values with spaces are written in double quotes. `#` starts a comment.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct Params {
    std::map<std::string, std::string> values;

    bool has(const std::string& key) const { return values.count(key) != 0; }
    std::string str(const std::string& key, const std::string& fallback = "") const;
    double num(const std::string& key, double fallback) const;
    int integer(const std::string& key, int fallback) const { return int(num(key, fallback)); }
    bool flag(const std::string& key, bool fallback = false) const;
};

struct RecipeLine {
    std::string file;  // file name of the recipe file, for messages
    int lineNo = 0;
    std::string text;  // the line as written (after trimming), part of each picture's key
    std::string pattern;
    int width = 0, height = 0;  // 0 x 0 means "auto"
    std::string painter;
    Params params;
    // The fallback file only fills in what no group claims.
    int layer = 1;
    // More literal characters = more specific; the most specific line wins.
    int specificity = 0;

    std::string where() const { return file + ":" + std::to_string(lineNo); }
};

// Matches `name` against a recipe pattern; on success returns the numbers the `%d`s captured.
std::optional<std::vector<int>> matchPattern(const std::string& pattern, const std::string& name);
int patternSpecificity(const std::string& pattern);

// Throws std::runtime_error with file:line on a malformed line.
std::vector<RecipeLine> parseRecipes(const std::string& text, const std::string& fileName, int layer);

}  // namespace artgen

/*
 * Parses recipe text into records and matches picture names against their patterns. Each line is
 * cut into fields, its size checked, its parameters collected and its pattern scored, so that a
 * caller can later choose among the lines that match a name. Scoring and matching read number
 * ranges through the same helper, so a malformed range already throws while the recipes are
 * parsed. Parameter values stay text until they are asked for as numbers or flags.
 */
#include "Recipe.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace artgen {

std::string Params::str(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

double Params::num(const std::string& key, double fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    // The whole value has to be a number: "12px" stops at the p and an empty value converts
    // nothing, and both throw instead of giving the fallback.
    if (end == it->second.c_str() || *end != '\0')
        throw std::runtime_error("parameter " + key + "=" + it->second + " is not a number");
    return v;
}

bool Params::flag(const std::string& key, bool fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // The fallback covers only an absent key; a key present with another value, such as "no", is
    // false even when the fallback is true.
    return it->second == "1" || it->second == "yes" || it->second == "true";
}

namespace {

struct Range {
    long lo = 0, hi = -1;  // hi < lo: any number
};

// Reads "%d" or "%d{a-b}" at pattern[i]; returns the index after it.
size_t readNumberToken(const std::string& p, size_t i, Range& range) {
    i += 2;
    if (i < p.size() && p[i] == '{') {
        size_t close = p.find('}', i);
        size_t dash = p.find('-', i);
        // The dash has to lie inside the braces, so "%d{5}" is refused even if a dash follows
        // later in the pattern.
        if (close == std::string::npos || dash == std::string::npos || dash > close)
            throw std::runtime_error("bad range in pattern " + p);
        range.lo = std::stol(p.substr(i + 1, dash - i - 1));
        range.hi = std::stol(p.substr(dash + 1, close - dash - 1));
        i = close + 1;
    }
    return i;
}

// Matches the rest of the pattern from pi against the rest of the name from si, backtracking by
// recursion at each `*` and `%d`. Both have to end together. A failed attempt leaves `numbers` as
// it found it, so the next attempt starts clean.
bool matchFrom(const std::string& p, size_t pi, const std::string& s, size_t si, std::vector<int>& numbers) {
    while (pi < p.size()) {
        char c = p[pi];
        if (c == '*') {
            // Tries the longest run first, down to an empty one; k starts one past the end because
            // the condition decrements it before use. This decides what a following `%d` captures:
            // "*%d.png" on "bun12.png" gives 2, not 12, because the star takes "bun1".
            for (size_t k = s.size() + 1; k-- > si;) {
                std::vector<int> saved = numbers;
                if (matchFrom(p, pi + 1, s, k, numbers)) return true;
                numbers = saved;
            }
            return false;
        }
        if (c == '?') {
            if (si >= s.size()) return false;
            ++pi, ++si;
            continue;
        }
        if (c == '%' && pi + 1 < p.size() && p[pi + 1] == 'd') {
            Range range;
            size_t next = readNumberToken(p, pi, range);
            size_t end = si;
            while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
            // Try the longest run first, then shorter ones ("%d_%d" against "1_10").
            for (size_t k = end; k > si; --k) {
                long v = std::stol(s.substr(si, k - si));
                // An out-of-range value does not end the search, as a shorter run may fit:
                // "%d{1-5}2" on "12" rejects 12, then takes 1 and leaves the 2 for the literal.
                if (range.hi >= range.lo && (v < range.lo || v > range.hi)) continue;
                numbers.push_back(int(v));
                if (matchFrom(p, next, s, k, numbers)) return true;
                numbers.pop_back();
            }
            return false;
        }
        if (si >= s.size() || s[si] != c) return false;
        ++pi, ++si;
    }
    return si == s.size();
}

std::vector<std::string> splitFields(const std::string& line, const std::string& where) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Only a `#` at the start of a field begins a comment, so color=#ff8000 keeps its value.
        if (i >= line.size() || line[i] == '#') break;
        std::string field;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            // Quotes may open in the middle of a field and are dropped while their content is
            // joined on: text="two words" becomes one field, text=two words.
            if (line[i] == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos) throw std::runtime_error(where + ": unclosed quote");
                field += line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                field += line[i++];
            }
        }
        fields.push_back(field);
    }
    return fields;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<std::vector<int>> matchPattern(const std::string& pattern, const std::string& name) {
    std::vector<int> numbers;
    if (matchFrom(pattern, 0, name, 0, numbers)) return numbers;
    return std::nullopt;
}

int patternSpecificity(const std::string& p) {
    int literal = 0;
    for (size_t i = 0; i < p.size();) {
        if (p[i] == '*' || p[i] == '?') {
            ++i;
        } else if (p[i] == '%' && i + 1 < p.size() && p[i + 1] == 'd') {
            Range r;
            // The token and its range add nothing to the score, so "%d" and "%d{2-5}" weigh the
            // same.
            i = readNumberToken(p, i, r);
        } else {
            ++literal, ++i;
        }
    }
    // An exact name always beats a pattern of the same length.
    bool exact = p.find_first_of("*?%") == std::string::npos;
    // "bun.png" scores 7 * 2 + 1 = 15 and "bun*.png" 7 * 2 = 14, so the exact name wins; doubling
    // keeps that extra point from outweighing a further literal character.
    return literal * 2 + (exact ? 1 : 0);
}

std::vector<RecipeLine> parseRecipes(const std::string& text, const std::string& fileName, int layer) {
    std::vector<RecipeLine> lines;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string where = fileName + ":" + std::to_string(lineNo);
        auto fields = splitFields(raw, where);
        // Blank and comment-only lines give no record but were already counted, so line numbers in
        // messages stay right.
        if (fields.empty()) continue;
        if (fields.size() < 3) throw std::runtime_error(where + ": expected <name> <W>x<H>|auto <painter> ...");
        RecipeLine line;
        line.file = fileName;
        line.lineNo = lineNo;
        line.text = trim(raw);
        line.pattern = fields[0];
        line.layer = layer;
        if (fields[1] != "auto") {
            size_t x = fields[1].find('x');
            char* end = nullptr;
            if (x != std::string::npos) {
                line.width = int(std::strtol(fields[1].c_str(), &end, 10));
                // The digits must run right up to the x. Anything odd on either side sets that
                // dimension to 0, which the check below turns into an error, as it does for a size
                // without an x.
                if (end != fields[1].c_str() + x) line.width = 0;
                line.height = int(std::strtol(fields[1].c_str() + x + 1, &end, 10));
                if (*end != '\0') line.height = 0;
            }
            if (line.width <= 0 || line.height <= 0 || line.width > 4096 || line.height > 4096)
                throw std::runtime_error(where + ": bad size '" + fields[1] + "' (want WxH or auto)");
        }
        line.painter = fields[2];
        for (size_t i = 3; i < fields.size(); ++i) {
            size_t eq = fields[i].find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::runtime_error(where + ": parameter '" + fields[i] + "' is not key=value");
            // The value runs from the first = to the end, so it may contain more of them; a
            // repeated key keeps its last value.
            line.params.values[fields[i].substr(0, eq)] = fields[i].substr(eq + 1);
        }
        line.specificity = patternSpecificity(line.pattern);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace artgen

#include "engine/platform/PlistLimits.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

const char* const kMalformed = "is not a property list";
const char* const kZeroInText = "holds text with a zero byte in it";

std::string tooDeep(int depth) {
    return "is nested more than " + std::to_string(depth) + " deep";
}
std::string tooMany(size_t nodes) {
    return "holds more than " + std::to_string(nodes) + " values";
}

// Tag nesting of XML text: comments, CDATA, processing instructions and the doctype are
// skipped. Arrays and dictionaries count towards the depth, as containers do in a binary list;
// no other element may nest more than the two levels a value and the <plist> around it take.
// A tag left open at the end or a closing tag that does not match is refused here: a count
// that let it pass could fall behind libplist's parser.
std::string checkXml(std::string_view s, const PlistLimits& limits) {
    // libplist keeps the text of a key or string as a C string beside its length: a zero byte
    // inside makes its copies shorter than that length, and writing one back out overruns.
    if (s.find('\0') != std::string_view::npos) return kZeroInText;
    std::vector<std::string_view> open;
    int containers = 0;
    size_t nodes = 0;
    size_t i = 0;
    auto skipPast = [&](std::string_view end) {
        size_t at = s.find(end, i);
        i = at == std::string_view::npos ? s.size() : at + end.size();
    };
    auto isContainer = [](std::string_view name) { return name == "array" || name == "dict"; };
    while ((i = s.find('<', i)) != std::string_view::npos) {
        std::string_view rest = s.substr(i);
        if (rest.substr(0, 4) == "<!--") {
            skipPast("-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            skipPast("]]>");
        } else if (rest.substr(0, 2) == "<?") {
            skipPast("?>");
        } else if (rest.substr(0, 2) == "<!") {
            // A doctype, perhaps with an internal subset in brackets.
            size_t gt = s.find('>', i), bracket = s.find('[', i);
            if (bracket != std::string_view::npos && bracket < gt) {
                i = bracket;
                skipPast("]");
            }
            skipPast(">");
        } else {
            // A tag: find its end outside quoted attribute values.
            size_t j = i + 1;
            char quote = 0;
            for (; j < s.size(); ++j) {
                char c = s[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= s.size()) return kMalformed;
            std::string_view tag = s.substr(i + 1, j - i - 1);
            i = j + 1;
            bool closing = !tag.empty() && tag.front() == '/';
            bool empty = !tag.empty() && tag.back() == '/';
            if (closing) tag.remove_prefix(1);
            size_t nameEnd = 0;
            while (nameEnd < tag.size() && tag[nameEnd] != '/' && tag[nameEnd] != ' ' && tag[nameEnd] != '\t' &&
                   tag[nameEnd] != '\r' && tag[nameEnd] != '\n')
                ++nameEnd;
            std::string_view name = tag.substr(0, nameEnd);
            if (closing) {
                if (open.empty() || open.back() != name) return kMalformed;
                if (isContainer(name)) --containers;
                open.pop_back();
                continue;
            }
            // The <plist> around the tree is not one of its values.
            if (name != "plist" && ++nodes > limits.maxNodes) return tooMany(limits.maxNodes);
            if (isContainer(name) && containers + 1 > limits.maxDepth) return tooDeep(limits.maxDepth);
            if (empty) continue;
            if (int(open.size()) - containers >= 2) return tooDeep(limits.maxDepth);
            open.push_back(name);
            if (isContainer(name)) ++containers;
        }
    }
    if (!open.empty()) return kMalformed;
    return {};
}

uint64_t bigEndian(const unsigned char* p, size_t n) {
    uint64_t v = 0;
    for (size_t k = 0; k < n; ++k) v = (v << 8) | p[k];
    return v;
}

// A binary list ("bplist00"): walks the object references from the top object, as libplist
// would expand them, counting depth and nodes. Anything that points outside the data is
// refused here rather than trusted to libplist.
std::string checkBinary(const unsigned char* d, size_t n, const PlistLimits& limits) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (n < kHeader + kTrailer) return kMalformed;
    const unsigned char* t = d + n - kTrailer;
    const size_t offsetSize = t[6], refSize = t[7];
    const uint64_t count = bigEndian(t + 8, 8), top = bigEndian(t + 16, 8), table = bigEndian(t + 24, 8);
    const size_t end = n - kTrailer;
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count ||
        table < kHeader || table > end || count > (end - table) / offsetSize)
        return kMalformed;
    auto offsetOf = [&](uint64_t index, size_t& at) {
        uint64_t off = bigEndian(d + table + index * offsetSize, offsetSize);
        if (off < kHeader || off >= table) return false;
        at = size_t(off);
        return true;
    };
    std::vector<std::pair<uint64_t, int>> stack{{top, 1}};
    size_t nodes = 0;
    while (!stack.empty()) {
        auto [index, depth] = stack.back();
        stack.pop_back();
        if (++nodes > limits.maxNodes) return tooMany(limits.maxNodes);
        size_t at = 0;
        if (!offsetOf(index, at)) return kMalformed;
        const unsigned type = d[at] >> 4;
        const bool container = type == 0xA || type == 0xC || type == 0xD;
        const bool text = type == 0x5 || type == 0x6;  // ASCII, UTF-16
        if (!container && !text) continue;
        if (container && depth > limits.maxDepth) return tooDeep(limits.maxDepth);
        uint64_t items = d[at] & 0x0f;
        size_t body = at + 1;
        if (items == 0x0f) {
            // The count follows as an integer object: marker 0x1N, then 2^N bytes.
            if (body >= table || (d[body] >> 4) != 0x1 || (d[body] & 0x0f) > 3) return kMalformed;
            const size_t bytes = size_t(1) << (d[body] & 0x0f);
            if (body + 1 + bytes > table) return kMalformed;
            items = bigEndian(d + body + 1, bytes);
            body += 1 + bytes;
        }
        if (text) {
            // As in XML (above): a zero inside trips libplist's assertions (in a key) or makes
            // its copies shorter than the length it keeps.
            const size_t unit = type == 0x6 ? 2 : 1;
            if (items > (table - body) / unit) return kMalformed;
            for (uint64_t k = 0; k < items; ++k) {
                const unsigned char* c = d + body + k * unit;
                if (c[0] == 0 && (unit == 1 || c[1] == 0)) return kZeroInText;
            }
            continue;
        }
        const uint64_t perItem = type == 0xD ? 2 : 1;  // a dictionary: keys, then values
        if (items > (table - body) / refSize / perItem) return kMalformed;
        const uint64_t children = items * perItem;
        if (children > limits.maxNodes - nodes + 1) return tooMany(limits.maxNodes);
        for (uint64_t k = 0; k < children; ++k) {
            uint64_t child = bigEndian(d + body + k * refSize, refSize);
            if (child >= count) return kMalformed;
            stack.push_back({child, depth + 1});
        }
    }
    return {};
}

}  // namespace

std::string checkPlistShape(const char* data, size_t size, const PlistLimits& limits) {
    if (size > limits.maxBytes) return "is larger than " + std::to_string(limits.maxBytes) + " bytes";
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0)
        return checkBinary(reinterpret_cast<const unsigned char*>(data), size, limits);
    return checkXml(std::string_view(data, size), limits);
}

plist_t parsePlist(const std::string& data, const PlistLimits& limits, std::string* why) {
    std::string problem = checkPlistShape(data.data(), data.size(), limits);
    plist_t root = nullptr;
    if (problem.empty()) {
        if (data.empty())
            problem = "is empty";
        else
            plist_from_memory(data.data(), uint32_t(data.size()), &root);
        if (problem.empty() && !root) problem = "is not a property list";
    }
    if (why) *why = problem;
    return root;
}

}  // namespace engine

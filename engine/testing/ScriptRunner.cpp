#include "engine/testing/ScriptRunner.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/Numbers.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Director.h"
#include "engine/testing/Harness.h"

namespace engine {

namespace {

enum class Op { Wait, Down, Move, Up, Tap, Drag, KeyBack, Background, Foreground, Dump, Shot, Quit };

// One checked line. n holds the leading numeric arguments in script order, so a drag fills x1, y1,
// x2, y2 and seconds, while a wait uses only n[0]; line is kept for errors that show up at run
// time.
struct Command {
    Op op;
    int line;
    double n[5] = {0, 0, 0, 0, 0};
    int moves = 0;
    std::string file;
};

// Beyond these a value is a typo or an attack on the runner, not a test: a day of game time
// already takes hours to run, and a touch a million points off the screen touches nothing.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxCoordinate = 1e6;

// NaN has to be stopped here: it compares false with both bounds, so the range checks in parse
// would let it through.
bool number(const std::string& s, double& out) {
    return parseDecimal(s, out) && std::isfinite(out);
}

// Parses one line; false with a message for a bad one. `has` is false for blank/comment lines.
bool parse(std::string text, int line, Command& c, bool& has, std::string& why) {
    // The hash cuts the line wherever it stands and words split on whitespace, so a file name can
    // hold neither.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    has = !w.empty();
    if (!has) return true;
    c = Command{};
    c.line = line;
    // A reference into w, so w must not change from here on; the lambdas below rely on it too.
    const std::string& cmd = w[0];
    auto args = [&](size_t lo, size_t hi) {
        if (w.size() - 1 < lo || w.size() - 1 > hi) {
            why = "'" + cmd + "' takes " +
                  (lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi)) +
                  " argument(s), got " + std::to_string(w.size() - 1);
            return false;
        }
        return true;
    };
    // Fills c.n from the words after the command. It indexes w without checking the count, so args
    // has to run first; the range checks in turn read c.n and have to come after it.
    auto nums = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (!number(w[i + 1], c.n[i])) {
                why = "'" + w[i + 1] + "' is not a number";
                return false;
            }
        }
        return true;
    };
    auto coordinates = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            if (std::fabs(c.n[i]) > kMaxCoordinate) {
                why = "'" + w[i + 1] + "' is out of range (coordinates lie within -1000000 to 1000000)";
                return false;
            }
        }
        return true;
    };
    // i is the index in c.n; the word quoted in the message sits one further on, after the
    // command.
    auto seconds = [&](size_t i) {
        if (c.n[i] < 0 || c.n[i] > kMaxSeconds) {
            why = cmd + " needs a time from 0 to 86400 seconds, got '" + w[i + 1] + "'";
            return false;
        }
        return true;
    };
    if (cmd == "wait") {
        if (!args(1, 1) || !nums(1) || !seconds(0)) return false;
        c.op = Op::Wait;
    } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
        if (!args(2, 2) || !nums(2) || !coordinates(0, 2)) return false;
        c.op = cmd == "down" ? Op::Down : cmd == "move" ? Op::Move : cmd == "up" ? Op::Up : Op::Tap;
    } else if (cmd == "drag") {
        // For 'drag 0 0 90 0 1.5 3' w has seven words: n becomes 0, 0, 90, 0, 1.5 and the sixth
        // argument gives moves = 3. Without it moves stays 0, which the harness takes as one move
        // a frame.
        if (!args(5, 6) || !nums(5) || !coordinates(0, 4) || !seconds(4)) return false;
        if (w.size() == 7) {
            double m;
            // number comes first since m may be unset when it fails; the upper limit also keeps
            // the conversion to int in range.
            if (!number(w[6], m) || m < 1 || m != std::floor(m) || m > 100000) {
                why = "'" + w[6] + "' is not a positive whole number of moves";
                return false;
            }
            c.moves = int(m);
        }
        c.op = Op::Drag;
    } else if (cmd == "key") {
        if (!args(1, 1)) return false;
        if (w[1] != "back") {
            why = "unknown key '" + w[1] + "' (only 'back')";
            return false;
        }
        c.op = Op::KeyBack;
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
        if (!args(0, 0)) return false;
        c.op = cmd == "background" ? Op::Background : cmd == "foreground" ? Op::Foreground : Op::Quit;
    } else if (cmd == "dump" || cmd == "shot") {
        if (!args(1, 1)) return false;
        c.file = w[1];
        c.op = cmd == "dump" ? Op::Dump : Op::Shot;
    } else {
        why = "unknown command '" + cmd + "'";
        return false;
    }
    return true;
}

// Written whole beside the target and renamed, so a reader never sees half a dump, and one that
// cannot be written leaves nothing behind. Empty, or why not.
std::string writeJson(const std::string& path, const nlohmann::json& j) {
    const std::string text = j.dump(2) + "\n";
    FileProblem problem;
    if (replaceFile(path, text.data(), text.size(), problem)) return {};
    return std::string(problem.step) + ": " + problem.text();
}

ScriptResult parseAll(std::istream& in, std::vector<Command>& cmds) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Blank and comment lines count too, so the number matches the one an editor shows.
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Command c;
        bool has = false;
        std::string why;
        if (!parse(text, line, c, has, why)) return {2, line, why};
        if (has) cmds.push_back(std::move(c));
    }
    return {};
}

}  // namespace

ScriptResult checkScript(std::istream& in) {
    std::vector<Command> cmds;
    return parseAll(in, cmds);
}

ScriptResult runScript(Harness& h, std::istream& in) {
    // The whole script is checked first: a typo near the end must not cost a long run.
    std::vector<Command> cmds;
    if (ScriptResult bad = parseAll(in, cmds); bad.exitCode != 0) return bad;
    for (const Command& c : cmds) {
        switch (c.op) {
            case Op::Wait:
                h.advance(c.n[0]);
                break;
            case Op::Down:
                h.touchDown({float(c.n[0]), float(c.n[1])});
                break;
            case Op::Move:
                h.touchMove({float(c.n[0]), float(c.n[1])});
                break;
            case Op::Up:
                h.touchUp({float(c.n[0]), float(c.n[1])});
                break;
            case Op::Tap:
                h.tap({float(c.n[0]), float(c.n[1])});
                break;
            case Op::Drag:
                h.drag({float(c.n[0]), float(c.n[1])}, {float(c.n[2]), float(c.n[3])}, c.n[4], c.moves);
                break;
            case Op::KeyBack:
                h.keyBack();
                break;
            case Op::Background:
                h.background();
                break;
            case Op::Foreground:
                h.foreground();
                break;
            case Op::Dump:
                if (std::string why = writeJson(c.file, h.dump()); !why.empty())
                    return {1, c.line, "cannot write the dump " + c.file + " (" + why + ")"};
                break;
            case Op::Shot:
                if (!h.shot(c.file)) return {1, c.line, "cannot write the screenshot " + c.file};
                break;
            case Op::Quit:
                return {};
        }
        // The game asked to close (the back key on the title screen): the app is gone, so the
        // rest of the script has nothing to act on.
        if (Director::instance().isEnding()) return {};
    }
    return {};
}

}  // namespace engine

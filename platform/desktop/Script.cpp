/*
 * Reads input scripts into a list of ScriptCommand and merges their set-up lines into the launch
 * options. parseScript works on text in memory and readScriptFile on a file read in chunks, but
 * both send each line through addLine, which splits it into words and has parseLine fill one
 * command. Both finish with framesWithinBound, which needs the complete list. The first bad line
 * ends the reading and is named by number in `error`. Commands stay in the order of the script;
 * nothing here sorts them by frame.
 */
#include "Script.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "engine/data/WholeFile.h"

namespace {

// About 19 days at 60 frames a second; later frames could not be counted to.
constexpr long kLastFrame = 99'999'999;

bool toLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // Cleared so that a non-zero errno after strtol can only mean a number out of range.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Any number written out in digits: one too small for a float reads as
// (nearly) zero, one too large as the largest float. Infinities and NaNs
// are refused.
bool toFloat(const std::string& s, float& out) {
    // Both "inf" and "nan" contain an n, so this one search refuses them in every spelling before
    // strtod would accept them.
    if (s.empty() || s.find_first_of("nN") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || std::isnan(v)) return false;
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Clamped while still a double, because casting a value beyond the float range is undefined.
    // "1e400" comes back from strtod as infinity and ends as the largest float.
    out = static_cast<float>(std::clamp(v, -kLargest, kLargest));
    return true;
}

// Splits at runs of whitespace, so tabs work and the carriage return of a CRLF line disappears
// with the blanks.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Handles the lines that carry no frame. The caller has already checked that w[0] is seed, level
// or store.
std::string parseSetUp(const std::vector<std::string>& w, ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    if (w.size() != 2) return w[0] + " needs one value";
    if (w[0] == "store") {
        c.kind = K::Store;
        if (w[1] == "ask")
            c.store = StoreMode::Ask;
        else if (w[1] == "approve")
            c.store = StoreMode::Approve;
        else if (w[1] == "decline")
            c.store = StoreMode::Decline;
        else
            return "store needs ask, approve or decline";
        return "";
    }
    // Only seed and level are left here. A seed may be any long; a level is bounded below so that
    // its later cast to int is exact.
    c.kind = w[0] == "seed" ? K::Seed : K::Level;
    if (!toLong(w[1], c.number)) return w[0] + " needs a number";
    if (c.kind == K::Level && (c.number < 0 || c.number > 100000)) return "level needs a level index from 0";
    return "";
}

// Reads one non-empty line; returns an error text or "".
std::string parseLine(const std::vector<std::string>& w, ScriptCommand& c) {
    // Tested before the "at" form because these lines have two words and would fail the length
    // check. `w` must not be empty.
    if (w[0] == "seed" || w[0] == "level" || w[0] == "store") return parseSetUp(w, c);
    if (w.size() < 3 || w[0] != "at") return "expected \"at FRAME COMMAND ...\"";
    if (!toLong(w[1], c.frame) || c.frame < 0 || c.frame > kLastFrame) {
        return "bad frame number \"" + w[1] + "\" (0 to " + std::to_string(kLastFrame) + ")";
    }
    const std::string& verb = w[2];
    // Counts the words after the verb: "at 30 down 10 20" has five words and so two arguments. The
    // length check above keeps the subtraction from wrapping.
    const std::size_t args = w.size() - 3;
    using K = ScriptCommand::Kind;
    if (verb == "down" || verb == "move" || verb == "up") {
        c.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
        // The count is tested first, so w[3] and w[4] are read only when they exist.
        if (args != 2 || !toFloat(w[3], c.x) || !toFloat(w[4], c.y)) return verb + " needs X Y";
        return "";
    }
    if (verb == "wheel") {
        c.kind = K::Wheel;
        if (args != 2 || !toFloat(w[3], c.x) || !toFloat(w[4], c.y)) return "wheel needs DX DY";
        return "";
    }
    if (verb == "key") {
        if (args != 1 || w[3] != "back") return "only \"key back\" is known";
        c.kind = K::KeyBack;
        return "";
    }
    if (verb == "background" || verb == "foreground" || verb == "quit") {
        if (args != 0) return verb + " takes nothing";
        c.kind = verb == "background" ? K::Background : verb == "foreground" ? K::Foreground : K::Quit;
        return "";
    }
    if (verb == "dump") {
        if (args > 1) return "dump takes at most a file name";
        c.kind = K::Dump;
        if (args == 1) c.file = w[3];
        return "";
    }
    if (verb == "shot") {
        if (args != 1) return "shot needs a file name";
        c.kind = K::Shot;
        c.file = w[3];
        return "";
    }
    return "unknown command \"" + verb + "\"";
}

}  // namespace

// Bytes outside printable ASCII become \x and two hex digits, so a newline shows as \x0a and a
// name or script word cannot send control codes to the terminal. A backslash passes through
// unchanged, so the result cannot always be turned back.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte such as 0xc3 would be negative and
        // print as more than two digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out.push_back(c);
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

namespace {

// One line of a script, numbered from 1; a UTF-8 byte order mark before the
// first line is allowed. False with `error` set to "LINE: what".
bool addLine(std::string line, int number, std::vector<ScriptCommand>& commands, std::string& error) {
    // compare stops at the end of a shorter line, so an empty first line is no problem.
    if (number == 1 && line.compare(0, 3, "\xef\xbb\xbf") == 0) line.erase(0, 3);
    const std::vector<std::string> w = words(line);
    // Blank lines and # lines add no command, but the caller has counted them, so reported numbers
    // match the file.
    if (w.empty() || w[0][0] == '#') return true;
    ScriptCommand c;
    c.line = number;
    const std::string problem = parseLine(w, c);
    if (!problem.empty()) {
        error = std::to_string(number) + ": " + printable(problem);
        return false;
    }
    commands.push_back(c);
    return true;
}

std::string tooLong(int number) {
    return std::to_string(number) + ": the line is longer than " + std::to_string(kLongestScriptLine) + " bytes";
}

// False with `error` set at the first command past the bound of its frame.
bool framesWithinBound(const std::vector<ScriptCommand>& commands, std::string& error) {
    // Counts per frame number over the whole script, because commands for one frame need not stand
    // next to each other. Set-up lines are skipped before the count is raised.
    std::unordered_map<long, std::size_t> perFrame;
    for (const ScriptCommand& c : commands) {
        if (c.isSetUp() || ++perFrame[c.frame] <= kMostCommandsInAFrame) continue;
        error = std::to_string(c.line) + ": frame " + std::to_string(c.frame) + " has more than " +
                std::to_string(kMostCommandsInAFrame) + " commands";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > kLongestScriptLine) {
            // `number` still holds the line before this one, hence the + 1.
            error = tooLong(number + 1);
            return std::nullopt;
        }
        if (!addLine(std::move(line), ++number, commands, error)) return std::nullopt;
    }
    if (!framesWithinBound(commands, error)) return std::nullopt;
    return commands;
}

// Lines are appended to `commands` as they are read, so after any result but Ok it may hold the
// part before the failure and should not be played.
ScriptRead readScriptFile(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error) {
    const int fd = eng::openRegularFile(path, &error);
    if (fd < 0) return ScriptRead::Unreadable;
    std::string line;
    int number = 0;
    char chunk[1 << 16];
    ScriptRead result = ScriptRead::Ok;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            result = ScriptRead::Unreadable;
            break;
        }
        if (n == 0) {
            // The last line may lack a newline; whatever is left over at the end of the file is
            // parsed as a line.
            if (!line.empty() && !addLine(std::move(line), ++number, commands, error)) result = ScriptRead::Bad;
            break;
        }
        bool bad = false;
        for (const char* p = chunk; p != chunk + n && !bad;) {
            const char* newline = static_cast<const char*>(
                std::memchr(p, '\n', static_cast<std::size_t>(chunk + n - p)));
            const char* stop = newline ? newline : chunk + n;
            // `line` survives from one chunk to the next, so "at 5 qu" at the end of one and "it"
            // at the start of the next join into one command.
            line.append(p, stop);
            p = newline ? newline + 1 : stop;
            // Checked even when no newline was found, so a file without line breaks is refused
            // early and `line` never grows past the limit by more than one chunk.
            if (line.size() > kLongestScriptLine) {
                error = tooLong(number + 1);
                bad = true;
            } else if (newline) {
                bad = !addLine(std::move(line), ++number, commands, error);
                // A moved-from string has no specified content, so it is emptied before the next
                // line is collected.
                line.clear();
            }
        }
        // Leaves by break and not by return so that the descriptor is closed below.
        if (bad) {
            result = ScriptRead::Bad;
            break;
        }
    }
    ::close(fd);
    // Run only after a good read, since it would otherwise overwrite the earlier error.
    if (result == ScriptRead::Ok && !framesWithinBound(commands, error)) result = ScriptRead::Bad;
    return result;
}

void applyScriptSetUp(const std::vector<ScriptCommand>& script, LaunchOptions& options) {
    // Values from the command line win over the script. The tests use this copy because `options`
    // fills up during the loop: with "seed 1" and then "seed 2" the last line counts, where
    // testing `options` would keep the first.
    const LaunchOptions given = options;
    for (const ScriptCommand& c : script) {
        switch (c.kind) {
            case ScriptCommand::Kind::Seed:
                if (!given.seed) options.seed = c.number;
                break;
            case ScriptCommand::Kind::Level:
                if (!given.level) options.level = static_cast<int>(c.number);
                break;
            case ScriptCommand::Kind::Store:
                if (!given.store) options.store = c.store;
                break;
            default: break;
        }
    }
}

// Gives back the words that the store line accepts, so a mode written with it reads in as the same
// mode.
const char* storeModeName(StoreMode mode) {
    switch (mode) {
        case StoreMode::Approve: return "approve";
        case StoreMode::Decline: return "decline";
        case StoreMode::Ask: break;
    }
    return "ask";
}

/*
 * Turns the argument vector into a LaunchOptions value and holds the usage, help and version
 * texts. parseLaunchOptions walks the arguments once from left to right and gives up at the first
 * one it cannot accept, leaving the reason in `error`. The small converters before it each check
 * one form of value and write their outputs only once every check has passed, so a refused value
 * changes nothing. Options that a script may also set stay empty optionals until given, which lets
 * later code tell "not given" from a default.
 */
#include "LaunchOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The whole text has to be one decimal number: "12x" stops at the x and is refused. Null and empty
// are turned away first, because strtol must not get null and would read empty text as 0 without
// an error. Callers can therefore pass the missing value of a last option straight in.
bool toLong(const char* text, long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an error left by an earlier call would
    // make a good number look bad.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Splits at the first small x: "540x810" gives 540 and 810, while "540x810x2" fails because
// "810x2" is not a whole number.
bool toWindowSize(const char* text, int& w, int& h) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string left(text, x);
    long lw = 0, lh = 0;
    if (!toLong(left.c_str(), lw) || !toLong(x + 1, lh)) return false;
    // Both sides are bounded while still long, so the casts to int cannot lose anything, and w and
    // h change together or not at all.
    if (lw < 64 || lh < 64 || lw > 10000 || lh > 10000) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// A single number is a range of one, so "7" gives {7, 7} and "3-10" gives {3, 10}. The first dash
// splits the text: "-5" has an empty left part and is refused.
bool toLevelRange(const char* text, std::pair<int, int>& range) {
    if (!text) return false;
    const std::string s = text;
    const std::size_t dash = s.find('-');
    long first = 0, last = 0;
    if (dash == std::string::npos) {
        if (!toLong(text, first)) return false;
        last = first;
    } else if (!toLong(s.substr(0, dash).c_str(), first) || !toLong(s.c_str() + dash + 1, last)) {
        return false;
    }
    // With first at least 1, last not below first and last at most 100000, both numbers fit an
    // int. "3--5" parses as 3 and -5 and is caught here.
    if (first < 1 || last < first || last > 100000) return false;
    range = {static_cast<int>(first), static_cast<int>(last)};
    return true;
}

// Null is treated as empty text, which matches none of the words, so `mode` keeps its value and
// the result is false.
bool toStoreMode(const char* text, StoreMode& mode) {
    const std::string t = text ? text : "";
    if (t == "ask")
        mode = StoreMode::Ask;
    else if (t == "approve")
        mode = StoreMode::Approve;
    else if (t == "decline")
        mode = StoreMode::Decline;
    else
        return false;
    return true;
}

}  // namespace

// A later option overrides an earlier one of the same name. --help and --version only set a flag
// and do not end the walk, so "--help --bogus" is still an error.
std::optional<LaunchOptions> parseLaunchOptions(int argc, const char* const* argv, std::string& error) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A peek at the next argument, null at the end of the line. A branch that uses it has to
        // step i over it as well, or the value would be read again as an option.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Sets the message and yields nullopt, which converts to the function's return type, so a
        // branch can fail in one statement: "--frames x" gives "--frames needs a number of
        // frames".
        auto needsValue = [&](const char* what) {
            error = arg + " needs " + what;
            return std::nullopt;
        };
        long n = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--frame-times") {
            o.frameTimes = true;
        } else if (arg == "--frame-times-file") {
            if (!value || !*value) return needsValue("a file");
            o.frameTimes = true;
            o.frameTimesFile = value;
            ++i;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--stretch") {
            o.stretch = true;
        } else if (arg == "--seed") {
            if (!toLong(value, n)) return needsValue("a number");
            o.seed = n;
            ++i;
        } else if (arg == "--frames") {
            if (!toLong(value, n) || n < 0) return needsValue("a number of frames");
            o.frames = n;
            ++i;
        } else if (arg == "--level") {
            // The upper bound keeps the cast to int exact. Whether the level exists is checked
            // later, against the loaded level table.
            if (!toLong(value, n) || n < 0 || n > 100000) return needsValue("a level index from 0");
            o.level = static_cast<int>(n);
            ++i;
        } else if (arg == "--store") {
            // Parsed into a local so that o.store becomes non-empty only for a good value; a
            // filled o.store outranks a script's store line.
            StoreMode mode = StoreMode::Ask;
            if (!toStoreMode(value, mode)) return needsValue("ask, approve or decline");
            o.store = mode;
            ++i;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--script" || arg == "--log" ||
                   arg == "--record") {
            if (!value || !*value) return needsValue("a path");
            // "--data-dir --quiet" forgot the path; a file of that name is "./--quiet".
            if (value[0] == '-') {
                error = arg + " needs a path, not \"" + value + "\" (write ./" + value + " for a file of that name)";
                return std::nullopt;
            }
            // Picks the field to fill by reference. The last arm stands for --log, the one name of
            // the five that the outer condition lets through and that is not tested here.
            std::string& target = arg == "--data-dir" ? o.dataDir
                                  : arg == "--assets" ? o.assetDir
                                  : arg == "--script" ? o.scriptFile
                                  : arg == "--record" ? o.recordFile
                                                      : o.logFile;
            target = value;
            ++i;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--props") {
            if (!value || (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0))
                return needsValue("on or off");
            o.props = std::strcmp(value, "on") == 0;
            ++i;
        } else if (arg == "--pace-ms") {
            // "off" empties the optional and so replaces the default of 1500, which is different
            // from 0, a valid pace. The null test comes first because strcmp needs a string.
            if (value && std::strcmp(value, "off") == 0) {
                o.paceMs.reset();
            } else if (toLong(value, n) && n >= 0 && n <= 600000) {
                o.paceMs = static_cast<int>(n);
            } else {
                return needsValue("milliseconds or off");
            }
            ++i;
        } else if (arg == "--levels") {
            std::pair<int, int> range;
            if (!toLevelRange(value, range)) return needsValue("a range of level numbers like 1-10");
            o.levels = range;
            ++i;
        } else if (arg == "--seeds") {
            if (!toLong(value, n) || n < 1 || n > 100000) return needsValue("a number of seeds");
            o.seeds = static_cast<int>(n);
            ++i;
        } else if (arg == "--renderer") {
            const std::string name = value ? value : "";
            if (name != "gles" && name != "sdl") return needsValue("gles or sdl");
            o.renderer = name == "gles" ? WindowRenderer::Gles : WindowRenderer::Sdl;
            ++i;
        } else if (arg == "--window") {
            // The option fields can be passed directly because toWindowSize leaves them alone when
            // it fails.
            if (!toWindowSize(value, o.windowWidth, o.windowHeight)) return needsValue("a size like 540x810");
            ++i;
        } else {
            // There are no positional arguments, so a bare word such as "game.txt" ends here too.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return o;
}

const char* launchUsage() {
    return "usage: blockrise [--headless] [--seed N] [--frames N] [--level N] [--script FILE]\n"
           "                 [--data-dir DIR] [--assets DIR] [--window WxH] [--renderer gles|sdl]\n"
           "                 [--log FILE] [--quiet] [--store ask|approve|decline] [--record FILE]\n"
           "                 [--frame-times] [--frame-times-file FILE] [--fullscreen] [--stretch] [--help] "
           "[--version]\n"
           "                 [--autoplay [--levels A-B] [--seeds K] [--pace-ms MS|off] [--props on|off]]\n";
}

// The defaults named here (540x810, gles, 1500 ms, props off) are plain text that repeats the
// initial values in LaunchOptions, so a change to one needs a change to the other.
const char* launchHelp() {
    return "Blockrise: a portrait block puzzle. Without options it opens a window on the main menu\n"
           "(the left mouse button touches, the wheel scrolls the map, Escape or Backspace is the back key,\n"
           "F11 switches fullscreen).\n"
           "\n"
           "The window:\n"
           "  --window WxH          open the window at this size in points (default 540x810)\n"
           "  --fullscreen          start in fullscreen; the 2:3 picture stands centred with bars\n"
           "  --stretch             stretch the picture over the whole window instead of keeping it 2:3\n"
           "  --renderer gles|sdl   draw with the phone's OpenGL ES 2 renderer (default) or SDL's\n"
           "\n"
           "What to play:\n"
           "  --level N             start on the ready board of level index N (from 0)\n"
           "  --seed N              seed the random draws with N (the same seed and input give the same game)\n"
           "  --store ask|approve|decline\n"
           "                        answer purchases by asking in the window (default), or always yes or no\n"
           "\n"
           "Files:\n"
           "  --data-dir DIR        keep progress and props in DIR (default: the user's data folder)\n"
           "  --assets DIR          read the game's pictures, sounds and data from DIR\n"
           "  --log FILE            write every log line to FILE as well, the trace lines the terminal\n"
           "                        leaves out included\n"
           "  --quiet               keep the log off the terminal (a --log file still gets every line)\n"
           "  --record FILE         write the window session to FILE as a script to replay headless\n"
           "\n"
           "Runs without a window:\n"
           "  --headless            no window and no sound, as fast as it can\n"
           "  --script FILE         play the timed input of FILE (see README.md for its lines)\n"
           "  --frames N            stop after N frames\n"
           "  --frame-times         print the engine thread's time for the frames at the end: the worst\n"
           "                        (and which frame), the median and the frames over 16.7 ms\n"
           "  --frame-times-file FILE  and write every frame's time to FILE, one \"frame ms\" a line\n"
           "  --autoplay            play levels through touches; with --headless, one line per level:\n"
           "    --levels A-B        the level numbers to play (from 1)\n"
           "    --seeds K           play each level with K seeds, from --seed on\n"
           "    --pace-ms MS|off    one move every MS milliseconds (default 1500); off never touches the board\n"
           "    --props on|off      use props (default off)\n"
           "\n"
           "  --help                show this\n"
           "  --version             show the version\n";
}

// The pieces join at compile time, so BLOCKRISE_VERSION must expand to a quoted string.
const char* launchVersion() { return "blockrise " BLOCKRISE_VERSION "\n"; }

// The bad-file table: every data file, an atlas, its picture, a separate
// picture and the settings store, each missing, empty, cut short, not
// well-formed, a directory, unreadable, 10 MB of junk, nested deep or with
// odd numbers. The real launcher plays each case headless: it must exit
// normally with a clear log line, still reach the main menu and a level, and
// lose no saved value. The table of results goes to bad-files.txt (and to
// $BLOCKRISE_RELIABILITY_TABLE when set).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "support/FileText.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string junk(std::size_t size) {
    srand48(9);
    std::string bytes(size, '\0');
    // The low eight bits of each draw spread the bytes over 0 to 255, so the result is not UTF-8,
    // which is the reason the junk cases expect in the log.
    for (char& c : bytes) c = static_cast<char>(lrand48() & 0xff);
    return bytes;
}

// The tags are never closed, and there are 100000 of them after the opening text. The reader has
// to stop on depth, at the 64 levels named in the expected log lines, before it can complain about
// the missing end.
std::string deepNesting(const std::string& path) {
    std::string open = path.ends_with(".plist") ? "<plist><dict><key>k</key>" : "<levels>";
    for (int i = 0; i < 100000; ++i) open += path.ends_with(".plist") ? "<dict><key>k</key>" : "<level>";
    return open;
}

// Every number of the file from `from` on replaced by an extreme one.
std::string oddNumbers(const std::string& original, std::size_t from) {
    // What lies before `from` is copied as it stands. When `from` is npos the whole text is copied
    // and the loop does not run.
    std::string out = original.substr(0, from);
    bool low = false;
    for (std::size_t i = from; i < original.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(original[i]))) {
            // Skips to the last character of the number, dots included, so that 2.5 counts as one
            // number and not two.
            while (i + 1 < original.size() &&
                   (std::isdigit(static_cast<unsigned char>(original[i + 1])) || original[i + 1] == '.')) {
                ++i;
            }
            // The flag flips at each number: the first becomes the lowest 32-bit int, the second a
            // value too large for 32 bits, and so on. For example, id="1" x="2.5" turns into
            // id="-2147483648" x="99999999999".
            out += (low = !low) ? "-2147483648" : "99999999999";
        } else {
            out += original[i];
        }
    }
    return out;
}

// A store file the store itself wrote: what every case must keep.
const std::vector<std::pair<std::string, int>> kSaved = {{"gold", 120}, {"prop_0", 7}, {"prop_2", 3},
                                                         {"cur_lv", 3}, {"first", 0},  {"gift_luckly", 1}};

// Goes through SettingsStore itself, so the file has whatever format the store writes. Two of the
// keys are set as bools and the rest as ints, following the key names tested below; a new bool in
// kSaved needs its name added there.
void writeSavedStore(const fs::path& dataDir) {
    SettingsStore store;
    store.open(dataDir.string());
    for (const auto& [key, value] : kSaved) {
        if (key == "first" || key == "gift_luckly")
            store.setBool(key, value != 0);
        else
            store.setInt(key, value);
    }
    // The store is closed before play() reads the file back and starts the launcher on the same
    // folder.
    store.close();
}

bool savedStoreIsIntact(const fs::path& dataDir) {
    SettingsStore store;
    store.open(dataDir.string());
    bool intact = true;
    // The default of -99 matches no saved value, so a key that has vanished counts as lost. With a
    // default of 0, a missing "first" would pass unnoticed. The two bools are read as ints here, 0
    // or 1.
    for (const auto& [key, value] : kSaved) intact = intact && store.getInt(key, -99) == value;
    store.close();
    return intact;
}

// The XML and plist files get all ten kinds. The pictures and the store get shorter lists in
// allCases(), without the kinds that only make sense for markup.
enum class Kind { Missing, Empty, CutShort, NotWellFormed, Directory, Unreadable, LinkLoop, Junk, Deep, OddNumbers };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Missing: return "missing";
        case Kind::Empty: return "empty";
        case Kind::CutShort: return "cut short";
        case Kind::NotWellFormed: return "not well-formed";
        case Kind::Directory: return "a directory";
        case Kind::Unreadable: return "unreadable (mode 000)";
        case Kind::LinkLoop: return "unreadable (link loop)";
        case Kind::Junk: return "10 MB of junk";
        case Kind::Deep: return "deep nesting";
        case Kind::OddNumbers: return "odd numbers";
    }
    return "";
}

// Puts the bad version of `original` at `path`; the bytes written, if any.
std::string makeBad(Kind kind, const fs::path& path, const std::string& original) {
    std::error_code ec;
    // An asset in the case's folder is a link to the shipped file. It must go first, or the write
    // below would follow the link and overwrite the shipped asset.
    fs::remove(path, ec);
    std::string bytes;
    switch (kind) {
        // Kinds that return here leave no regular file behind. The empty result tells play() that
        // there are no bytes to look for in a kept-aside copy.
        case Kind::Missing: return {};
        case Kind::Empty: break;
        case Kind::CutShort: bytes = original.substr(0, original.size() / 2); break;
        // Drops the last 12 bytes, which breaks the closing markup, and adds a tag that cannot be
        // parsed. With an original shorter than 12 bytes the subtraction wraps and substr keeps
        // the whole text, so the broken tag is still added.
        case Kind::NotWellFormed: bytes = original.substr(0, original.size() - 12) + "<broken <<\n"; break;
        case Kind::Directory: fs::create_directory(path); return {};
        case Kind::Unreadable: bytes = original; break;
        // The link names itself, relative to its own folder, so opening it fails with "Too many
        // levels of symbolic links", for root as well.
        case Kind::LinkLoop: fs::create_symlink(path.filename(), path); return {};
        case Kind::Junk: bytes = junk(10u << 20); break;
        case Kind::Deep: bytes = deepNesting(path.string()); break;
        case Kind::OddNumbers: {
            // The map keeps its first level where the script taps it.
            const std::size_t firstLevel = original.find("<level");
            const bool map = path.filename() == "map_data.xml" && firstLevel != std::string::npos;
            // For the map, replacement starts at the first "/>" after the first "<level", so the
            // numbers before it stay and the tap in the script still hits. Any other file is
            // changed from its first byte.
            bytes = oddNumbers(original, map ? original.find("/>", firstLevel) : 0);
            break;
        }
    }
    writeBytes(path, bytes);
    // The mode is taken away after the write, because a user other than root could not open a mode
    // 000 file to fill it.
    if (kind == Kind::Unreadable) chmod(path.c_str(), 0);
    return bytes;
}

struct Case {
    std::string file;  // an asset name, or "settings.txt" for the store
    Kind kind;
    std::string says;  // a part of the log line the case must give; empty: none expected
    // The board and its buttons are pictures of "game.plist": without it a level cannot start.
    bool levelReachable = true;
};

// The result of one case, merged from one launch for an asset or two for the store.
struct Outcome {
    int status = -1;
    bool signalled = false;
    bool saysIt = false;
    bool sanitizer = false;
    bool menu = false;
    bool level = false;
    bool lost = false;
    std::string output;
};

// The result of one launch. A status of -1 means the command could not be started, or that no
// launch was made.
struct Run {
    int status = -1;
    bool signalled = false;
    std::string output;
};

// The command goes through the shell with no quoting, so the paths in `args` must not contain
// spaces or shell characters. Standard error joins standard output in the pipe, so log lines
// written to either can be searched in `output`.
Run launch(const std::string& args) {
    Run r;
    const std::string command = std::string(BLOCKRISE_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) r.output.append(buffer, n);
    const int status = pclose(p);
    // A shell reports a child killed by a signal as 128 plus the signal number, so an exit code of
    // 128 or more counts as a signal too. A segmentation fault, signal 11, gives status 139
    // whether the shell or the launcher took it.
    r.signalled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) >= 128);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

const char* const kStore = "settings.txt";

// From the main menu: play, level 1 on the map, play on its ready board.
std::string menuToLevelScript(const fs::path& dir) {
    // Each tap is a press and a release one frame later. The menu is dumped at frame 20, before
    // the first tap at 30, and the level at 400, one frame before quitting; moving a tap means
    // keeping this order.
    return "at 20 dump " + (dir / "menu.json").string() +
           "\nat 30 down 320 350\nat 31 up 320 350\nat 90 down 120 100\nat 91 up 120 100\n"
           "at 240 down 320 376\nat 241 up 320 376\nat 400 dump " +
           (dir / "level.json").string() + "\nat 401 quit\n";
}

// Straight to the ready board of level 1 and play (a store with defaults shows the help on play).
std::string readyToLevelScript(const fs::path& dir) {
    // Dumps to the same level.json as the menu script, so in a store case this later dump replaces
    // the earlier one.
    return "at 130 down 320 376\nat 131 up 320 376\nat 300 dump " + (dir / "level.json").string() + "\nat 301 quit\n";
}

// Runs one case in a folder of its own, which lets several run at once. The order matters: link
// the assets, write a good store, read the original, and only then put the bad version in its
// place.
Outcome play(const Case& c, const fs::path& dir) {
    const fs::path assets = dir / "assets";
    const fs::path data = dir / "data";
    fs::create_directories(assets);
    // Only the top level is walked, so a subfolder of the assets is linked as a whole.
    for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
        fs::create_symlink(entry.path(), assets / entry.path().filename());
    }
    writeSavedStore(data);
    const bool store = c.file == kStore;
    const fs::path target = store ? data / kStore : assets / c.file;
    // For the store the original is the file just written above; for an asset it is the shipped
    // file.
    const std::string original = fileText(store ? target : fs::path(BLOCKRISE_ASSET_DIR) / c.file);
    const std::string bad = makeBad(c.kind, target, original);

    const std::string common = "--headless --seed 3 --assets " + assets.string() + " --data-dir " + data.string();
    writeBytes(dir / "menu.txt", menuToLevelScript(dir));
    Run first = launch(common + " --script " + (dir / "menu.txt").string());
    Run second;
    if (store) {
        writeBytes(dir / "ready.txt", readyToLevelScript(dir));
        // This launch starts on whatever store the first one left behind.
        second = launch(common + " --level 0 --script " + (dir / "ready.txt").string());
    }

    Outcome o;
    o.output = first.output + second.output;
    // Without a second launch its status stays -1, so the larger value is that of the first.
    o.status = std::max(first.status, second.status);
    o.signalled = first.signalled || second.signalled;
    // An empty `says` is found at position 0, so cases that expect no line pass this check.
    o.saysIt = o.output.find(c.says) != std::string::npos;
    // Address, leak and thread sanitizer reports carry "Sanitizer" in their text; the undefined
    // behaviour sanitizer prints "runtime error".
    o.sanitizer = o.output.find("Sanitizer") != std::string::npos ||
                  o.output.find("runtime error") != std::string::npos;
    o.menu = fileText(dir / "menu.json").find("\"class\": \"MainMenuScene\"") != std::string::npos;
    o.level = fileText(dir / "level.json").find("\"class\": \"TeskLayer\"") != std::string::npos;
    // A bad asset must not touch the settings, so every saved value is read back after the launch.
    if (!store) {
        o.lost = !savedStoreIsIntact(data);
    } else if (!bad.empty() && c.kind != Kind::Unreadable) {
        // A damaged store is kept aside byte for byte before defaults are used.
        o.lost = fileText(data / (std::string(kStore) + ".damaged-1")) != bad;
    } else if (c.kind == Kind::Directory || c.kind == Kind::LinkLoop || c.kind == Kind::Unreadable) {
        std::error_code ec;
        o.lost = !(fs::is_directory(target, ec) || fs::is_symlink(target, ec) || fileText(target) == original);
    }
    // Undoes mode 000, so the file can be opened in the folder that a failing test keeps.
    chmod(target.c_str(), 0600);
    return o;
}

// Builds 72 cases: 20 for the two XML files, 30 for the three plists, 14 for the two pictures and
// 8 for the store. A case's position also names its folder.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    const Kind xmlKinds[] = {Kind::Missing,    Kind::Empty,    Kind::CutShort, Kind::NotWellFormed, Kind::Directory,
                             Kind::Unreadable, Kind::LinkLoop, Kind::Junk,     Kind::Deep,          Kind::OddNumbers};
    auto xmlSays = [](const std::string& file, Kind k) -> std::string {
        switch (k) {
            case Kind::Missing: return "\"" + file + "\" (No such file or directory)";
            case Kind::Empty: return "\"" + file + "\" is empty";
            case Kind::Directory: return "\"" + file + "\" (it is a directory)";
            case Kind::LinkLoop: return "\"" + file + "\" (Too many levels of symbolic links)";
            case Kind::Junk: return "\"" + file + "\" is not well-formed XML: it is not UTF-8 text";
            case Kind::Deep: return "\"" + file + "\" is not well-formed XML: its elements nest deeper than 64";
            case Kind::Unreadable: return "";  // read anyway when the tests run as root
            case Kind::OddNumbers: return "is outside";
            // Covers the cut short and not well-formed kinds, where only the start of the message
            // is fixed.
            default: return "\"" + file + "\" is not well-formed XML";
        }
    };
    for (const char* file : {"tesk_data.xml", "map_data.xml"}) {
        for (Kind k : xmlKinds) cases.push_back({file, k, xmlSays(file, k)});
    }
    auto plistSays = [](const std::string& file, Kind k) -> std::string {
        switch (k) {
            case Kind::Missing: return "\"" + file + "\" (No such file or directory)";
            case Kind::Directory: return "\"" + file + "\" (it is a directory)";
            case Kind::LinkLoop: return "\"" + file + "\" (Too many levels of symbolic links)";
            case Kind::Junk: return "\"" + file + "\" is not a valid plist (it is not UTF-8 text";
            case Kind::Deep: return "\"" + file + "\" is not a valid plist (its elements nest deeper than 64)";
            case Kind::Unreadable: return "";
            // Odd numbers in a plist expect no log line, yet game.plist with them still counts as
            // a file without which the level cannot start.
            case Kind::OddNumbers: return "";
            default: return "\"" + file + "\" is not a valid plist";
        }
    };
    for (const std::string file : {"static_data.plist", "mainmenu.plist", "game.plist"}) {
        for (Kind k : xmlKinds) {
            // Root reads a file whatever its mode, so for root an unreadable game.plist still lets
            // the level start.
            const bool stillRead = k == Kind::Unreadable && geteuid() == 0;
            cases.push_back({file, k, plistSays(file, k), file != "game.plist" || stillRead});
        }
    }
    for (const char* file : {"mainmenu.png", "u_map_bg.png"}) {
        for (Kind k : {Kind::Missing, Kind::Empty, Kind::CutShort, Kind::Directory, Kind::Unreadable, Kind::LinkLoop,
                       Kind::Junk}) {
            cases.push_back({file, k, k == Kind::Unreadable ? "" : file});
        }
    }
    const Case store[] = {
        {kStore, Kind::Missing, ""},
        {kStore, Kind::Empty, "is damaged (it is empty or cut short); kept as"},
        {kStore, Kind::CutShort, "is damaged (it is empty or cut short); kept as"},
        {kStore, Kind::NotWellFormed, "is damaged"},
        {kStore, Kind::Directory, "(it is a directory); it is left as it is and not written over"},
        {kStore, Kind::Unreadable, ""},
        {kStore, Kind::LinkLoop, "(Too many levels of symbolic links); it is left as it is and not written over"},
        {kStore, Kind::Junk, "is damaged"},
    };
    cases.insert(cases.end(), std::begin(store), std::end(store));
    return cases;
}

TEST(BadFiles, EveryCaseEndsNormallyWithALogLineAndLosesNothing) {
    // The process id keeps two runs of the suite out of each other's folders.
    const fs::path root = fs::temp_directory_path() / "blockrise-tests" / ("bad-files-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::vector<Case> cases = allCases();
    std::vector<Outcome> outcomes(cases.size());
    // Four launches at a time.
    for (std::size_t first = 0; first < cases.size(); first += 4) {
        std::vector<std::future<Outcome>> running;
        for (std::size_t i = first; i < std::min(first + 4, cases.size()); ++i) {
            // `i` is copied because the loop changes it; the rest is captured by reference, which
            // holds because each batch is waited for before the next starts.
            running.push_back(
                std::async(std::launch::async, [&, i] { return play(cases[i], root / std::to_string(i)); }));
        }
        // Results are stored by case number while futures are numbered within the batch: in the
        // second batch, case 4 is running[0].
        for (std::size_t i = first; i < std::min(first + 4, cases.size()); ++i) outcomes[i] = running[i - first].get();
    }

    std::ostringstream table;
    table << "file                 case                     exit  log line  menu  level  lost\n";
    int crashes = 0, reports = 0, lost = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Outcome& o = outcomes[i];
        char row[160];
        std::snprintf(row, sizeof row, "%-20s %-24s %4d  %-8s  %-4s  %-5s  %s\n", c.file.c_str(), kindName(c.kind),
                      o.status,
                      c.says.empty() ? "-"
                      : o.saysIt     ? "yes"
                                     : "NO",
                      o.menu ? "yes" : "NO", o.level ? "yes" : "NO", o.lost ? "YES" : "no");
        table << row;
        crashes += o.signalled;
        reports += o.sanitizer;
        lost += o.lost;

        SCOPED_TRACE(c.file + " " + kindName(c.kind));
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 2000);
        EXPECT_FALSE(o.sanitizer) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.saysIt) << "expected \"" << c.says << "\" in:\n" << o.output.substr(0, 3000);
        // Store cases are excused from showing the main menu; their level is checked through the
        // second launch.
        EXPECT_TRUE(o.menu || c.file == kStore);
        // Compared both ways: a level that starts without a usable game.plist fails the test as
        // well.
        EXPECT_EQ(o.level, c.levelReachable);
        EXPECT_FALSE(o.lost);
    }
    table << "bad files: tried " << cases.size() << ", crashes " << crashes << ", sanitizer reports " << reports
          << ", values lost " << lost << "\n";
    writeBytes(root / "bad-files.txt", table.str());
    if (const char* out = std::getenv("BLOCKRISE_RELIABILITY_TABLE")) writeBytes(out, table.str());
    // On success the folder goes, and bad-files.txt with it, so the table then survives only at
    // the path from the environment variable. After a failure each case's files stay for
    // inspection.
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace

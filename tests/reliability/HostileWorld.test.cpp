// What the machine does to a running game: two copies on one data folder, a
// disk that fills up and frees again, pictures whose headers claim gigabytes,
// named pipes in place of every kind of file, and stop signals in the middle
// of purchases. Each test ends with one summary line ("tried N, crashes C,
// sanitizer reports S, values lost L") in $BLOCKRISE_RELIABILITY_TABLE when
// set; BLOCKRISE_TWO_COPIES_SECONDS sets how long the two copies run (3 s).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "support/FileText.h"
#include "support/LauncherChild.h"
#include "support/LeakCheck.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using Clock = std::chrono::steady_clock;

namespace {

fs::path workDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / ("hostile-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

void summary(const char* row, long tried, int crashes, int reports, int lost) {
    const char* out = std::getenv("BLOCKRISE_RELIABILITY_TABLE");
    if (!out) return;
    std::ofstream(out, std::ios::app) << row << ": tried " << tried << ", crashes " << crashes << ", sanitizer reports "
                                      << reports << ", values lost " << lost << "\n";
}

bool hasSanitizerReport(const std::string& text) {
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error") != std::string::npos;
}

// The window runs on SDL's offscreen driver, with the leak check that knows
// the system libraries' own leaks.
std::vector<std::string> windowEnv(bool window) {
    if (!window) return {};
    return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "DISPLAY=offscreen", windowLeakCheck()};
}

int twoCopiesSeconds() {
    const char* text = std::getenv("BLOCKRISE_TWO_COPIES_SECONDS");
    return text ? std::max(1, std::atoi(text)) : 3;
}

// The copy that holds the folder: sets gold 1, 2, 3, ... for `seconds`, then
// exits with nothing pending; its last value goes to `last`.
[[noreturn]] void holdAndBuy(const fs::path& dir, int seconds, const fs::path& last) {
    SettingsStore store;
    store.open(dir.string());
    int gold = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;)
        store.setInt("gold", ++gold);
    const bool ok = store.writes() && store.flush();
    write(last, std::to_string(gold));
    _exit(ok ? 0 : 1);
}

// A second copy that opened later: buys as fast as it can, never writes.
[[noreturn]] void buyWithoutTheFolder(const fs::path& dir, int seconds) {
    SettingsStore store;
    store.open(dir.string());
    for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
        store.setInt("gold", -store.getInt("gold", 0) - 1);
    }
    _exit(store.writes() ? 1 : 0);
}

// A copy starting up: reads the store and must find it whole.
[[noreturn]] void startAndRead(const fs::path& dir) {
    eng::Log::startCapture();
    SettingsStore store;
    store.open(dir.string());
    const int gold = store.getInt("gold", -1);
    const std::string logged = eng::Log::stopCapture();
    _exit(logged.find("damaged") == std::string::npos && gold >= 0 ? 0 : 1);
}

int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST(HostileWorld, TwoCopiesOnOneFolderNeverDamageTheStoreOrLoseTheHoldersValues) {
    const fs::path dir = workDir("two-copies");
    const fs::path data = dir / "data";
    const int seconds = twoCopiesSeconds();
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) holdAndBuy(data, seconds, dir / "last");
    while (!fs::exists(data / "settings.txt")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) buyWithoutTheFolder(data, seconds);

    long starts = 0;
    int damaged = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end; ++starts) {
        std::vector<pid_t> starters;
        for (int i = 0; i < 6; ++i) {
            const pid_t p = fork();
            if (p == 0) startAndRead(data);
            starters.push_back(p);
        }
        for (pid_t p : starters) damaged += exitStatus(p) != 0;
    }
    const int holderStatus = exitStatus(holder);
    const int secondStatus = exitStatus(second);
    EXPECT_EQ(holderStatus, 0);
    EXPECT_EQ(secondStatus, 0) << "the second copy wrote";
    EXPECT_EQ(damaged, 0) << "starts that found the store damaged";

    SettingsStore after;
    after.open(data.string());
    const int onDisk = after.getInt("gold", -1);
    after.close();
    const int last = std::atoi(fileText(dir / "last").c_str());
    EXPECT_EQ(onDisk, last) << "the holder's last value";
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
    const int crashes = (holderStatus >= 1000) + (secondStatus >= 1000);
    summary("two processes", starts * 6 + 2, crashes, 0, damaged + (onDisk != last));
    fs::remove_all(dir);
}

// A tmpfs of a few pages for the data folder (needs root, or a mount namespace of our own).
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& where) : where_(where) {
        fs::create_directories(where);
        mounted_ = geteuid() == 0 && ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills every free block with a file of its own.
    void fill() {
        std::ofstream filler(where_ / "filler", std::ios::binary);
        const std::string block(1024, 'f');
        for (int i = 0; i < 1024 && filler.write(block.data(), block.size()); ++i) filler.flush();
    }
    void free() { fs::remove(where_ / "filler"); }

private:
    fs::path where_;
    bool mounted_ = false;
};

// Makes this process root of new user and mount namespaces, where it may
// mount a tmpfs; only a single-threaded process (a fresh fork) can.
bool ownMountNamespace() {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void fullDiskKeepsTheValueUntilThereIsSpace();

// As root the small disk is mounted here; any other user runs the case in a
// child with namespaces of its own (its failures print above the parent's).
TEST(HostileWorld, AFullDiskKeepsTheValueUntilThereIsSpaceAndSaysWhatWasNotSaved) {
    if (geteuid() == 0) {
        fullDiskKeepsTheValueUntilThereIsSpace();
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (!ownMountNamespace()) {
            ADD_FAILURE() << "no user and mount namespace for the small disk";
            _exit(2);
        }
        fullDiskKeepsTheValueUntilThereIsSpace();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the full-disk case failed in its namespace";
}

void fullDiskKeepsTheValueUntilThereIsSpace() {
    const fs::path dir = workDir("full-disk");
    SmallDisk disk(dir / "disk");
    ASSERT_TRUE(disk.mounted()) << "a 16 kB tmpfs for the data folder";
    const fs::path data = dir / "disk" / "data";
    int lost = 0;
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(data.string()));
        store.setRetryIntervalForTesting(std::chrono::milliseconds(50));
        store.setInt("gold", 13);
        ASSERT_TRUE(store.flush());
        disk.fill();
        eng::Log::startCapture();
        store.setInt("gold", 14);  // the game plays on
        EXPECT_FALSE(store.flush());
        const std::string logged = eng::Log::stopCapture();
        EXPECT_NE(logged.find("No space left on device"), std::string::npos) << logged;
        EXPECT_EQ(store.getInt("gold", 0), 14);
        EXPECT_NE(fileText(data / "settings.txt").find("\ni gold 13\n"), std::string::npos);

        disk.free();
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (fileText(data / "settings.txt").find("\ni gold 14\n") == std::string::npos && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const bool saved = fileText(data / "settings.txt").find("\ni gold 14\n") != std::string::npos;
        EXPECT_TRUE(saved) << "the pending value reached the disk without another set";
        lost += !saved;
        store.close();
    }

    // The launcher on the full disk: it plays, and says at the end what it could not save.
    disk.fill();
    write(dir / "s.txt", "at 20 down 320 350\nat 21 up 320 350\nat 40 quit\n");
    const Ended e = wait(
        start({"--headless", "--data-dir", data.string(), "--script", (dir / "s.txt").string()}, dir / "out.txt"));
    disk.free();
    EXPECT_EQ(e.status, 0) << e.out;
    const bool said = e.out.find("blockrise: could not save first in") != std::string::npos;
    EXPECT_TRUE(said) << e.out;
    summary("disk full", 2, e.status >= 1000, hasSanitizerReport(e.out), lost + !said);
}

// A PNG's signature, its IHDR chunk claiming width x height and its end.
std::string headerOnlyPng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return png + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

// The shipped assets, linked, with `name` replaced by a file of our own.
fs::path assetsWith(const fs::path& dir, const std::string& name) {
    const fs::path assets = dir / "assets";
    fs::remove_all(assets);
    fs::create_directories(assets / "fonts");
    for (const auto& entry : fs::recursive_directory_iterator(BLOCKRISE_ASSET_DIR)) {
        const fs::path relative = fs::relative(entry.path(), BLOCKRISE_ASSET_DIR);
        if (entry.is_directory() || relative == name) continue;
        fs::create_directories((assets / relative).parent_path());
        fs::create_symlink(entry.path(), assets / relative);
    }
    return assets;
}

// The main menu drawn into a screenshot: every picture on it is decoded.
std::vector<std::string> menuShotArgs(const fs::path& dir, const fs::path& assets) {
    write(dir / "shot.txt", "at 10 shot " + (dir / "menu.png").string() + "\nat 11 quit\n");
    return {"--headless", "--quiet",
            "--assets",   assets.string(),
            "--data-dir", (dir / "data").string(),
            "--script",   (dir / "shot.txt").string()};
}

TEST(HostileWorld, PicturesWithHugeHeadersCostNoMoreThanANormalStart) {
    const fs::path dir = workDir("huge-headers");
    const Ended normal = wait(start(menuShotArgs(dir, assetsWith(dir, "")), dir / "out.txt"));
    ASSERT_EQ(normal.status, 0) << normal.out;
    const struct {
        const char* what;
        uint32_t width, height;
    } cases[] = {{"60000 x 20000", 60000, 20000},
                 {"100000 x 100000", 100000, 100000},
                 {"16384 x 16384", 16384, 16384},
                 {"2048 x 2048, nothing to decode", 2048, 2048}};
    int crashes = 0, reports = 0, over = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path assets = assetsWith(dir, "mainmenu.png");
        write(assets / "mainmenu.png", headerOnlyPng(c.width, c.height));
        const Ended e = wait(start(menuShotArgs(dir, assets), dir / "out.txt"));
        EXPECT_EQ(e.status, 0) << e.out;
        EXPECT_NE(e.out.find("screenshot written"), std::string::npos) << e.out;
        EXPECT_FALSE(hasSanitizerReport(e.out)) << e.out;
        // A few MB: the allocator's own rounding, never width x height x 4.
        EXPECT_LT(e.peakKb, normal.peakKb + 8 * 1024) << "peak kB, a normal start " << normal.peakKb;
        crashes += e.status != 0;
        reports += hasSanitizerReport(e.out);
        over += e.peakKb >= normal.peakKb + 8 * 1024;
    }
    summary("huge picture headers", std::size(cases), crashes, reports, over);
    fs::remove_all(dir);
}

TEST(HostileWorld, ANamedPipeInPlaceOfAnyFileNeverHoldsTheGameUp) {
    const fs::path dir = workDir("fifos");
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string data = (dir / "data").string();
    // Play, then the shop, then quit: a level, the menu's pictures and sounds, the font.
    write(dir / "s.txt", "at 20 down 320 350\nat 21 up 320 350\nat 40 down 320 480\nat 41 up 320 480\nat 60 quit\n");
    const std::string script = (dir / "s.txt").string();
    // Inputs are refused for what they are; an output pipe with no reader cannot be opened.
    const std::string input = "not a regular file", output = "No such device or address";
    struct Case {
        const char* what;
        std::string asset;  // an asset replaced by a pipe, or empty
        std::vector<std::string> args;
        std::string says;  // empty: the screens played never open it
        bool window = false;
    };
    const std::vector<Case> cases = {
        {"the level file", "tesk_data.xml", {}, input},
        {"an atlas", "mainmenu.plist", {}, input},
        {"a picture", "mainmenu.png", {}, input},
        {"a sound", "menu.mp3", {}, input, true},
        {"the font", "fonts/Arial.ttf", {}, "", true},
        {"the settings", "", {"--data-dir", (dir / "piped").string()}, input},
        {"the log", "", {"--log", pipe.string()}, output},
        {"the script", "", {"--script", pipe.string()}, input},
        {"a recording", "", {"--record", pipe.string()}, output, true},
        {"a screenshot", "", {}, output},
        {"a dump", "", {}, output},
    };
    fs::create_directories(dir / "piped");
    ASSERT_EQ(mkfifo((dir / "piped" / "settings.txt").c_str(), 0644), 0);
    int crashes = 0, reports = 0, hung = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path assets = assetsWith(dir, c.asset);
        if (!c.asset.empty()) {
            ASSERT_EQ(mkfifo((assets / c.asset).c_str(), 0644), 0);
        }
        std::string run = fileText(script);
        if (std::string(c.what) == "a screenshot") run = "at 5 shot " + pipe.string() + "\n" + run;
        if (std::string(c.what) == "a dump") run = "at 5 dump " + pipe.string() + "\n" + run;
        write(dir / "run.txt", run);
        std::vector<std::string> args = {"--frames", "60", "--assets", assets.string()};
        if (!c.window) args.push_back("--headless");
        bool ownData = false, ownScript = false;
        for (const std::string& a : c.args) ownData |= a == "--data-dir", ownScript |= a == "--script";
        if (!ownData) args.insert(args.end(), {"--data-dir", data});
        if (!ownScript) args.insert(args.end(), {"--script", (dir / "run.txt").string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Ended e = wait(start(args, dir / "out.txt", windowEnv(c.window)), 30);
        EXPECT_NE(e.status, -1) << "held up";
        EXPECT_LT(e.status, 1000) << e.out.substr(0, 2000);
        EXPECT_FALSE(hasSanitizerReport(e.out)) << e.out.substr(0, 4000);
        EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out.substr(0, 2000);
        hung += e.status == -1;
        crashes += e.status >= 1000;
        reports += hasSanitizerReport(e.out);
    }
    summary("named pipes", static_cast<long>(cases.size()), crashes, reports, hung);
    fs::remove_all(dir);
}

int countLines(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        n += (at == 0 || text[at - 1] == '\n') && at + line.size() < text.size() && text[at + line.size()] == '\n';
    }
    return n;
}

// The shop from the main menu, then a lightning chain bought every 6 frames.
std::string buyingScript() {
    std::string s = "at 20 down 320 250\nat 21 up 320 250\n";
    for (long frame = 40; frame < 40000; frame += 6) {
        s += "at " + std::to_string(frame) + " down 520 610\nat " + std::to_string(frame + 1) + " up 520 610\n";
    }
    return s;
}

TEST(HostileWorld, AStopSignalDuringPurchasesKeepsTheLastCreditedOne) {
    const fs::path dir = workDir("signals");
    write(dir / "buy.txt", buyingScript());
    srand48(23);
    int tried = 0, crashes = 0, reports = 0, lost = 0;
    for (bool window : {false, true}) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(window ? "window, " : "headless, ") + strsignal(sig));
            const fs::path run = dir / (std::to_string(window) + "-" + std::to_string(sig));
            fs::create_directories(run);
            std::vector<std::string> args = {"--store",    "approve",
                                             "--seed",     "5",
                                             "--frames",   "100000000",
                                             "--data-dir", (run / "data").string(),
                                             "--log",      (run / "log.txt").string(),
                                             "--script",   (dir / "buy.txt").string()};
            if (!window) args.push_back("--headless");
            const Child c = start(args, run / "out.txt", windowEnv(window));
            // A few purchases credited, then the signal at a moment of its own.
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (countLines(fileText(run / "log.txt"), "payOK") < 3 && Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(lrand48() % 200));
            kill(c.pid, sig);
            const Ended e = wait(c);
            ++tried;
            const int credited = countLines(fileText(run / "log.txt"), "payOK");
            SettingsStore store;
            store.open((run / "data").string());
            const int onDisk = store.getInt("prop_0", -1);
            store.close();
            EXPECT_GE(credited, 3);
            EXPECT_EQ(e.status, 128 + sig) << e.out.substr(0, 2000);
            EXPECT_EQ(onDisk, 10 + credited) << "every credited purchase is on disk";
            EXPECT_FALSE(hasSanitizerReport(e.out)) << e.out.substr(0, 4000);
            crashes += e.status != 128 + sig;
            reports += hasSanitizerReport(e.out);
            lost += onDisk != 10 + credited;
        }
    }
    summary("signals in purchases", tried, crashes, reports, lost);
    fs::remove_all(dir);
}

}  // namespace

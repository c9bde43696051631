// The real launcher against what the world outside does to it: signals,
// full disks, named pipes, a second copy on the same folder, no HOME, option
// values that are options, and scripts that are huge, odd or hostile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "support/FileText.h"
#include "support/LauncherChild.h"
#include "support/LeakCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / "hostile" /
                   (std::string(info->name()) + "." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

Ended run(const std::vector<std::string>& args, const fs::path& dir, const std::vector<std::string>& env = {},
          const fs::path& cwd = {}) {
    return wait(start(args, dir / "out.txt", env, cwd));
}

// Waits until `path` holds `text` (a write of the running game).
bool waitForText(const fs::path& path, const std::string& text, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (fileText(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Play: the first tap stores "first" as false; then the run goes on for hours.
const char* const kTapPlayThenWait = "at 20 down 320 350\nat 21 up 320 350\n";

// Each stop signal ends a headless run as quitting does: the log is flushed
// to its last line, what was set is on disk and the status says which
// signal (it used to die by the signal itself).
TEST(HostileRuns, RegressionEveryStopSignalEndsAHeadlessRunCleanly) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path dir = workDir() / std::to_string(sig);
        fs::create_directories(dir);
        write(dir / "s.txt", kTapPlayThenWait);
        const Child c = start({"--headless", "--frames", "100000000", "--data-dir", (dir / "data").string(), "--log",
                               (dir / "log.txt").string(), "--script", (dir / "s.txt").string()},
                              dir / "out.txt");
        ASSERT_TRUE(waitForText(dir / "data" / "settings.txt", "\nb first 0\n"));
        kill(c.pid, sig);
        const Ended e = wait(c);
        EXPECT_EQ(e.status, 128 + sig) << e.out;
        EXPECT_NE(fileText(dir / "log.txt").find("Launcher: settings in"), std::string::npos);
        EXPECT_EQ(fileText(dir / "log.txt").back(), '\n');
        EXPECT_NE(fileText(dir / "data" / "settings.txt").find("\nb first 0\n"), std::string::npos);
    }
}

// Outputs that cannot be written say so on stderr (a screenshot used to say
// "written" on a full disk, the log stayed silently empty) and named pipes
// never hold the game up (opening one used to wait for a reader for ever).
TEST(HostileRuns, RegressionOutputsThatCannotBeWrittenSaySoAndNeverWait) {
    const fs::path dir = workDir();
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    const std::string pipe = (dir / "pipe").string();
    const struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> options;
        std::string says;
    } cases[] = {
        {"a screenshot on a full disk", "at 5 shot /dev/full\n", {}, "cannot write screenshot /dev/full"},
        {"a screenshot into a pipe", "at 5 shot " + pipe + "\n", {}, "cannot write screenshot " + pipe},
        {"a dump on a full disk", "at 5 dump /dev/full\n", {}, "cannot write dump /dev/full (No space left on device)"},
        {"a dump into a pipe", "at 5 dump " + pipe + "\n", {}, "cannot write dump " + pipe},
        {"the log on a full disk", "", {"--log", "/dev/full"}, "the log file /dev/full is incomplete (No space left"},
        {"the log into a pipe", "", {"--log", pipe}, "cannot open log file " + pipe},
        {"a script from a pipe", "", {"--script", pipe}, "cannot read script " + pipe + " (it is not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(dir / "s.txt", c.script + "at 10 quit\n");
        std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string()};
        if (c.script.size()) args.insert(args.end(), {"--script", (dir / "s.txt").string()});
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Ended e = run(args, dir);
        EXPECT_NE(e.status, -1) << "it waited";
        EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out.substr(0, 2000);
        EXPECT_EQ(e.out.find("screenshot written"), std::string::npos) << e.out.substr(0, 2000);
    }
}

// The window's recording on a full disk is reported, not left empty in silence.
TEST(HostileRuns, RegressionARecordingThatCannotBeWrittenSaysSo) {
    const fs::path dir = workDir();
    const Ended e = run(
        {"--frames", "20", "--level", "0", "--data-dir", (dir / "data").string(), "--record", "/dev/full"}, dir,
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "DISPLAY=offscreen", windowLeakCheck()});
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_NE(e.out.find("the recording /dev/full is incomplete (No space left on device)"), std::string::npos)
        << e.out;
    EXPECT_EQ(e.out.find("session recorded"), std::string::npos) << e.out;
}

// A second copy on a folder that another process holds plays on, says so,
// and at the end names what it could not save.
TEST(HostileRuns, RegressionASecondCopyPlaysWithoutSavingAndSaysWhatWasNotSaved) {
    const fs::path dir = workDir();
    eng::SettingsStore holder;  // the first copy, in this process
    ASSERT_TRUE(holder.open((dir / "data").string()));
    holder.setInt("gold", 7);
    holder.flush();
    const std::string before = fileText(dir / "data" / "settings.txt");
    write(dir / "s.txt", std::string(kTapPlayThenWait) + "at 30 quit\n");
    const Ended e = run({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "s.txt").string()},
                        dir);
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_NE(e.out.find("another copy of the game is using"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("blockrise: could not save first in " + (dir / "data" / "settings.txt").string() +
                         " (another copy of the game is using the folder)"),
              std::string::npos)
        << e.out;
    EXPECT_EQ(fileText(dir / "data" / "settings.txt"), before);
}

// With no HOME, the settings live in the user's home from the password
// database, never in the working folder, and the log says where.
TEST(HostileRuns, RegressionWithoutHomeTheSettingsLiveInTheUsersHome) {
    const fs::path dir = workDir();
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const Ended e = run({"--headless", "--frames", "1"}, dir, {"-HOME", "-XDG_DATA_HOME"}, dir);
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_NE(
        e.out.find("Launcher: settings in \"" + std::string(user->pw_dir) + "/.local/share/blockrise/settings.txt\""),
        std::string::npos)
        << e.out;
    EXPECT_FALSE(fs::exists(dir / "blockrise"));
}

// Command lines and scripts a user gets wrong are refused with a message
// that shows them, and a huge script costs no more than a line's worth.
TEST(HostileRuns, RegressionBadOptionsAndScriptsAreRefusedPlainly) {
    const fs::path dir = workDir();
    write(dir / "long.txt", std::string(40u << 20, 'x'));
    const char control[] = "at 1 jump\x01\x1b[2J\0here\n";
    write(dir / "control.txt", std::string(control, sizeof control - 1));
    const std::string data = (dir / "data").string();
    const struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"an option where a path goes",
         {"--headless", "--data-dir", "--quiet"},
         "--data-dir needs a path, not \"--quiet\""},
        {"a level past the table",
         {"--headless", "--data-dir", data, "--level", "100000"},
         "level index 100000 is past the level table (0 to "},
        {"a 40 MB line",
         {"--headless", "--data-dir", data, "--script", (dir / "long.txt").string()},
         "long.txt:1: the line is longer than 4096 bytes"},
        {"control bytes in a line",
         {"--headless", "--data-dir", data, "--script", (dir / "control.txt").string()},
         "unknown command \"jump\\x01\\x1b[2J\\x00here\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended e = run(c.args, dir, {}, dir);
        EXPECT_EQ(e.status, 2) << e.out;
        EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out.substr(0, 2000);
        EXPECT_LT(e.peakKb, 200 * 1024) << "kB at peak";
    }
    EXPECT_FALSE(fs::exists(dir / "--quiet"));
}

// A script saved with a UTF-8 byte order mark plays like one without.
TEST(HostileRuns, RegressionAScriptWithAByteOrderMarkPlays) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "\xef\xbb\xbf" + std::string(kTapPlayThenWait) + "at 30 quit\n");
    const Ended e = run({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "s.txt").string()},
                        dir);
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_NE(fileText(dir / "data" / "settings.txt").find("\nb first 0\n"), std::string::npos) << e.out;
}

}  // namespace

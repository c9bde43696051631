// Runs the real launcher binary headless, as outside tools do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/FileText.h"
#include "support/LeakCheck.h"

namespace fs = std::filesystem;

namespace {

// Outcome of one launcher run. status stays -1 when the run could not be started or did not end
// with an exit code, so a check for 0 or 2 fails then. out holds stdout and stderr mixed, since
// launch joins the two.
struct LaunchResult {
    int status = -1;
    std::string out;
};

// Work folders of this process, removed when it ends.
struct WorkDirs {
    std::vector<fs::path> made;
    // Runs when the process exits normally, as the one instance is a static in workDir. The
    // error_code overload matters: an exception leaving a destructor would end the process.
    ~WorkDirs() {
        std::error_code ignored;
        for (const fs::path& d : made) fs::remove_all(d, ignored);
    }
};

// Gives the running test an empty folder of its own. The name is built from the test's name and
// the process id, without the suite, so two tests of the same name in different suites here would
// share one folder. It needs a running test, because it reads current_test_info().
fs::path workDir() {
    static WorkDirs dirs;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs in other builds (and other checkouts) apart.
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / "launcher" /
                   (std::string(info->name()) + "." + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left. It also means a second call
    // within one test wipes what the first call's folder held, so each test calls this once and
    // keeps the path.
    fs::remove_all(dir);
    fs::create_directories(dir);
    dirs.made.push_back(dir);
    return dir;
}

// `env` goes before the command, `cwd` is where it runs (relative dumps land there).
LaunchResult launch(const std::string& args, const std::string& env = "", const std::string& cwd = "") {
    LaunchResult r;
    // With env "A=1" and cwd "/tmp/x" the shell gets: cd '/tmp/x' && A=1 <binary> <args> 2>&1.
    // args goes in unquoted, so a caller must quote a path that holds spaces or newlines itself,
    // and cwd must not contain a single quote. popen reads stdout alone, hence the 2>&1 for error
    // messages.
    const std::string command = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + env + " " +
                                std::string(BLOCKRISE_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    // fread returns 0 at the end of the output, which stops the loop. Appending by count keeps any
    // zero bytes. Reading to the end before pclose matters as well: a child that fills the pipe
    // would otherwise block while we wait for it.
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    // pclose returns a wait status, not the exit code: on Linux exit code 2 arrives as 512 and
    // WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// launch that follows. An existing file is replaced.
void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(HeadlessRun, DumpWritesTheFirstScenesTreeAsJson) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "at 10 dump " + (dir / "tree.json").string() + "\n");
    // The script has no quit line; the limit of 120 frames ends the run, well after the dump at
    // frame 10.
    const LaunchResult r = launch("--headless --quiet --frames 120 --data-dir " + (dir / "data").string() +
                                  " --script " + (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string tree = fileText(dir / "tree.json");
    // Stops here on an empty dump, because front() on an empty string is undefined.
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree.front(), '{');
    EXPECT_NE(tree.find("\"class\": \"MainMenuScene\""), std::string::npos) << tree.substr(0, 400);
    // The quotes are part of each key, so "pos" cannot match inside a longer name. A key has to
    // occur somewhere in the dump, not on each node.
    for (const char* key : {"\"tag\"", "\"z\"", "\"pos\"", "\"anchor\"", "\"scale\"", "\"visible\"", "\"opacity\"",
                            "\"color\"", "\"size\"", "\"box\"", "\"actions\"", "\"children\""}) {
        EXPECT_NE(tree.find(key), std::string::npos) << key;
    }
}

// The main menu stays alive after a touch-down that never got its touch-up:
// down on play, down elsewhere, up, then a tap on play opens the first-run help.
TEST(HeadlessRun, ARepeatedTouchDownLeavesTheMainMenuWorking) {
    const fs::path dir = workDir();
    // Frame 5 presses play and gets no release of its own; frame 6 presses again elsewhere and
    // frame 7 releases there. Frames 10 and 11 are the complete tap, and the dump waits four more
    // frames for its effect.
    write(dir / "s.txt",
          "at 5 down 320 350\nat 6 down 20 900\nat 7 up 20 900\n"
          "at 10 down 320 350\nat 11 up 320 350\n"
          "at 15 dump " +
              (dir / "tree.json").string() + "\nat 16 quit\n");
    const LaunchResult r = launch("--headless --quiet --seed 7 --data-dir " + (dir / "data").string() + " --script " +
                                  (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The help opens on the first run, so this relies on the data folder being new: a stored
    // "first" of 0 would mean that play had been tapped before.
    EXPECT_NE(fileText(dir / "tree.json").find("\"class\": \"HelpLayer\""), std::string::npos);
}

// The first tap on play stores "first" as false; the run quits on the next
// frame, and the value is on disk when the process has gone.
TEST(HeadlessRun, ASettingChangedJustBeforeTheEndIsOnDiskAfterwards) {
    const fs::path dir = workDir();
    // The release and the quit share frame 31, which leaves no later frame in which the setting
    // could be saved.
    write(dir / "s.txt", "at 30 down 320 350\nat 31 up 320 350\nat 31 quit\n");
    const LaunchResult r = launch("--headless --quiet --frame-times --data-dir " + (dir / "data").string() +
                                  " --script " + (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    // Frames count from 0 and the one that quits is included, so quitting at frame 31 gives 32.
    // The line must appear although --quiet is given.
    EXPECT_NE(r.out.find("blockrise: frame times: 32 frames, worst "), std::string::npos) << r.out;
    const std::string store = fileText(dir / "data" / "settings.txt");
    // The newlines on both sides make this match a whole line, so a longer key or value cannot
    // pass for it. False is stored as 0.
    EXPECT_NE(store.find("\nb first 0\n"), std::string::npos) << store;
}

// The engine thread's lines reach the log file through the log's writer
// thread: a level's lines are all there, whole and in their order.
TEST(HeadlessRun, ALogFileHoldsTheLevelsLinesInOrder) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "at 130 down 320 376\nat 131 up 320 376\nat 900 quit\n");
    const LaunchResult r = launch("--headless --seed 3 --level 0 --log " + (dir / "log.txt").string() + " --data-dir " +
                                  (dir / "data").string() + " --script " + (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string text = fileText(dir / "log.txt");
    // Other lines may stand between two entries, but not inside one: the fourth entry joins four
    // lines in one string, so these must follow each other directly. The fixed seed lets them be
    // expected word for word.
    const std::vector<std::string> inOrder = {
        "ReadyLayer::clickPlay\n",
        "TeskLayer::initProperties\n",
        "TeskLayer::addTesks dx-0.000000,dy_-880.000000\n",
        "TeskLayer::addTesk-1\nTeskLayer::addTesk-2\nTeskLayer::addTesk-5\nTeskLayer::getRandomItemI-1\n",
        "TeskLayer::addTesk-7\n",
        "TeskLayer::addTesks dx-560.000000,dy_80.000000\n"};
    std::size_t at = 0;
    for (const std::string& line : inOrder) {
        // Searching from the end of the previous match is what checks the order. If the first
        // entry, 22 bytes long, is found at byte 100, the second is looked for from byte 122 on,
        // and an earlier copy of it does not count.
        const std::size_t found = text.find(line, at);
        // This has to stop the test: adding a length to npos wraps round to a small number, and
        // the next search would start near the top again.
        ASSERT_NE(found, std::string::npos) << "missing after byte " << at << ": " << line;
        at = found + line.size();
    }
    // The finds above have shown that the text is not empty, so back() is valid. A last line cut
    // off in the middle would lack its newline.
    EXPECT_EQ(text.back(), '\n');
}

// --quiet keeps the log off the terminal only: the --log file still gets
// every line; without --quiet the terminal gets them as well.
TEST(HeadlessRun, QuietKeepsTheLogOffTheTerminalButNotOutOfTheLogFile) {
    const fs::path dir = workDir();
    // Each run has a log file of its own, so the loud run cannot supply lines that the quiet one
    // failed to write.
    for (const bool quiet : {true, false}) {
        const fs::path logFile = dir / (quiet ? "quiet.txt" : "loud.txt");
        const LaunchResult r = launch(std::string("--headless --frames 60 --level 0") + (quiet ? " --quiet" : "") +
                                      " --log " + logFile.string() + " --data-dir " + (dir / "data").string());
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string text = fileText(logFile);
        // The comma after the number keeps "id-1" from matching the line of id-100, and the
        // leading newline ties both to the start of a line.
        for (const char* line : {"Launcher: settings in \"", "\nid-1,start-0,", "\nid-100,"}) {
            EXPECT_NE(text.find(line), std::string::npos) << (quiet ? "quiet: " : "") << line << " in " << text;
            // Compares two truth values, so one check serves both runs: the line must be absent
            // from the terminal when quiet is true and present when it is false.
            EXPECT_EQ(r.out.find(line) != std::string::npos, !quiet)
                << (quiet ? "quiet: " : "") << line << " in " << r.out;
        }
    }
}

// The shipped assets with a level table of the test's own.
fs::path assetsWithLevels(const fs::path& dir, const std::string& levels) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
        // The level table must not be linked: writing the test's table below would follow the link
        // and overwrite the shipped file. create_symlink throws if the name exists, so a folder
        // can be used for one call. The asset path must be absolute, as a relative link target
        // would be resolved from the new folder.
        if (entry.path().filename() != "tesk_data.xml")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    }
    write(assets / "tesk_data.xml", levels);
    return assets;
}

TEST(HeadlessRun, PlaysALevelToTheResultScreen) {
    const fs::path dir = workDir();
    const fs::path assets = assetsWithLevels(
        dir,
        "<levels><level id=\"1\" start=\"0\" time=\"30\" score=\"0\" speed=\"0.5\" tip=\"Survive 30 s!\"/></levels>\n");
    // Play on the ready board, a few touches on the rising board, then wait out the 30 s goal.
    write(dir / "s.txt",
          "at 130 down 320 376\nat 131 up 320 376\n"
          "at 700 down 300 170\nat 706 up 300 170\n"
          "at 760 dump " +
              (dir / "play.json").string() +
              "\n"
              "at 2300 dump " +
              (dir / "result.json").string() + "\n");
    // --level counts from 0, so this plays the level with id 1. The script has neither a quit nor
    // a frame limit, and launch returns once the process has ended, so the test also relies on the
    // run ending by itself.
    const LaunchResult r = launch("--headless --quiet --seed 7 --level 0 --assets " + assets.string() + " --data-dir " +
                                  (dir / "data").string() + " --script " + (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string play = fileText(dir / "play.json");
    EXPECT_NE(play.find("\"class\": \"TeskLayer\""), std::string::npos);
    EXPECT_NE(play.find("\"class\": \"Tesk\""), std::string::npos);
    EXPECT_NE(play.find("\"class\": \"PanelLayer\""), std::string::npos);
    // The pattern has no closing quote, so it fits whatever seconds the clock shows at frame 760.
    EXPECT_NE(play.find("\"text\": \"0:"), std::string::npos) << "the HUD clock";
    EXPECT_NE(play.find("\"image\": \"g_num.png\""), std::string::npos);
    const std::string result = fileText(dir / "result.json");
    EXPECT_NE(result.find("\"class\": \"CountingLayer\""), std::string::npos);
    EXPECT_EQ(result.find("\"class\": \"TeskLayer\""), std::string::npos) << "the board is released";
    EXPECT_NE(result.find("\"frame\": \"u_c_next.png\""), std::string::npos) << "a won level offers next";
}

TEST(HeadlessRun, TheGoalStaysInViewAndTheResultSaysHowItWent) {
    const fs::path dir = workDir();
    const fs::path assets = assetsWithLevels(
        dir, "<levels><level id=\"1\" start=\"0\" time=\"20\" score=\"0\" speed=\"0.5\" tip=\"Survive!\"/></levels>\n");
    write(dir / "s.txt",
          "at 130 down 320 376\nat 131 up 320 376\n"
          "at 200 dump " +
              (dir / "start.json").string() +
              "\n"
              "at 800 dump " +
              (dir / "play.json").string() +
              "\n"
              "at 1700 dump " +
              (dir / "result.json").string() + "\n");
    const LaunchResult r = launch("--headless --quiet --seed 7 --level 0 --assets " + assets.string() + " --data-dir " +
                                  (dir / "data").string() + " --script " + (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The game runs 60 frames a second. From the dump at frame 200 to the one at 800 are 600
    // frames, or 10 s, which takes the text from 0:20 to go to 0:10. The remaining 10 s end near
    // frame 1400, so the dump at 1700 finds the result on screen.
    EXPECT_NE(fileText(dir / "start.json").find("\"text\": \"Survive 0:20 — 0:20 to go\""), std::string::npos);
    EXPECT_NE(fileText(dir / "play.json").find("\"text\": \"Survive 0:20 — 0:10 to go\""), std::string::npos);
    EXPECT_NE(fileText(dir / "result.json").find("\"text\": \"Level 1 cleared — 0:20 / 0:20\""), std::string::npos);
}

TEST(HeadlessRun, BadScriptLineExitsWithStatusTwoAndTheLine) {
    const fs::path dir = workDir();
    // The first line is valid and would quit at frame 1, yet the bad second line must still refuse
    // the script. The message counts lines from 1, hence ":2:".
    write(dir / "s.txt", "at 1 quit\nat two down 1 2\n");
    const LaunchResult r = launch("--headless --quiet --script " + (dir / "s.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(":2: bad frame number"), std::string::npos) << r.out;
}

// A directory given as the script once ran silently with an empty script.
TEST(HeadlessRun, RegressionAScriptThatCannotBeReadExitsWithStatusTwoAndWhy) {
    const fs::path dir = workDir();
    fs::create_directory(dir / "folder");
    // The first reason is the launcher's own wording, the second is the system's text for a
    // missing file; absent.txt is deliberately not created.
    for (const auto& [path, why] : {std::pair{dir / "folder", "(it is a directory)"},
                                    std::pair{dir / "absent.txt", "(No such file or directory)"}}) {
        SCOPED_TRACE(path);
        const LaunchResult r = launch("--headless --quiet --script " + path.string());
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("blockrise: cannot read script " + path.string() + " " + why), std::string::npos) << r.out;
    }
}

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameRun) {
    const fs::path dir = workDir();
    std::string script;
    // Six taps, at frames 30, 90, 150, 210, 270 and 330, each held for 5 frames. The dump at 400
    // comes after the last release.
    for (int f = 30; f <= 330; f += 60) {
        script += "at " + std::to_string(f) + " down 200 300\nat " + std::to_string(f + 5) + " up 200 300\n";
    }
    script += "at 400 dump " + (dir / "DUMP").string() + "\n";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        std::string text = script;
        // Puts the run's own dump name in place of the marker, so ".../DUMP" becomes
        // ".../run0.json" and then ".../run1.json". The first match is replaced, so the folder's
        // path must not contain DUMP; the lower-case command "dump" does not match.
        text.replace(text.find("DUMP"), 4, "run" + std::to_string(i) + ".json");
        write(dir / "s.txt", text);
        // Each run gets a data folder of its own, as settings saved by the first could otherwise
        // change the second.
        const LaunchResult r = launch("--headless --quiet --seed 5 --level 0 --data-dir " +
                                      (dir / ("data" + std::to_string(i))).string() + " --script " +
                                      (dir / "s.txt").string());
        ASSERT_EQ(r.status, 0) << r.out;
        dumps[i] = fileText(dir / ("run" + std::to_string(i) + ".json"));
    }
    // Two empty texts would be equal too, so the comparison below needs this check first.
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

// The window on SDL's offscreen driver: no display needed, real 60 Hz steps.
// Under the sanitizers the leak check skips only the system libraries a
// window loads (scripts/lsan-suppressions.txt).
LaunchResult launchWindow(const std::string& args) {
    // The variables stand before the command as shell assignments, which makes the space at the
    // end of the literal necessary: windowLeakCheck()'s text is joined straight on to it.
    return launch(
        "--quiet " + args + " --window 300x450",
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DISPLAY=:blockrise-test ") + windowLeakCheck());
}

// A window with no sound device: one clear line on the terminal, and the
// sound library's own complaints only in the log file, as trace lines.
TEST(WindowSound, NoSoundDeviceIsOneLineAndTheLibrarysMessagesGoToTheLog) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "at 30 quit\n");
    // launchWindow does not fit here: it passes --quiet, which would hide the terminal line under
    // test, and it picks the dummy sound driver, which needs no device.
    const LaunchResult r = launch(
        "--window 300x450 --data-dir " + (dir / "data").string() + " --log " + (dir / "log.txt").string() +
            " --script " + (dir / "s.txt").string(),
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=blockrise-no-such-device "
                    "DISPLAY=:blockrise-test ") +
            windowLeakCheck());
    ASSERT_EQ(r.status, 0) << r.out;
    // "ALSA lib" is how the sound library begins the messages it prints to stderr by default, and
    // stderr is part of r.out.
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    const std::string silent = "MixerAudio: no audio device (ALSA: ";
    ASSERT_NE(r.out.find(silent), std::string::npos) << r.out;
    // Searches again from one byte past the first match; finding nothing there proves that the
    // line was printed exactly once.
    EXPECT_EQ(r.out.find(silent, r.out.find(silent) + 1), std::string::npos) << r.out;
    const std::string log = fileText(dir / "log.txt");
    EXPECT_NE(log.find("MixerAudio: ALSA "), std::string::npos) << log;
    EXPECT_LT(log.find("MixerAudio: ALSA "), log.find(silent)) << log;
}

TEST(RecordedSession, AWindowSessionReplaysHeadlessToTheSameDump) {
    const fs::path dir = workDir();
    // Touches at fractions of a unit, both lifecycle events and the back key (pause, resume).
    write(dir / "window.txt",
          "at 130 down 320 376\nat 131 up 320 376\n"
          "at 200 down 300.5 170.25\nat 203 move 301.75 171\nat 206 up 301.75 171\n"
          "at 230 background\nat 240 foreground\n"
          "at 260 key back\nat 280 key back\n"
          "at 320 down 200 300\nat 324 up 200 300\n"
          "at 360 dump " +
              (dir / "window.json").string() + "\nat 361 quit\n");
    // No --seed is given, so the launcher picks one. The replay can match only if the recording
    // carries that seed.
    const LaunchResult w = launchWindow("--level 0 --data-dir " + (dir / "wdata").string() + " --script " +
                                        (dir / "window.txt").string() + " --record " + (dir / "session.txt").string());
    ASSERT_EQ(w.status, 0) << w.out;
    std::string session = fileText(dir / "session.txt");
    ASSERT_NE(session.find("\nseed "), std::string::npos) << "the seed the launcher chose comes first: " << session;
    EXPECT_LT(session.find("seed "), session.find("at "));
    EXPECT_NE(session.find("level 0\n"), std::string::npos);
    // The fractions .5, .25 and .75 are exact in binary, so the recording can give them back digit
    // for digit.
    for (const char* line : {"at 200 down 300.5 170.25\n", "at 203 move 301.75 171\n", "at 230 background\n",
                             "at 240 foreground\n", "at 260 key back\n", "at 361 quit\n"}) {
        EXPECT_NE(session.find(line), std::string::npos) << line << " in " << session;
    }
    EXPECT_EQ(session.find("dump"), std::string::npos) << "output is not input";

    // The recording leaves dumps out, so the replay adds its own. This line stands after "at 361
    // quit" in the file but belongs to frame 360: lines act by frame number, not by their place.
    // Seed and level come from the recording, which is why the launch below passes neither.
    write(dir / "replay.txt", session + "at 360 dump " + (dir / "replay.json").string() + "\n");
    const LaunchResult r = launch("--headless --quiet --data-dir " + (dir / "rdata").string() + " --script " +
                                  (dir / "replay.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string original = fileText(dir / "window.json");
    // Without this, two dumps of some other screen, or two empty texts, could agree and prove
    // nothing about play.
    ASSERT_NE(original.find("\"class\": \"TeskLayer\""), std::string::npos) << "the level is in play";
    EXPECT_EQ(original, fileText(dir / "replay.json"));
}

// A recording at a path with a newline in it still replays, and an error
// about such a script names it without writing the raw newline.
TEST(RecordedSession, APathWithANewlineIsWrittenSoTheRecordingReplays) {
    const fs::path dir = workDir();
    write(dir / "window.txt", "at 30 down 320 376\nat 31 up 320 376\nat 60 quit\n");
    const fs::path recording = dir / "new\nline.txt";
    // The single quotes keep the newline inside one shell word; unquoted, it would end the command
    // there.
    const LaunchResult w = launchWindow("--level 0 --data-dir " + (dir / "wdata").string() + " --script " +
                                        (dir / "window.txt").string() + " --record '" + recording.string() + "'");
    ASSERT_EQ(w.status, 0) << w.out;
    const LaunchResult r = launch("--headless --quiet --data-dir " + (dir / "rdata").string() + " --script '" +
                                  recording.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out << fileText(recording);

    write(dir / "bad\nscript.txt", "at 0 jump\n");
    const LaunchResult bad = launch("--headless --quiet --script '" + (dir / "bad\nscript.txt").string() + "'");
    EXPECT_EQ(bad.status, 2);
    // The newline is byte 0x0a and must appear as the four characters \x0a. Comparing the whole
    // output also proves that nothing else is printed.
    EXPECT_EQ(bad.out, "blockrise: " + dir.string() + "/bad\\x0ascript.txt:1: unknown command \"jump\"\n") << bad.out;
}

// A window that stalls (stopped by a signal, as a busy machine or a debugger
// would) catches up afterwards; a script's input still lands on its own frame.
TEST(RecordedSession, AStalledWindowStillActsOnEveryScriptedFrame) {
    const fs::path dir = workDir();
    std::string script;
    std::vector<std::string> keys;
    // Gives 121 key presses, on the even frames from 60 to 300. They lie so close that skipping
    // any two frames in a row in that stretch would lose one.
    for (int f = 60; f <= 300; f += 2) keys.push_back("at " + std::to_string(f) + " key back\n");
    for (const std::string& k : keys) script += k;
    write(dir / "window.txt", script + "at 330 quit\n");
    const std::string run =
        "DISPLAY=:blockrise-test SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 " +
        std::string(BLOCKRISE_BINARY) + " --quiet --window 300x450 --level 0 --data-dir " + (dir / "data").string() +
        " --script " + (dir / "window.txt").string() + " --record " + (dir / "session.txt").string();
    // After a second the game is at about frame 60, where the keys begin. Each stop of 0.3 s is
    // worth about 18 frames, or nine keys, to catch up on. The final wait passes on the game's
    // exit status, so the shell ends with 0 only if the game did.
    const std::string stalls = "(" + run +
                               ") >/dev/null 2>&1 & pid=$!; sleep 1; "
                               "for k in 1 2 3; do kill -STOP $pid; sleep 0.3; kill -CONT $pid; sleep 0.3; done; "
                               "wait $pid";
    ASSERT_EQ(std::system(stalls.c_str()), 0);
    const std::string session = fileText(dir / "session.txt");
    // Does not stop at the first miss, so a failure lists each lost frame.
    for (const std::string& k : keys) EXPECT_NE(session.find(k), std::string::npos) << k << " in " << session;
}

TEST(StoreScripts, ApprovedPurchasesOfPackAndPropSurviveARestart) {
    const fs::path dir = workDir();
    const std::string scripts = std::string(BLOCKRISE_SOURCE_DIR) + "/scripts/";
    const std::string data = " --data-dir " + (dir / "data").string();
    // The run works inside the test's folder because the script names its dump without a path. The
    // data folder is therefore given as a full path.
    const LaunchResult buy = launch(
        "--headless --quiet --store approve" + data + " --script " + scripts + "store-approve.txt", "", dir.string());
    ASSERT_EQ(buy.status, 0) << buy.out;
    const std::string shop = fileText(dir / "shop-after-buy.json");
    // Ten of each at first; the lucky pack adds a lightning chain and an hourglass, the shop one more chain.
    EXPECT_NE(shop.find("\"text\": \"12\""), std::string::npos) << shop.substr(0, 300);
    const std::string settings = fileText(dir / "data" / "settings.txt");
    // prop_0 is the lightning chain: 10 at first, 1 from the pack and 1 from the shop make 12.
    // prop_1 is the hourglass, 10 and 1 from the pack. Stored lines begin with b for a truth value
    // and i for a whole number.
    for (const char* line : {"b gift_luckly 1\n", "i prop_0 12\n", "i prop_1 11\n"}) {
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in " << settings;
    }

    // A new process on the same data folder, this time without --store: the counts it shows can
    // come only from what the first run saved.
    const LaunchResult check = launch("--headless --quiet" + data + " --script " + scripts + "store-check.txt", "",
                                      dir.string());
    ASSERT_EQ(check.status, 0) << check.out;
    const std::string again = fileText(dir / "shop-after-restart.json");
    const auto at12 = again.find("\"text\": \"12\"");
    ASSERT_NE(at12, std::string::npos);
    // Searching on from the 12 checks the order as well: the chain's count comes before the
    // hourglass's.
    EXPECT_NE(again.find("\"text\": \"11\"", at12), std::string::npos);
    const std::string map = fileText(dir / "map-after-restart.json");
    EXPECT_NE(map.find("\"class\": \"MapLayer\""), std::string::npos);
    EXPECT_EQ(map.find("gift_luckly.png"), std::string::npos) << "a bought pack is offered no more";
    // The other offer is still there, so the lucky pack is missing because it was bought and not
    // because the map shows no offers at all.
    EXPECT_NE(map.find("gift_favorable.png"), std::string::npos);
}

}  // namespace

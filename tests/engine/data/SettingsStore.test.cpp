/*
 * Checks that settings kept in memory and written to a text file in the background survive failed
 * writes, damage, a second user of the folder and a killed process. Each test works in its own
 * temporary folder. It sets values, uses flush, close or reopen to bring memory and disk together,
 * then compares the file's bytes, the values read back and the captured log. Hooks for tests limit
 * the bytes written, hold writes back or shorten the retry delay, so that failures and timing can
 * be brought about on purpose. A set changes memory at once but reaches the disk later, so the
 * file is compared only after a step that waits for it.
 */
#include "engine/data/SettingsStore.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/system/Log.h"
#include "support/FileText.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Replaces the whole file with exactly these bytes; binary mode keeps them unchanged. The stream
// closes on return, so the file is complete for the next step.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives each test an open store on a new empty folder. Tests that need the file in a certain state
// close or reopen this store around their changes, because only open reads the disk.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp puts the chosen name in place of the X characters.
        char name[] = "/tmp/blockrise-settings-XXXXXX";
        dir = mkdtemp(name);
        ASSERT_TRUE(store.open(dir));
    }
    void TearDown() override {
        // Closed before the folder is removed, as close still writes pending changes into it.
        store.close();
        fs::remove_all(dir);
    }

    std::string path() const { return dir + "/settings.txt"; }
    // A store file holding gold 120 and first false, as written by the store itself.
    std::string goodStore() {
        store.setInt("gold", 120);
        store.setBool("first", false);
        // Waits for the write, so the text returned is the finished file and later tests can
        // compare against it.
        store.flush();
        return fileText(path());
    }
    // Closing writes what is pending and opening reads the file again, so values seen afterwards
    // come from the disk and not from memory.
    void reopen() {
        store.close();
        ASSERT_TRUE(store.open(dir));
    }

    // Every temporary file of the store in the folder.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // Matches on the start of the name, so it finds the plain temporary name and the ones
            // followed by a process number.
            if (name.find("settings.txt.tmp") == 0) names.push_back(name);
        }
        return names;
    }

    std::string dir;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopenAndMissingKeysGiveDefaults) {
    store.setBool("first", false);
    store.setBool("gift_luckly", true);
    store.setInt("gold", 120);
    store.setInt("low", INT_MIN);
    store.setInt("high", INT_MAX);
    store.setInt("cur_lv", 3);
    store.setInt("cur_lv", 4);  // the last write wins
    // No flush before this: closing alone must bring the pending values to the disk.
    reopen();
    EXPECT_FALSE(store.getBool("first", true));
    EXPECT_TRUE(store.getBool("gift_luckly", false));
    EXPECT_EQ(store.getInt("gold", 0), 120);
    EXPECT_EQ(store.getInt("low", 0), INT_MIN);
    EXPECT_EQ(store.getInt("high", 0), INT_MAX);
    EXPECT_EQ(store.getInt("cur_lv", 0), 4);
    EXPECT_EQ(store.getInt("prop_0", 10), 10);
    EXPECT_TRUE(store.getBool("never_written", true));
}

TEST_F(SettingsStoreTest, WritesAHeaderAnEndLineAndNoTemporaryFile) {
    std::string text = goodStore();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the header comes first.
    EXPECT_EQ(text.rfind("blockrise-settings 1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\ni gold 120\n"), std::string::npos) << text;
    // The end line carries the number of entries, here gold and first, followed by the checksum.
    EXPECT_NE(text.find("\nend 2 "), std::string::npos) << text;
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(SettingsStoreTest, CreatesMissingDirectories) {
    SettingsStore nested;
    ASSERT_TRUE(nested.open(dir + "/a/b/c"));
    nested.setInt("gold", 5);
    nested.flush();
    EXPECT_TRUE(fs::exists(dir + "/a/b/c/settings.txt"));
    EXPECT_EQ(nested.filePath(), dir + "/a/b/c/settings.txt");
}

TEST_F(SettingsStoreTest, WriteCutShortKeepsTheOldFileAndTheValueInMemory) {
    const std::string before = goodStore();
    // From nothing written at all to a single byte missing at the end. The value 999 has as many
    // digits as 120, so the new file is as long as the old one and the last limit cuts exactly its
    // final byte.
    for (long limit : {0L, 1L, 20L, static_cast<long>(before.size()) - 1}) {
        SCOPED_TRACE(limit);
        store.setWriteLimitForTesting(limit);
        Log::startCapture();
        store.setInt("gold", 999);
        store.flush();
        std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find("SettingsStore: cannot write"), std::string::npos) << logged;
        EXPECT_EQ(store.getInt("gold", 0), 999);
        EXPECT_EQ(fileText(path()), before);
        EXPECT_TRUE(temporaryFiles().empty());
        // The limit still holds while the store closes, so 999 never reaches the disk and the old
        // 120 is read back.
        reopen();
        EXPECT_EQ(store.getInt("gold", 0), 120);
        EXPECT_FALSE(store.getBool("first", true));
    }
}

TEST_F(SettingsStoreTest, UnfinishedTemporaryFileIsIgnoredAndRemovedOnOpen) {
    const std::string before = goodStore();
    // Half a store under the temporary name, as a writer stopped midway would leave it. The real
    // file is whole, so it alone must be read.
    writeFile(path() + ".tmp", before.substr(0, before.size() / 2));
    reopen();
    EXPECT_EQ(store.getInt("gold", 0), 120);
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    EXPECT_EQ(fileText(path()), before);
}

TEST_F(SettingsStoreTest, DamagedFilesGiveDefaultsAreKeptAsideAndAreReplacedByTheNextSet) {
    const std::string good = goodStore();
    std::string altered = good;
    // The length stays the same and the line is still well formed, so nothing but the checksum can
    // give the change away.
    altered.replace(altered.find("120"), 3, "121");  // checksum no longer fits
    // The length is passed because the bytes contain zeros; without it the string would end at the
    // first one and be empty.
    const std::string binary("\x00\xff\x13\x37\n\x00\x01", 7);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "hello world\nthis is not a store\n"},
        {"binary", binary},
        {"value changed", altered},
        {"wrong header", "blockrise-settings 9\nend 0 811c9dc5\n"},
        {"end line only", "end 0 00000000\n"},
        {"half", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written while the store is open but has nothing pending, so the close inside reopen does
        // not write over these bytes.
        writeFile(path(), c.bytes);
        Log::startCapture();
        reopen();
        std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find("is damaged"), std::string::npos) << logged;
        EXPECT_EQ(store.getInt("gold", 7), 7);
        EXPECT_TRUE(store.getBool("first", true));
        EXPECT_FALSE(fs::exists(path()));
        // The damaged bytes are moved to a numbered name unchanged, which leaves the settings path
        // free for the next write.
        EXPECT_EQ(fileText(path() + ".damaged-1"), c.bytes);

        store.setInt("cur_lv", 2);
        reopen();
        EXPECT_EQ(store.getInt("cur_lv", 0), 2);
        EXPECT_EQ(fileText(path() + ".damaged-1"), c.bytes);
        // Removed so that the next case gets number 1 again; a copy left here would push it to 2.
        fs::remove(path() + ".damaged-1");
    }
}

TEST_F(SettingsStoreTest, EveryTruncationOfAGoodStoreIsDetected) {
    const std::string good = goodStore();
    // Tries every shorter length, from an empty file to one that lacks only the final line break.
    // The full length is left out, as that is a good store.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        writeFile(path(), good.substr(0, n));
        reopen();
        EXPECT_EQ(store.getInt("gold", 7), 7);
        EXPECT_TRUE(fs::exists(path() + ".damaged-1"));
        fs::remove(path() + ".damaged-1");
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    writeFile(path(), "first damage");
    reopen();
    writeFile(path(), "second damage");
    reopen();
    // The number goes up while earlier copies exist, so each damaged file keeps its own bytes.
    EXPECT_EQ(fileText(path() + ".damaged-1"), "first damage");
    EXPECT_EQ(fileText(path() + ".damaged-2"), "second damage");
}

// A store that could not be read was once renamed as damaged and replaced
// by defaults at the next change, losing everything saved.
TEST_F(SettingsStoreTest, RegressionAStoreThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    const std::string good = goodStore();
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a directory", [](const std::string& p) { fs::create_directory(p); }},
        {"a symlink loop", [](const std::string& p) { fs::create_symlink(p, p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir + "/keep", good);
        fs::remove(path());
        // Something is there under the settings name but reading it fails. That differs from no
        // file, which means defaults, and from damaged content, which is moved aside.
        c.make(path());
        Log::startCapture();
        reopen();
        store.setInt("gold", 5);
        store.setBool("first", true);
        const std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find("ERROR SettingsStore: cannot read \"" + path() + "\""), std::string::npos) << logged;
        EXPECT_NE(logged.find("it is left as it is and not written over"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("damaged"), std::string::npos) << logged;
        // The first line break is also the last character, so there is exactly one line although
        // two values were set after the failed read.
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << "one line, not one per change";
        EXPECT_EQ(store.getInt("gold", 0), 5) << "the game plays on with values in memory";
        EXPECT_FALSE(fs::exists(path() + ".damaged-1"));
        EXPECT_FALSE(fs::exists(path() + ".tmp"));
        // The link test comes first because it does not follow the link. Asking whether a looping
        // link is a directory would throw, and the short circuit avoids that.
        EXPECT_TRUE(fs::is_symlink(path()) || fs::is_directory(path()));
        fs::remove(path());
    }
}

TEST_F(SettingsStoreTest, KeysThatAreNotPlainIdentifiersAreRefused) {
    store.setInt("gold", 1);
    store.flush();
    const std::string before = fileText(path());
    // An entry is one line with spaces between its parts, as in "i gold 120". A space, tab or line
    // break in a key would split it, and the last key could even pass for an end line.
    for (const char* key : {"", "has space", "new\nline", "tab\tkey", "end\n0"}) {
        SCOPED_TRACE(key);
        Log::startCapture();
        store.setInt(key, 5);
        store.flush();
        std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find("refused key"), std::string::npos);
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << "one log line";
        // The refused value is not kept in memory either, so the default comes back.
        EXPECT_EQ(store.getInt(key, 0), 0);
        EXPECT_EQ(fileText(path()), before);
    }
    EXPECT_TRUE(SettingsStore::isValidKey("prop_3"));
    EXPECT_TRUE(SettingsStore::isValidKey("a.b-c"));
}

// One line says so when the store opens; the sets that follow add nothing
// (they used to claim "the previous store is kept" each time, with none there).
TEST_F(SettingsStoreTest, RegressionAnUnusableDirectoryKeepsValuesInMemoryWithOneLogLine) {
    writeFile(dir + "/plainfile", "x");
    SettingsStore broken;
    Log::startCapture();
    // The path names a regular file, so it cannot serve as the store's folder. Opening reports
    // failure, yet the store goes on holding values in memory.
    EXPECT_FALSE(broken.open(dir + "/plainfile"));
    for (int gold = 1; gold <= 3; ++gold) broken.setInt("gold", gold);
    broken.flush();
    std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("cannot use directory"), std::string::npos) << logged;
    EXPECT_EQ(logged.find('\n'), logged.size() - 1) << logged;
    EXPECT_EQ(broken.getInt("gold", 0), 3);
    // Each key is named once, however many times it was set.
    EXPECT_EQ(broken.unsavedKeys(), "gold");
    EXPECT_EQ(fileText(dir + "/plainfile"), "x");
}

// Two copies of the game on one folder: the one that opened it first writes,
// the other reads it, says so once and never writes (it used to share the
// temporary file and overwrite the first one's values).
TEST_F(SettingsStoreTest, RegressionASecondStoreOnTheFolderReadsButNeverWrites) {
    const std::string before = goodStore();
    SettingsStore second;
    Log::startCapture();
    // Opening succeeds even though the folder is taken; writes() is what tells a reading copy from
    // the writing one.
    ASSERT_TRUE(second.open(dir));
    for (int gold = 1; gold <= 3; ++gold) second.setInt("gold", gold);
    second.flush();
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("another copy of the game is using \"" + dir + "\""), std::string::npos) << logged;
    EXPECT_EQ(logged.find('\n'), logged.size() - 1) << "said once: " << logged;
    EXPECT_FALSE(second.writes());
    EXPECT_EQ(second.getInt("gold", 0), 3) << "it plays on with values in memory";
    EXPECT_FALSE(second.getBool("first", true)) << "it read the saved store";
    EXPECT_EQ(second.unsavedKeys(), "gold");
    EXPECT_EQ(fileText(path()), before);

    // The first store keeps its right to write after the second has opened and set values of its
    // own.
    store.setInt("gold", 121);
    store.flush();
    EXPECT_NE(fileText(path()).find("\ni gold 121\n"), std::string::npos);

    // The lock goes with its holder's process, not with the folder: one that
    // ends lets a new copy write.
    store.close();
    second.close();
    ASSERT_TRUE(store.open(dir));
    EXPECT_TRUE(store.writes());
}

// Only the leftovers of writers that have ended are removed: a live
// process's unfinished write is its own.
TEST_F(SettingsStoreTest, RegressionOnlyLeftoversOfEndedWritersAreRemovedOnOpen) {
    goodStore();
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // Leaves at once without running the test program's exit handlers in the child.
    if (ended == 0) _exit(0);
    // Collecting the child matters: until then its process number still exists, and the writer
    // would not count as ended.
    waitpid(ended, nullptr, 0);
    // The number after the name is the writer's process. This process's own number counts as a
    // leftover because its store is closed and has no write under way. Names whose ending is not a
    // plain number are not the store's and must stay.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"settings.txt.tmp", true},
        {"settings.txt.tmp." + std::to_string(ended), true},
        {"settings.txt.tmp." + std::to_string(getpid()), true},
        {"settings.txt.tmp.1", false},  // init lives as long as the machine
        {"settings.txt.tmpx", false},
        {"settings.txt.tmp.12ab", false},
    };
    // Closed before the files are placed, since the clean-up happens on open.
    store.close();
    for (const auto& c : cases) writeFile(dir + "/" + c.name, "half");
    ASSERT_TRUE(store.open(dir));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    EXPECT_EQ(store.getInt("gold", 0), 120);
}

// A write that fails (a full disk) is tried again without another set: on a
// timer, and at each flush; what is still unsaved can be named.
TEST_F(SettingsStoreTest, RegressionAFailedWriteIsRetriedUntilItReachesTheDisk) {
    goodStore();
    // Short enough for the timer's retry to be seen within the waiting loop below.
    store.setRetryIntervalForTesting(std::chrono::milliseconds(20));
    store.setWriteLimitForTesting(0);
    store.setInt("gold", 14);
    // Flush returns false when the write failed. The value stays in memory as unsaved, and the old
    // file stays in place.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.unsavedKeys(), "gold");
    EXPECT_NE(store.whyUnsaved().find("No space left on device"), std::string::npos) << store.whyUnsaved();
    EXPECT_NE(fileText(path()).find("\ni gold 120\n"), std::string::npos);

    store.setWriteLimitForTesting(-1);  // space again
    std::string text;
    // Waits at most 200 times 10 ms, about two seconds, and stops as soon as the new value is in
    // the file. No set or flush happens here, so only the timer can have written it.
    for (int wait = 0; wait < 200 && text.find("\ni gold 14\n") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = fileText(path());
    }
    EXPECT_NE(text.find("\ni gold 14\n"), std::string::npos) << "retried on the timer";
    store.flush();  // the writer has counted the write it finished
    EXPECT_EQ(store.unsavedKeys(), "");

    // An hour puts the timer out of play, so the write that follows can only come from the second
    // flush.
    store.setRetryIntervalForTesting(std::chrono::hours(1));
    store.setWriteLimitForTesting(0);
    store.setInt("gold", 15);
    EXPECT_FALSE(store.flush());
    store.setWriteLimitForTesting(-1);
    EXPECT_TRUE(store.flush()) << "a flush tries again";
    EXPECT_NE(fileText(path()).find("\ni gold 15\n"), std::string::npos);
    EXPECT_TRUE(temporaryFiles().empty());
}

// A store reached through a symbolic link stays a link to an updated file,
// and a file the player made private stays private.
TEST_F(SettingsStoreTest, RegressionALinkedStoreStaysALinkAndKeepsItsMode) {
    goodStore();
    store.close();
    fs::create_directory(dir + "/real");
    fs::rename(path(), dir + "/real/settings.txt");
    // The target is relative, so it is resolved from the folder that holds the link.
    fs::create_symlink("real/settings.txt", path());
    chmod((dir + "/real/settings.txt").c_str(), 0600);
    ASSERT_TRUE(store.open(dir));
    store.setInt("gold", 7);
    ASSERT_TRUE(store.flush());
    // Renaming a new file onto the link's own path would replace the link and leave the real file
    // with its old values.
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_NE(fileText(dir + "/real/settings.txt").find("\ni gold 7\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((dir + "/real/settings.txt").c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: still read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::is_empty(dir + "/real") == false);
    // The helper for temporary files looks only in the outer folder, so the real file's folder is
    // checked here.
    for (const auto& entry : fs::directory_iterator(dir + "/real")) {
        EXPECT_EQ(entry.path().filename(), "settings.txt") << "no temporary file left";
    }
}

TEST_F(SettingsStoreTest, SetsReturnBeforeTheDiskIsTouchedAndABurstIsWrittenOnce) {
    const std::string before = goodStore();
    const long writesBefore = store.writesDoneForTesting();
    // Without the hold, the writer could start in the middle of the burst and the number of writes
    // would depend on timing.
    store.holdWritesForTesting();
    for (int gold = 1; gold <= 50; ++gold) store.setInt("gold", gold);
    store.setInt("prop_2", 7);
    EXPECT_EQ(store.getInt("gold", 0), 50) << "memory has the value at once";
    EXPECT_EQ(fileText(path()), before) << "nothing written on the caller's thread";

    store.flush();
    // 51 sets, 50 of gold and one of prop_2, end in a single write that holds the last value of
    // each.
    EXPECT_EQ(store.writesDoneForTesting(), writesBefore + 1);
    const std::string after = fileText(path());
    EXPECT_NE(after.find("\ni gold 50\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\ni prop_2 7\n"), std::string::npos) << after;
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
}

TEST_F(SettingsStoreTest, PendingWritesReachTheDiskOnCloseReopenAndDestruction) {
    // Held back so the value is certainly still pending when close is called, and the write can be
    // put down to close.
    store.holdWritesForTesting();
    store.setInt("gold", 5);
    store.close();
    EXPECT_NE(fileText(path()).find("\ni gold 5\n"), std::string::npos) << "close writes what is pending";

    ASSERT_TRUE(store.open(dir));
    store.holdWritesForTesting();
    store.setInt("gold", 6);
    // Opens another folder without closing first; the pending value belongs to the old folder and
    // must be written there before the switch.
    ASSERT_TRUE(store.open(dir + "/other"));
    EXPECT_NE(fileText(path()).find("\ni gold 6\n"), std::string::npos) << "the old directory gets its write";

    {
        SettingsStore leaving;
        ASSERT_TRUE(leaving.open(dir + "/leaving"));
        leaving.holdWritesForTesting();
        // Neither flushed nor closed: the destructor at the end of this block has to write it, and
        // the file is read only after that.
        leaving.setBool("first", false);
    }
    EXPECT_NE(fileText(dir + "/leaving/settings.txt").find("\nb first 0\n"), std::string::npos);
}

// A process killed at any moment while it keeps setting values leaves a
// store that reads back whole: never a damaged one.
TEST_F(SettingsStoreTest, AKillDuringWritesLeavesTheOldOrTheNewStore) {
    goodStore();
    // Closed before the fork, so the folder is free and the child can open it as the writing copy.
    store.close();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore writer;
            writer.open(dir);
            // Never ends by itself, so the child cannot return into the test code; only the kill
            // stops it.
            for (int gold = 1000;; ++gold) writer.setInt("gold", gold);
        }
        // From 3 ms in the first round to 23 ms in the last, in steps of 4 ms.
        usleep(static_cast<useconds_t>(3000 + 4000 * round));  // a different moment each round
        // SIGKILL cannot be caught, so the child runs no destructor and finishes no write.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Log::startCapture();
        reopen();
        std::string logged = Log::stopCapture();
        EXPECT_EQ(logged.find("is damaged"), std::string::npos) << logged;
        EXPECT_FALSE(store.getBool("first", true));
        // 120 if no write of a child was ever completed, 1000 or more if one was. Both are whole
        // stores.
        EXPECT_GE(store.getInt("gold", 0), 120);
        // Gives the folder up again for the next round's child.
        store.close();
    }
}

// Sets or removes an environment variable for the length of a scope and puts the earlier state
// back at its end. A null value removes the variable. Only the pointer to the name is kept, so the
// name must outlive the object, as a literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // Copied, because the pointer from getenv may no longer hold the old value once the
        // variable is changed.
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Tells a variable that was not set from one that was set but empty, so the destructor removes
    // the first and restores the second.
    bool had_ = false;
    std::string old_;
};

TEST_F(SettingsStoreTest, DefaultDirectoryFollowsXdgThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(SettingsStore::defaultDirectory("puzzle"), "/data/xdg/puzzle");
    }
    // Stays in force to the end of the test, so the two checks that follow reach the rules below
    // XDG_DATA_HOME.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    {
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(SettingsStore::defaultDirectory("puzzle"), "/home/player/.local/share/puzzle");
    }
    // Without HOME, the password database knows the home; never the working folder.
    ScopedEnv home("HOME", nullptr);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(SettingsStore::defaultDirectory("puzzle"), std::string(user->pw_dir) + "/.local/share/puzzle");
}

TEST_F(SettingsStoreTest, UseBeforeOpenOpensTheDefaultDirectory) {
    ScopedEnv xdg("XDG_DATA_HOME", dir.c_str());
    SettingsStore lazy;
    lazy.setAppFolder("puzzle");
    EXPECT_FALSE(lazy.isOpen());
    // The first set opens the store by itself, in the folder named before. Naming the folder alone
    // does not open anything.
    lazy.setInt("gold", 42);
    EXPECT_TRUE(lazy.isOpen());
    EXPECT_EQ(lazy.filePath(), dir + "/puzzle/settings.txt");
    lazy.flush();
    SettingsStore again;
    again.setAppFolder("puzzle");
    // A read opens the store as well. The first store is still open on the folder, but reading
    // does not need the right to write, and its flush has already put 42 in the file.
    EXPECT_EQ(again.getInt("gold", 0), 42);
}

}  // namespace

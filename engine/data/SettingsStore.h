// Settings store: typed bool and int values by key that survive restarts.
// Every set changes the value in memory at once and hands the whole store to
// a background writer (StoreWriter), which rewrites it atomically (temporary
// file, fsync, rename, fsync of the directory), so a crash leaves the old or
// the new store, never a broken one, and the caller never waits on the disk.
// A write that fails is kept and tried again. flush() waits until every set
// is on disk: the app calls it before going to the background and before it
// ends. One process writes a folder: open() takes an advisory lock on it for
// as long as the store stays open, and a second copy of the game reads the
// store but never writes it. A store that was read and failed its check is
// kept aside and read as defaults; one that cannot be read at all is left
// alone and never written over, while values live in memory.
// Depends on the C++ standard library, POSIX file calls and Log.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class StoreWriter;

class SettingsStore {
public:
    static SettingsStore& shared();
    SettingsStore();
    // Writes what is pending (retrying for a bounded time), then lets the folder go.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Creates the directory if needed and loads its store. False when the
    // directory cannot be used; the store then works in memory only.
    bool open(const std::string& directory);
    // Writes what is pending, then lets the folder go and forgets every value;
    // the next use opens lazily again.
    void close();
    // Returns once every value set so far is on disk or its write failed
    // (a failed write is tried once more first); true when all is on disk.
    bool flush();
    // flush(), retried until it succeeds or `budget` has passed: the end of a run.
    bool finishWrites(std::chrono::milliseconds budget);
    bool isOpen() const { return opened_; }
    // False for a second copy of the game on a folder another process holds,
    // and for a folder that cannot be used or a store that cannot be read.
    bool writes() const { return opened_ && usable_ && locked_ && !leftAlone_; }
    // The keys set since the last write that reached the disk, "gold, prop_2"
    // (empty when everything is saved), and why they are not.
    std::string unsavedKeys();
    std::string whyUnsaved();

    bool getBool(const std::string& key, bool def);
    int getInt(const std::string& key, int def);
    // The value is kept in memory even when writing it fails.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    // Called after every write of the file that succeeded (on the writer's
    // thread): the web carries the file on into the browser's storage.
    void setAfterWrite(std::function<void()> hook);

    // The store's file; empty while no folder is known.
    std::string filePath() const;
    // The folder name of the app's data, which the shell takes from the game;
    // a use before open() opens defaultDirectory(appFolder).
    void setAppFolder(const std::string& name) { appFolder_ = name; }
    // $XDG_DATA_HOME/<appFolder>, else <home>/.local/share/<appFolder>, the
    // home from $HOME or else from the password database; never the working
    // folder: empty when no home is known.
    static std::string defaultDirectory(const std::string& appFolder);
    static const char* fileName() { return "settings.txt"; }

    // Keys are plain identifiers: letters, digits, '_', '.', '-'.
    static bool isValidKey(const std::string& key);

    // Test seam: the next writes stop with an error after this many bytes
    // (negative: no limit).
    void setWriteLimitForTesting(long bytes);
    void setRetryIntervalForTesting(std::chrono::milliseconds interval);
    // Test seam: writes wait (and coalesce) until the next flush().
    void holdWritesForTesting();
    long writesDoneForTesting();

private:
    struct Value {
        char type = 'i';  // 'b' or 'i'
        int number = 0;
    };

    void openLazily();
    void lockFolder();
    void unlockFolder();
    void removeOwnLeftovers();
    void load();
    void leaveUnreadableFileAlone(const std::string& why);
    void parse(const std::string& text);
    void keepDamagedFile(const std::string& reason);
    bool set(const std::string& key, Value value);
    std::string serialize() const;

    std::string directory_;
    std::string appFolder_ = "app";
    bool opened_ = false;
    bool usable_ = false;
    // This process holds the folder's lock (or the folder allows no lock file).
    bool locked_ = false;
    int lockFd_ = -1;
    // The file exists but could not be read: it is never written over.
    bool leftAlone_ = false;
    std::map<std::string, Value> values_;
    // The write generation of each key's latest set.
    std::map<std::string, long> setAt_;
    long generation_ = 0;
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace eng

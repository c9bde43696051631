// Settings store: typed bool and int values by key that survive restarts.
// Every set changes the value in memory at once and hands the whole store to
// a background writer (StoreWriter), which rewrites it atomically (temporary
// file, fsync, rename, fsync of the directory), so a crash leaves the old or
// the new store, never a broken one, and the caller never waits on the disk.
// flush() waits until every set is on disk: the app calls it before going to
// the background and before it ends. A store that was read and failed its
// check is kept aside and read as defaults; one that cannot be read at all is
// left alone and never written over, while values live in memory.
// Depends on the C++ standard library, POSIX file calls and Log.
#pragma once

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
    ~SettingsStore();

    // Creates the directory if needed and loads its store. False when the
    // directory cannot be used; the store then works in memory only.
    bool open(const std::string& directory);
    // Writes what is pending, then forgets the directory and every value;
    // the next use opens lazily again.
    void close();
    // Returns once every value set so far is on disk (or its write failed).
    void flush();
    bool isOpen() const { return opened_; }

    bool getBool(const std::string& key, bool def);
    int getInt(const std::string& key, int def);
    // The value is kept in memory even when writing it fails.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    // Called after every write of the file that succeeded (on the writer's
    // thread): the web carries the file on into the browser's storage.
    void setAfterWrite(std::function<void()> hook);

    std::string filePath() const;
    // The folder name of the app's data, which the shell takes from the game;
    // a use before open() opens defaultDirectory(appFolder).
    void setAppFolder(const std::string& name) { appFolder_ = name; }
    // $XDG_DATA_HOME/<appFolder>, else $HOME/.local/share/<appFolder>, else ./<appFolder>.
    static std::string defaultDirectory(const std::string& appFolder);
    static const char* fileName() { return "settings.txt"; }

    // Keys are plain identifiers: letters, digits, '_', '.', '-'.
    static bool isValidKey(const std::string& key);

    // Test seam: the next writes stop with an error after this many bytes
    // (negative: no limit).
    void setWriteLimitForTesting(long bytes) { writeLimit_ = bytes; }
    // Test seam: writes wait (and coalesce) until the next flush().
    void holdWritesForTesting();
    long writesDoneForTesting();

private:
    struct Value {
        char type = 'i';  // 'b' or 'i'
        int number = 0;
    };

    void openLazily();
    void load();
    void leaveUnreadableFileAlone(const std::string& why);
    void parse(const std::string& text);
    void keepDamagedFile(const std::string& reason);
    bool set(const std::string& key, Value value);
    std::string serialize() const;

    std::string directory_;
    std::string appFolder_ = "app";
    bool opened_ = false;
    // The file exists but could not be read: it is never written over.
    bool leftAlone_ = false;
    std::map<std::string, Value> values_;
    long writeLimit_ = -1;
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace eng

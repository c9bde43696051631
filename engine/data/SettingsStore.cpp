// Settings store: a small text file, rewritten whole and atomically by the
// background writer.
//
//   blockrise-settings 1
//   b first 0
//   i gold 120
//   end 2 8c1f03a2
//
// The end line holds the number of entries and an FNV-1a checksum of every
// byte before it, so a cut-short or altered file is recognised.
#include "engine/data/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/data/StoreWriter.h"
#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

const char* const kHeader = "blockrise-settings 1";

std::uint32_t checksum(const char* data, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 16777619u;
    }
    return h;
}

bool parseInt(const std::string& text, long long minimum, long long maximum, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minimum || v > maximum) return false;
    out = v;
    return true;
}

// Keys in log lines: anything that is not plain printable text becomes '?'.
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return out;
}

// How long the end of a run keeps trying a write that failed.
constexpr std::chrono::milliseconds kFinalRetries{2000};

const char* const kLockSuffix = ".lock";

// The home folder: $HOME, else the password database's entry of this user.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// A temporary file of the store: the name, a dot and "tmp", maybe a process id.
bool isTemporaryOf(const std::string& name, const std::string& file, long& pid) {
    const std::string stem = file + ".tmp";
    if (name == stem) {
        pid = 0;
        return true;
    }
    if (name.compare(0, stem.size() + 1, stem + ".") != 0) return false;
    long long v = 0;
    if (!parseInt(name.substr(stem.size() + 1), 1, LONG_MAX, v)) return false;
    pid = static_cast<long>(v);
    return true;
}

// Creates the directory and any missing parents; each new one is made
// durable by syncing the folder that holds it.
void createDirectoryDurably(const std::filesystem::path& directory) {
    std::error_code ec;
    std::vector<std::filesystem::path> missing;
    for (auto d = directory; !d.empty() && !std::filesystem::exists(d, ec); d = d.parent_path()) {
        missing.push_back(d);
        if (d == d.parent_path()) break;
    }
    if (missing.empty() || !std::filesystem::create_directories(directory, ec)) return;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        syncDirectory(it->has_parent_path() ? it->parent_path().string() : std::string("."));
    }
}

// "<type> <key> <number>", type b (0 or 1) or i (any int).
bool parseEntry(const std::string& line, std::string& key, char& type, int& number) {
    std::istringstream fields(line);
    std::string t, n, rest;
    fields >> t >> key >> n >> rest;
    long long v = 0;
    bool ok = rest.empty() && SettingsStore::isValidKey(key) &&
              ((t == "b" && parseInt(n, 0, 1, v)) || (t == "i" && parseInt(n, INT_MIN, INT_MAX, v)));
    if (!ok) return false;
    type = t[0];
    number = static_cast<int>(v);
    return true;
}

std::string endLine(std::size_t entries, std::uint32_t sum) {
    char line[48];
    std::snprintf(line, sizeof line, "end %zu %08" PRIx32 "\n", entries, sum);
    return line;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    Log::quiet();  // the log is made first so that it outlives the store, whose writer may log at exit
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() : writer_(std::make_unique<StoreWriter>()) {}

void SettingsStore::holdWritesForTesting() { writer_->holdForTesting(); }
long SettingsStore::writesDoneForTesting() { return writer_->writesDone(); }
void SettingsStore::setWriteLimitForTesting(long bytes) { writer_->setWriteLimitForTesting(bytes); }
void SettingsStore::setRetryIntervalForTesting(std::chrono::milliseconds interval) {
    writer_->setRetryIntervalForTesting(interval);
}

SettingsStore::~SettingsStore() {
    writer_->finish(kFinalRetries);
    unlockFolder();
}

std::string SettingsStore::defaultDirectory(const std::string& appFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + appFolder;
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.local/share/" + appFolder;
}

bool SettingsStore::isValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.' || c == '-';
        if (!plain) return false;
    }
    return true;
}

std::string SettingsStore::filePath() const {
    return directory_.empty() ? std::string() : directory_ + "/" + fileName();
}

bool SettingsStore::open(const std::string& directory) {
    close();
    opened_ = true;
    if (directory.empty()) {
        logWarning(
            "SettingsStore: no folder for the settings (no home folder is known); settings are kept in memory only");
        return false;
    }
    directory_ = directory;
    std::error_code ec;
    createDirectoryDurably(std::filesystem::absolute(directory_, ec));
    if (!std::filesystem::is_directory(directory_, ec)) {
        logWarning("SettingsStore: cannot use directory \"%s\"; settings are kept in memory only", directory_.c_str());
        return false;
    }
    usable_ = true;
    lockFolder();
    if (locked_) removeOwnLeftovers();
    load();
    return true;
}

void SettingsStore::close() {
    if (!writer_->flush()) {
        const std::string keys = unsavedKeys();
        logError("ERROR SettingsStore: could not save %s in \"%s\" (%s)", keys.c_str(), filePath().c_str(),
                 writer_->failure().c_str());
        writer_->dropFailed();
    }
    unlockFolder();
    values_.clear();
    setAt_.clear();
    directory_.clear();
    opened_ = false;
    usable_ = false;
    leftAlone_ = false;
    writer_->setWriteLimitForTesting(-1);
}

bool SettingsStore::finishWrites(std::chrono::milliseconds budget) { return writer_->finish(budget); }

void SettingsStore::openLazily() {
    if (!opened_) open(defaultDirectory(appFolder_));
}

// An advisory lock on a file beside the store, held while the store is open:
// the kernel lets it go when the process ends, however it ends.
void SettingsStore::lockFolder() {
    const std::string path = filePath() + kLockSuffix;
    lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lockFd_ < 0) lockFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd_ < 0) {
        locked_ = true;  // a folder that takes no lock file takes no store either; its writes report it
        return;
    }
    int result = 0;
    do {
        result = ::flock(lockFd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
    if (!locked_) {
        logWarning("SettingsStore: another copy of the game is using \"%s\"; this one plays on without saving",
                   directory_.c_str());
    }
}

void SettingsStore::unlockFolder() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing lets the lock go
    lockFd_ = -1;
    locked_ = false;
}

// Temporary files are left only by writes that never finished: those of
// this process and of processes that have ended (no other one writes while
// the lock is held).
void SettingsStore::removeOwnLeftovers() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        long pid = 0;
        if (!isTemporaryOf(entry.path().filename().string(), fileName(), pid)) continue;
        const bool ended = pid == 0 || pid == static_cast<long>(getpid()) ||
                           (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        std::error_code removing;
        if (ended && std::filesystem::remove(entry.path(), removing)) {
            log("SettingsStore: removed unfinished write \"%s\"", entry.path().c_str());
        }
    }
}

void SettingsStore::load() {
    std::error_code ec;
    const bool present = std::filesystem::exists(filePath(), ec);
    if (!present && !ec) return;  // a first run: every key is at its default
    std::string why = ec ? ec.message() : std::string();
    const auto text = ec ? std::nullopt : readWholeFile(filePath(), &why);
    if (!text) {
        leaveUnreadableFileAlone(why);
        return;
    }
    parse(*text);
}

// A store that cannot be read may still hold everything the player saved.
void SettingsStore::leaveUnreadableFileAlone(const std::string& why) {
    leftAlone_ = true;
    logError(
        "ERROR SettingsStore: cannot read \"%s\" (%s); it is left as it is and not written over, values are "
        "kept in memory only",
        filePath().c_str(), why.c_str());
}

void SettingsStore::parse(const std::string& text) {
    std::size_t endAt = text.rfind("\nend ");
    if (endAt == std::string::npos || text.back() != '\n') {
        keepDamagedFile("it is empty or cut short");
        return;
    }
    std::size_t bodyLength = endAt + 1;
    std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.begin() + bodyLength, '\n'));
    if (text.compare(bodyLength, std::string::npos, endLine(lineCount - 1, checksum(text.data(), bodyLength))) != 0) {
        keepDamagedFile("its check line does not match");
        return;
    }
    std::istringstream lines(text.substr(0, bodyLength));
    std::string line;
    std::getline(lines, line);
    if (line != kHeader) {
        keepDamagedFile("its header is wrong");
        return;
    }
    std::map<std::string, Value> values;
    while (std::getline(lines, line)) {
        Value value;
        std::string key;
        if (!parseEntry(line, key, value.type, value.number)) {
            keepDamagedFile("it has a bad entry");
            return;
        }
        values[key] = value;
    }
    values_ = std::move(values);
}

void SettingsStore::keepDamagedFile(const std::string& reason) {
    if (!locked_) {
        logWarning("SettingsStore: \"%s\" is damaged (%s); using defaults, and the copy that holds the folder decides",
                   filePath().c_str(), reason.c_str());
        return;
    }
    std::error_code ec;
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = filePath() + ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) {
            aside = candidate;
            break;
        }
    }
    if (!aside.empty() && std::rename(filePath().c_str(), aside.c_str()) == 0) {
        logWarning("SettingsStore: \"%s\" is damaged (%s); kept as \"%s\", using defaults", filePath().c_str(),
                   reason.c_str(), aside.c_str());
    } else {
        logWarning(
            "SettingsStore: \"%s\" is damaged (%s) and cannot be moved aside; using defaults, the next set replaces it",
            filePath().c_str(), reason.c_str());
    }
}

bool SettingsStore::getBool(const std::string& key, bool def) {
    openLazily();
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second.number != 0;
}

int SettingsStore::getInt(const std::string& key, int def) {
    openLazily();
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second.number;
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, Value{'b', value ? 1 : 0}); }
void SettingsStore::setInt(const std::string& key, int value) { set(key, Value{'i', value}); }

bool SettingsStore::set(const std::string& key, Value value) {
    openLazily();
    if (!isValidKey(key)) {
        logWarning("SettingsStore: refused key \"%s\" (keys are letters, digits, '_', '.', '-')",
                   printable(key).c_str());
        return false;
    }
    values_[key] = value;
    setAt_[key] = ++generation_;
    // A store left alone may still hold what was saved; a second copy never writes.
    if (!writes()) return false;
    writer_->submit({directory_, fileName(), serialize(), generation_});
    return true;
}

bool SettingsStore::flush() { return writer_->flush() && (!opened_ || writes() || setAt_.empty()); }

std::string SettingsStore::unsavedKeys() {
    const long written = writes() ? writer_->written() : 0;
    std::string keys;
    for (const auto& [key, at] : setAt_) {
        if (at <= written) continue;
        if (!keys.empty()) keys += ", ";
        keys += key;
    }
    return keys;
}

std::string SettingsStore::whyUnsaved() {
    if (!opened_ || !usable_) return directory_.empty() ? "no folder for the settings" : "the folder cannot be used";
    if (leftAlone_) return "the store there cannot be read, so it is not written over";
    if (!locked_) return "another copy of the game is using the folder";
    const std::string failure = writer_->failure();
    return failure.empty() ? "the write has not finished" : failure;
}

void SettingsStore::setAfterWrite(std::function<void()> hook) { writer_->setAfterWrite(std::move(hook)); }

std::string SettingsStore::serialize() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) {
        text += std::string(1, value.type) + " " + key + " " + std::to_string(value.number) + "\n";
    }
    return text + endLine(values_.size(), checksum(text.data(), text.size()));
}

}  // namespace eng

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

#include "StoreWriter.h"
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

std::string tempPath(const std::string& path) { return path + ".tmp"; }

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

SettingsStore::SettingsStore() : writer_(std::make_unique<StoreWriter>()) {}
SettingsStore::~SettingsStore() = default;

void SettingsStore::holdWritesForTesting() { writer_->holdForTesting(); }
long SettingsStore::writesDoneForTesting() { return writer_->writesDone(); }

SettingsStore& SettingsStore::shared() {
    Log::quiet();  // the log is made first so that it outlives the store, whose writer may log at exit
    static SettingsStore store;
    return store;
}

std::string SettingsStore::defaultDirectory(const std::string& appFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + appFolder;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + appFolder;
    return "./" + appFolder;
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

std::string SettingsStore::filePath() const { return directory_ + "/" + fileName(); }

bool SettingsStore::open(const std::string& directory) {
    writer_->flush();
    values_.clear();
    leftAlone_ = false;
    directory_ = directory.empty() ? std::string(".") : directory;
    opened_ = true;
    std::error_code ec;
    createDirectoryDurably(std::filesystem::absolute(directory_, ec));
    if (!std::filesystem::is_directory(directory_, ec)) {
        logWarning("SettingsStore: cannot use directory \"%s\"; settings are kept in memory only", directory_.c_str());
        return false;
    }
    // A temporary file is left only by a write that never finished.
    if (std::filesystem::remove(tempPath(filePath()), ec)) {
        log("SettingsStore: removed unfinished write \"%s\"", tempPath(filePath()).c_str());
    }
    load();
    return true;
}

void SettingsStore::close() {
    writer_->flush();
    values_.clear();
    directory_.clear();
    opened_ = false;
    leftAlone_ = false;
    writeLimit_ = -1;
}

void SettingsStore::openLazily() {
    if (!opened_) open(defaultDirectory(appFolder_));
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
    logError("ERROR SettingsStore: cannot read \"%s\" (%s); it is left as it is and not written over, values are "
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
        logWarning("SettingsStore: \"%s\" is damaged (%s) and cannot be moved aside; using defaults, the next set replaces it",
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
        logWarning("SettingsStore: refused key \"%s\" (keys are letters, digits, '_', '.', '-')", printable(key).c_str());
        return false;
    }
    values_[key] = value;
    if (leftAlone_) return false;  // never written over: it may still hold what was saved
    writer_->submit({directory_, fileName(), serialize(), writeLimit_});
    return true;
}

void SettingsStore::flush() { writer_->flush(); }

void SettingsStore::setAfterWrite(std::function<void()> hook) { writer_->setAfterWrite(std::move(hook)); }

std::string SettingsStore::serialize() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) {
        text += std::string(1, value.type) + " " + key + " " + std::to_string(value.number) + "\n";
    }
    return text + endLine(values_.size(), checksum(text.data(), text.size()));
}

}  // namespace eng

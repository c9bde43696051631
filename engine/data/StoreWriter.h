// StoreWriter: writes the settings store's file on a background thread, so
// that a set never waits on the disk. Each write is whole and atomic
// (temporary file, fsync, rename, fsync of the directory): a crash leaves
// the old or the new file. A text handed over while an older one is still
// waiting replaces it, so a burst of sets costs one write. Built without
// threads (BLOCKRISE_NO_THREADS, the web), a job is written at once: the
// file lives in memory there, and the after-write hook carries it further.
// Depends on the C++ standard library, POSIX file calls and Log.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace eng {

// Makes the directory's entries durable; logs when it cannot.
void syncDirectory(const std::string& directory);

// Writes `text` as `directory`/`fileName` through a temporary file; logs and
// returns false on failure, leaving the previous file as it was.
// `writeLimit` >= 0 cuts the write short after that many bytes (tests).
bool writeFileAtomically(const std::string& directory, const std::string& fileName, const std::string& text,
                         long writeLimit = -1);

class StoreWriter {
public:
    StoreWriter() = default;
    // Writes what is still waiting, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    struct Job {
        std::string directory;
        std::string fileName;
        std::string text;
        long writeLimit = -1;
    };
    // Returns at once; the thread starts on the first job.
    void submit(Job job);
    // Returns once every job handed over is written (or has failed).
    void flush();
    // Writes done since construction (a coalesced burst counts once).
    long writesDone();
    // Called after every write that succeeded, on the thread that wrote it.
    void setAfterWrite(std::function<void()> hook);

    // Test seam: while held, jobs wait (and coalesce) until flush().
    void holdForTesting() { std::lock_guard lock(mutex_); held_ = true; }

private:
    void run();
    void write(const Job& job);
    bool hasWork() const { return pending_ && (!held_ || flushing_ > 0); }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool held_ = false;
    bool stopping_ = false;
    int flushing_ = 0;
    long writes_ = 0;
    std::function<void()> afterWrite_;
    std::thread thread_;
};

}  // namespace eng

// StoreWriter: writes the settings store's file on a background thread, so
// that a set never waits on the disk. Each write is whole and atomic
// (temporary file of this process, fsync, rename, fsync of the directory): a
// crash leaves the old or the new file. A text handed over while an older one
// is still waiting replaces it, so a burst of sets costs one write. A write
// that fails (a full disk) is kept and tried again: by the next text handed
// over, every second while the game runs, at each flush, and for a bounded
// time at the end. Built without threads (BLOCKRISE_NO_THREADS, the web), a
// job is written at once and a failed one again at the next job or flush:
// the file lives in memory there, and the after-write hook carries it further.
// Depends on the C++ standard library, POSIX file calls and Log.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace eng {

// Makes the directory's entries durable; logs when it cannot.
void syncDirectory(const std::string& directory);

// Writes `text` as `directory`/`fileName` through a temporary file of this
// process. A name that is a symbolic link is followed, so the link stays and
// its target gets the text; the file keeps its permission bits. On failure
// returns false with `why` set ("write: No space left on device"), leaving
// the previous file as it was. `writeLimit` >= 0 cuts the write short after
// that many bytes (tests).
bool writeFileAtomically(const std::string& directory, const std::string& fileName, const std::string& text,
                         long writeLimit = -1, std::string* why = nullptr);

// The name of this process's temporary file for `fileName`.
std::string temporaryFileName(const std::string& fileName);

class StoreWriter {
public:
    StoreWriter() = default;
    // Writes what is still waiting (retrying for a bounded time), then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    struct Job {
        std::string directory;
        std::string fileName;
        std::string text;
        long generation = 0;  // grows with every job; what written() reports
    };
    // Returns at once; the thread starts on the first job.
    void submit(Job job);
    // Returns once every job handed over is written or has failed, trying a
    // failed one once more; true when nothing is left unwritten.
    bool flush();
    // flush(), again and again, until it succeeds or `budget` has passed.
    bool finish(std::chrono::milliseconds budget);
    // Forgets a failed write without trying it again.
    void dropFailed();
    // The generation of the latest job that reached the disk (0: none).
    long written();
    // Why the kept write failed; empty when nothing failed.
    std::string failure();
    // Writes done since construction (a coalesced burst counts once).
    long writesDone();
    // Called after every write that succeeded, on the thread that wrote it.
    void setAfterWrite(std::function<void()> hook);

    // Test seams: while held, jobs wait (and coalesce) until flush(); a write
    // limit >= 0 cuts every write short after that many bytes.
    void holdForTesting() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void setWriteLimitForTesting(long bytes) {
        std::lock_guard lock(mutex_);
        writeLimit_ = bytes;
    }
    // How long a failed write waits before it is tried again.
    void setRetryIntervalForTesting(std::chrono::milliseconds interval) {
        std::lock_guard lock(mutex_);
        retryInterval_ = interval;
    }

private:
    void run();
    bool hasWork() const { return pending_ && (!held_ || flushing_ > 0); }
    void retryFailedNow();
    // Writes one job (without the lock) and keeps it when it fails.
    bool write(Job job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    std::optional<Job> failed_;
    std::string failure_;
    std::chrono::steady_clock::time_point nextRetry_;
    std::chrono::milliseconds retryInterval_{1000};
    long writeLimit_ = -1;
    long written_ = 0;
    bool busy_ = false;
    bool held_ = false;
    bool stopping_ = false;
    int flushing_ = 0;
    long writes_ = 0;
    std::function<void()> afterWrite_;
    std::thread thread_;
};

}  // namespace eng

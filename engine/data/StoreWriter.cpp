// StoreWriter: one background thread, one waiting job and one failed job at most.
#include "engine/data/StoreWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/system/Log.h"

namespace eng {
namespace {

// Carries texts to disk through one thread and two slots, pending_ and failed_. submit() fills
// pending_ and wakes run(), which takes the job out and gives it to write(); write() lets go of
// mutex_ for the disk work and takes it again to record the result. A failed job moves to failed_
// unless a newer one waits, and retryFailedNow() moves it back to pending_. flush() sleeps on
// idle_ until pending_ is empty and no write is running. Without threads, submit() and flush()
// call write() themselves.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write replaces: `path` itself, or where its symbolic links lead.
std::string linkTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 16; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        // readlink() adds no terminator and cuts a long result silently, so a completely filled
        // buffer counts as unreadable.
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) return target;
        const std::string next(link, static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds it: "/a/s.txt" leading to "b/t.txt"
        // gives "/a/b/t.txt". The hop limit ends a loop of links.
        target = next.front() == '/' ? next : folderOf(target) + "/" + next;
    }
    return target;
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped; a signal's
// interruption is no failure.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Failure is only logged: when writeFileAtomically() gets here, the new file already stands under
// its name.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        logWarning("SettingsStore: cannot sync directory \"%s\" (%s)", directory.c_str(), std::strerror(errno));
    }
    if (fd >= 0) ::close(fd);
}

std::string temporaryFileName(const std::string& fileName) {
    return fileName + ".tmp." + std::to_string(static_cast<long>(getpid()));
}

bool writeFileAtomically(const std::string& directory, const std::string& fileName, const std::string& text,
                         long writeLimit, std::string* why) {
    // The temporary file goes beside the link's final target, because rename() cannot cross file
    // systems.
    const std::string target = linkTarget(directory + "/" + fileName);
    const std::string folder = folderOf(target);
    const std::string temp = folder + "/" + temporaryFileName(target.substr(target.rfind('/') + 1));
    int fd = -1;
    auto fail = [&](const char* what) {
        // close() and unlink() may change errno, so it is saved first.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        if (why) *why = std::string(what) + ": " + std::strerror(err);
        return false;
    };

    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return fail("open");
    // The rename brings the temporary file's mode along, so the old file's bits are copied to it
    // beforehand. With no old file, 0666 less the umask stands.
    struct stat previous {};
    if (::stat(target.c_str(), &previous) == 0 && S_ISREG(previous.st_mode) &&
        ::fchmod(fd, previous.st_mode & 07777) != 0) {
        return fail("chmod");
    }
    std::size_t n = text.size();
    // A limit of 10 on a 50-byte text writes 10 bytes and reports a full disk; a limit of 50 or
    // more changes nothing.
    if (writeLimit >= 0 && static_cast<std::size_t>(writeLimit) < n) {
        writeAll(fd, text.data(), static_cast<std::size_t>(writeLimit));
        errno = ENOSPC;
        return fail("write");
    }
    if (!writeAll(fd, text.data(), n)) return fail("write");
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (fsync(fd) != 0) return fail("fsync");
    const int closing = fd;
    // Cleared before close(), so that fail() cannot close the same number twice and hit a
    // descriptor another thread has just opened.
    fd = -1;
    if (::close(closing) != 0) return fail("close");
    if (std::rename(temp.c_str(), target.c_str()) != 0) return fail("rename");
    syncDirectory(folder);
    return true;
}

StoreWriter::~StoreWriter() {
    finish(std::chrono::milliseconds(2000));
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so run() cannot miss it between testing its condition and falling
        // asleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StoreWriter::submit(Job job) {
#ifdef BLOCKRISE_NO_THREADS
    std::unique_lock lock(mutex_);
    failed_.reset();  // the new text holds every value of the failed one
    if (held_) {
        pending_ = std::move(job);
    } else {
        write(std::move(job), lock);
    }
#else
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        failed_.reset();  // the new text holds every value of the failed one
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
#endif
}

void StoreWriter::retryFailedNow() {
    if (failed_ && !pending_) {
        pending_ = std::move(failed_);
        // A moved-from optional still holds a value, so it must be emptied explicitly. The caller
        // holds mutex_.
        failed_.reset();
    }
}

bool StoreWriter::flush() {
    std::unique_lock lock(mutex_);
#ifdef BLOCKRISE_NO_THREADS
    retryFailedNow();
    if (pending_) {
        Job job = std::move(*pending_);
        pending_.reset();
        write(std::move(job), lock);
    }
    held_ = false;
#else
    // The first submit() starts the thread, so without one nothing was ever handed over.
    if (!thread_.joinable()) return true;
    // Lets hasWork() pass held jobs; a counter, since several threads may flush at once.
    ++flushing_;
    retryFailedNow();
    wake_.notify_all();
    // An empty pending_ is not enough: run() empties it before the write has reached the disk.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
    --flushing_;
    held_ = false;
#endif
    return !failed_;
}

bool StoreWriter::finish(std::chrono::milliseconds budget) {
#ifdef BLOCKRISE_NO_THREADS
    (void)budget;
    return flush();  // nothing to wait for: a write is done or failed at once
#else
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!flush()) {
        // Checked only after a try, so even a zero budget gets one. With 250 ms and writes that
        // fail at once, tries come at about 0, 100, 200 and 300 ms.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
#endif
}

void StoreWriter::dropFailed() {
    std::lock_guard lock(mutex_);
    failed_.reset();
    failure_.clear();
}

long StoreWriter::written() {
    std::lock_guard lock(mutex_);
    return written_;
}

std::string StoreWriter::failure() {
    std::lock_guard lock(mutex_);
    return failed_ ? failure_ : std::string();
}

long StoreWriter::writesDone() {
    std::lock_guard lock(mutex_);
    return writes_;
}

void StoreWriter::setAfterWrite(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    afterWrite_ = std::move(hook);
}

bool StoreWriter::write(Job job, std::unique_lock<std::mutex>& lock) {
    // failure_ outlives failed_ when submit() drops the old job, so a run of failures logs one
    // warning and the success that ends it one line.
    const bool retry = !failure_.empty();
    const long limit = writeLimit_;
    const std::function<void()> hook = afterWrite_;
    busy_ = true;
    lock.unlock();
    std::string why;
    const bool ok = writeFileAtomically(job.directory, job.fileName, job.text, limit, &why);
    const std::string path = job.directory + "/" + job.fileName;
    // Runs without the mutex but with busy_ set: on the writer thread, a hook that calls flush()
    // would wait for its own write forever.
    if (ok && hook) hook();
    if (ok && retry) log("SettingsStore: \"%s\" written after all", path.c_str());
    if (!ok && !retry) {
        logWarning("SettingsStore: cannot write \"%s\" (%s); %s, and the write is tried again", path.c_str(),
                   why.c_str(),
                   access(path.c_str(), F_OK) == 0 ? "the previous store is kept" : "nothing was saved there before");
    }
    lock.lock();
    busy_ = false;
    ++writes_;
    if (ok) {
        written_ = std::max(written_, job.generation);
        failure_.clear();
    } else {
        failure_ = why;
        // A newer text waiting is tried next; else this one is kept for a retry.
        if (!pending_) {
            failed_ = std::move(job);
            nextRetry_ = std::chrono::steady_clock::now() + retryInterval_;
        }
    }
    return ok;
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failed_ && !pending_) {
            wake_.wait_until(lock, nextRetry_, [this] { return stopping_ || hasWork(); });
            // A timed-out wait puts the failed job back in pending_. When stopping, it is not
            // tried again and the thread ends.
            if (!pending_ && !stopping_ && std::chrono::steady_clock::now() >= nextRetry_) retryFailedNow();
        } else {
            wake_.wait(lock, [this] { return stopping_ || hasWork(); });
        }
        // Waiting work comes before stopping_, so a job handed over before the stop is still
        // written.
        if (!hasWork()) {
            if (stopping_) return;
            continue;
        }
        Job job = std::move(*pending_);
        pending_.reset();
        write(std::move(job), lock);
        idle_.notify_all();
    }
}

}  // namespace eng

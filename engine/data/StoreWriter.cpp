// StoreWriter: one background thread, one waiting job at most.
#include "StoreWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/system/Log.h"

namespace eng {

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        logWarning("SettingsStore: cannot sync directory \"%s\" (%s)", directory.c_str(), std::strerror(errno));
    }
    if (fd >= 0) ::close(fd);
}

bool writeFileAtomically(const std::string& directory, const std::string& fileName, const std::string& text,
                         long writeLimit) {
    const std::string path = directory + "/" + fileName;
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* what, FILE* f) {
        int err = errno;
        if (f) std::fclose(f);
        std::remove(temp.c_str());
        logWarning("SettingsStore: cannot write \"%s\" (%s: %s); the previous store is kept", path.c_str(), what,
            std::strerror(err));
        return false;
    };

    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("open", nullptr);
    std::size_t n = text.size();
    if (writeLimit >= 0 && static_cast<std::size_t>(writeLimit) < n) {
        std::fwrite(text.data(), 1, static_cast<std::size_t>(writeLimit), f);
        std::fflush(f);
        errno = ENOSPC;
        return fail("write", f);
    }
    if (std::fwrite(text.data(), 1, n, f) != n) return fail("write", f);
    if (std::fflush(f) != 0) return fail("flush", f);
    if (fsync(fileno(f)) != 0) return fail("fsync", f);
    if (std::fclose(f) != 0) return fail("close", nullptr);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", nullptr);

    syncDirectory(directory);
    return true;
}

StoreWriter::~StoreWriter() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StoreWriter::submit(Job job) {
#ifdef BLOCKRISE_NO_THREADS
    if (held_) {
        pending_ = std::move(job);
    } else {
        write(job);
        ++writes_;
    }
#else
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
#endif
}

void StoreWriter::flush() {
#ifdef BLOCKRISE_NO_THREADS
    if (pending_) {
        Job job = std::move(*pending_);
        pending_.reset();
        write(job);
        ++writes_;
    }
    held_ = false;
#else
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    ++flushing_;
    wake_.notify_all();
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
    --flushing_;
    held_ = false;
#endif
}

void StoreWriter::setAfterWrite(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    afterWrite_ = std::move(hook);
}

void StoreWriter::write(const Job& job) {
    if (!writeFileAtomically(job.directory, job.fileName, job.text, job.writeLimit)) return;
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        hook = afterWrite_;
    }
    if (hook) hook();
}

long StoreWriter::writesDone() {
    std::lock_guard lock(mutex_);
    return writes_;
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || hasWork(); });
        if (!hasWork()) return;  // stopping, nothing left
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        write(job);
        lock.lock();
        busy_ = false;
        ++writes_;
        idle_.notify_all();
    }
}

}  // namespace eng

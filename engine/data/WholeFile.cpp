// Whole files: open, check the kind, read to the end; never throws.
#include "engine/data/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// Reads and writes files over POSIX descriptors, reporting failure by an empty result, -1, null or
// false, with the reason in `why` if one is given. openRegularFile() and openOutputFile() check
// the kind on the descriptor already open, so the check and the later use concern the same file.
// The stream, read and write functions build on these two. FileDescriptor closes the file on early
// returns, and release() passes it on to the caller.
std::optional<std::string> failed(std::string* why, const std::string& text) {
    if (why) *why = text;
    return std::nullopt;
}

int failedOpen(std::string* why, const std::string& text) {
    if (why) *why = text;
    return -1;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // After this the destructor closes nothing; the caller owns the descriptor.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

int openRegularFile(const std::string& path, std::string* why) {
    // Non-blocking, so a named pipe cannot hold the game up at open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return failedOpen(why, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failedOpen(why, std::strerror(errno));
    // Opening a directory read-only succeeds, so it has to be caught here.
    if (S_ISDIR(info.st_mode)) return failedOpen(why, "it is a directory");
    if (!S_ISREG(info.st_mode)) return failedOpen(why, "it is not a regular file");
    // O_NONBLOCK was only for the open; just that bit is cleared and the other flags stay.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return failedOpen(why, std::strerror(errno));
    }
    return file.release();
}

std::FILE* openRegularFileStream(const std::string& path, std::string* why) {
    const int fd = openRegularFile(path, why);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor, and fclose() closes both. On failure nothing owns
    // it, so it is closed by hand, after errno is read.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        if (why) *why = std::strerror(errno);
        ::close(fd);
    }
    return stream;
}

std::optional<std::string> readWholeFile(const std::string& path, std::string* why) {
    FileDescriptor file(openRegularFile(path, why));
    if (file.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failed(why, std::strerror(errno));

    std::string bytes;
    // The size only saves reallocations. The loop reads until read() returns 0, so a file that
    // grows meanwhile, or reports size 0 as those in /proc do, is still read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n == 0) return bytes;
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(why, std::strerror(errno));
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int openOutputFile(const std::string& path, OutputMode mode, std::string* why) {
    // Non-blocking: a named pipe with no reader is refused at once instead of waiting.
    const int how = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (mode == OutputMode::Append ? O_APPEND : O_TRUNC);
    FileDescriptor file(::open(path.c_str(), how, 0666));
    if (file.get() < 0) return failedOpen(why, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failedOpen(why, std::strerror(errno));
    // Character devices such as /dev/null are accepted for output. A named pipe that has a reader
    // opens without error and is refused here.
    if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
        return failedOpen(why, "it is not a regular file");
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return failedOpen(why, std::strerror(errno));
    }
    return file.release();
}

// Writes in place: opening empties the file, so a failure midway leaves only the first part of the
// bytes.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why) {
    FileDescriptor file(openOutputFile(path, OutputMode::Replace, why));
    if (file.get() < 0) return false;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.get(), data, left);
        if (n < 0 && errno == EINTR) continue;
        // failed() fills `why` and returns an empty optional, so has_value() is the false to
        // return. A write() of 0 bytes sets no errno, hence ENOSPC.
        if (n <= 0) return failed(why, std::strerror(n < 0 ? errno : ENOSPC)).has_value();
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Released first so the destructor does not close it again; close() is called here because it
    // can still report a write error.
    const int fd = file.release();
    if (::close(fd) != 0) return failed(why, std::strerror(errno)).has_value();
    return true;
}

}  // namespace eng

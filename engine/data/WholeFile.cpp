// Whole files: open, check the kind, read to the end; never throws.
#include "engine/data/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

std::optional<std::string> failed(std::string* why, const std::string& text) {
    if (why) *why = text;
    return std::nullopt;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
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

std::optional<std::string> readWholeFile(const std::string& path, std::string* why) {
    // Non-blocking, so a named pipe cannot hold the game up at open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return failed(why, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failed(why, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return failed(why, "it is a directory");
    if (!S_ISREG(info.st_mode)) return failed(why, "it is not a regular file");

    std::string bytes;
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

}  // namespace eng

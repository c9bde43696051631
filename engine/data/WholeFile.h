// Whole files read and written with plain POSIX calls, so a directory, a
// device, a named pipe or an unreadable file gives an answer instead of an
// exception or a wait: every open is non-blocking and checks the kind of
// file before anything is read or written.
// Depends on POSIX file calls only.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace eng {

// The bytes of a regular file, or nothing with `why` set (for example
// "it is a directory" or "Permission denied").
std::optional<std::string> readWholeFile(const std::string& path, std::string* why = nullptr);

// True when the path names a regular file (not a directory).
bool isRegularFile(const std::string& path);

// A descriptor of a regular file open for reading (blocking reads from
// here on), or -1 with `why` set; a named pipe never holds the open up.
int openRegularFile(const std::string& path, std::string* why = nullptr);
// The same as a stdio stream ("rb"), or null.
std::FILE* openRegularFileStream(const std::string& path, std::string* why = nullptr);

// A descriptor for writing: a regular file (created with mode 0666 less the
// umask, then emptied or appended to) or a character device such as
// /dev/null; anything else (a directory, a named pipe) is refused with `why`.
enum class OutputMode { Replace, Append };
int openOutputFile(const std::string& path, OutputMode mode, std::string* why = nullptr);
// Writes all of `bytes` to `path` and closes it, every step checked; false
// with `why` set ("No space left on device").
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);

}  // namespace eng

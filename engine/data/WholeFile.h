// Whole files read with plain POSIX calls, so a directory, a device or an
// unreadable file gives an answer instead of an exception.
// Depends on POSIX file calls only.
#pragma once

#include <optional>
#include <string>

namespace eng {

// The bytes of a regular file, or nothing with `why` set (for example
// "it is a directory" or "Permission denied").
std::optional<std::string> readWholeFile(const std::string& path, std::string* why = nullptr);

// True when the path names a regular file (not a directory).
bool isRegularFile(const std::string& path);

}  // namespace eng

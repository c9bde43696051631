// ReadOnlyMemory: whether bytes lie in a loaded program's read-only
// segments (where string literals live), so their contents cannot change
// while it runs. Depends on the ELF loader's segment list (<link.h>).
#pragma once

#include <cstddef>

namespace eng {

// True when all of [at, at + size) lies in one read-only segment of the
// program or a library it has loaded. Walks the segment list: not for every line.
bool inReadOnlyMemory(const void* at, std::size_t size);

}  // namespace eng

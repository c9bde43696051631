// ReadOnlyMemory: a walk over the loaded objects' PT_LOAD segments.
#include "engine/system/ReadOnlyMemory.h"

#include <link.h>

#include <cstdint>

namespace eng {
#ifndef __EMSCRIPTEN__
namespace {

// A range of addresses is handed to the loader's walk over loaded objects, whose callback sets
// found once one non-writable segment holds all of it.
struct Span {
    std::uintptr_t begin;
    std::uintptr_t end;
    bool found = false;
};

int findInObject(dl_phdr_info* object, std::size_t, void* data) {
    Span& span = *static_cast<Span*>(data);
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
        // p_vaddr is relative to where the object was loaded, hence the added base.
        const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
        const std::uintptr_t end = begin + segment.p_memsz;
        // With a segment 0x1000 to 0x1200, a range 0x11f0 to 0x1210 fails because its end lies
        // outside.
        if (span.begin >= begin && span.end <= end) {
            span.found = true;
            return 1;  // stops the walk
        }
    }
    return 0;
}

}  // namespace
#endif

bool inReadOnlyMemory(const void* at, std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    // A sum that wraps past the top of the address space would make end smaller than begin.
    if (!at || begin + size < begin) return false;
#ifdef __EMSCRIPTEN__
    // WebAssembly memory has no read-only segments.
    return false;
#else
    Span span{begin, begin + size};
    dl_iterate_phdr(findInObject, &span);
    return span.found;
#endif
}

}  // namespace eng

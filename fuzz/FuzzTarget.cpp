// A libFuzzer target around one entry of FuzzEntries.h; the build compiles it
// once per entry with FUZZ_ENTRY (the function) and FUZZ_NAME (its name).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEntries.h"

// Scratch files go below $BLOCKRISE_FUZZ_WORK (default /dev/shm), one folder per process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::getenv("BLOCKRISE_FUZZ_WORK");
    fuzz::setUp(BLOCKRISE_FUZZ_ASSET_DIR, std::string(base ? base : "/dev/shm") + "/blockrise-fuzz-" + FUZZ_NAME + "-" +
                                              std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = fuzz::FUZZ_ENTRY(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", FUZZ_NAME, problem.c_str());
        std::abort();
    }
    return 0;
}

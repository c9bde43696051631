#include "MissingPictures.h"

#include <string>

#include "engine/system/Log.h"

namespace testing_support {

namespace {

// Written under the log's lock, read between tests.
std::string missing;
bool expected = false;

void keepMissingPictures(eng::LogLevel, const char* line) {
    if (expected) return;
    const std::string text(line);
    if (text.find("missing frame") != std::string::npos || text.find("missing image") != std::string::npos) {
        missing += text + "\n";
    }
}

}  // namespace

void watchForMissingPictures() {
    missing.clear();
    expected = false;
    // A test before may have taken the sink or gone quiet.
    eng::Log::setQuiet(false);
    eng::Log::toSink(&keepMissingPictures);
}

const char* missingPictures() { return missing.c_str(); }

void expectMissingPictures() { expected = true; }

}  // namespace testing_support

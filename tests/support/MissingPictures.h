// MissingPictures: a picture or frame the code asks for and the assets lack
// fails the test that asked (the engine itself only logs it and draws a
// placeholder). The test entry point watches every test's log for it.
#pragma once

namespace testing_support {

// Starts watching the log for the current test.
void watchForMissingPictures();
// What the current test asked for in vain, one log line each.
const char* missingPictures();
// The current test asks for a missing picture on purpose (a placeholder).
void expectMissingPictures();

}  // namespace testing_support

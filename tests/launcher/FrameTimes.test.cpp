#include "FrameTimes.h"

#include <gtest/gtest.h>

namespace {

// A run that was not asked for its frame times plays for hours: it must keep
// nothing per frame. Once asked, every frame is kept with its session frame.
TEST(FrameTimes, KeepsFramesOnlyOnceAskedToRecord) {
    FrameTimes idle;
    for (long frame = 0; frame < 1000; ++frame) {
        idle.start();
        idle.stop(frame);
    }
    EXPECT_EQ(idle.count(), 0);

    FrameTimes asked;
    asked.record(4);
    for (long frame = 10; frame < 13; ++frame) {
        asked.start();
        asked.stop(frame);
    }
    EXPECT_EQ(asked.count(), 3);
    long worstFrame = -1;
    asked.worstMs(worstFrame);
    EXPECT_GE(worstFrame, 10);
    EXPECT_LE(worstFrame, 12);
}

}  // namespace

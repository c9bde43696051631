/*
 * Checks that a notification centre calls the observers of a name synchronously, in the order they
 * were added. An observer is identified by its target address together with the name. The later
 * tests change the observer list, or post again, from inside a running post. Labels appended to
 * calls show who ran and in which order.
 */
#include "engine/data/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace eng;

namespace {

struct Payload : RefCounted {};

class NotificationsTest : public ::testing::Test {
protected:
    // Registers an observer that appends its label to `calls`.
    void observe(const void* target, const std::string& name, const std::string& label) {
        center.addObserver(target, name, [this, label](RefCounted*) { calls.push_back(label); });
    }

    NotificationCenter center;
    std::vector<std::string> calls;
    // Only the addresses serve, as three distinct observer targets; the values are not read.
    int a = 0, b = 0, c = 0;
};

TEST_F(NotificationsTest, ObserversOfTheNameRunInsidePostInTheOrderAdded) {
    observe(&b, "GIFT_OK", "b");
    observe(&a, "GIFT_OK", "a");
    observe(&c, "OTHER", "c");
    Payload payload;
    RefCounted* seen = nullptr;
    center.addObserver(&c, "GIFT_OK", [&](RefCounted* object) { seen = object; });

    center.post("GIFT_OK", &payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(seen, &payload);
    center.post("GIFT_OK");
    // A post without an object hands the observers null, which replaces the pointer seen in the
    // post before.
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(center.observerCount("GIFT_OK"), 3);
    EXPECT_EQ(center.observerCount("OTHER"), 1);
    // Nobody observes this name, and the post must simply return.
    center.post("NOBODY");
}

TEST_F(NotificationsTest, AddingTheSameTargetAndNameTwiceKeepsOne) {
    observe(&a, "GIFT_OK", "first");
    observe(&a, "GIFT_OK", "second");
    observe(&a, "OTHER", "other");
    center.post("GIFT_OK");
    // The first registration wins: the second call-back is dropped and does not replace it. The
    // same target under another name is a separate entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(center.observerCount("GIFT_OK"), 1);
}

TEST_F(NotificationsTest, RemoveOneOrAllOfATarget) {
    observe(&a, "GIFT_OK", "a");
    observe(&a, "OTHER", "a-other");
    observe(&b, "GIFT_OK", "b");
    center.removeObserver(&a, "GIFT_OK");
    center.post("GIFT_OK");
    center.post("OTHER");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a-other"}));

    center.removeAllObservers(&a);
    center.removeObserver(&c, "GIFT_OK");  // never added: nothing happens
    EXPECT_EQ(center.observerCount("OTHER"), 0);
    EXPECT_EQ(center.observerCount("GIFT_OK"), 1);
}

TEST_F(NotificationsTest, ChangesDuringAPostAreSafe) {
    // a removes itself and b, adds c; b is never called, c only from the next post.
    center.addObserver(&a, "GIFT_OK", [this](RefCounted*) {
        calls.push_back("a");
        center.removeObserver(&a, "GIFT_OK");
        center.removeAllObservers(&b);
        observe(&c, "GIFT_OK", "c");
    });
    observe(&b, "GIFT_OK", "b");
    center.post("GIFT_OK");
    // The observer b was still waiting for its turn when it was removed, and c was added too late
    // for this post, so only a has run.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    center.post("GIFT_OK");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationsTest, RemovedAndAddedAgainDuringAPostWaitsForTheNextPost) {
    bool swapped = false;
    center.addObserver(&a, "GIFT_OK", [&](RefCounted*) {
        // The exchange returns the old value, so the swap is made in the first post only. In the
        // second it returns early and leaves b-new registered to be called.
        if (std::exchange(swapped, true)) return;
        center.removeObserver(&b, "GIFT_OK");
        observe(&b, "GIFT_OK", "b-new");
    });
    observe(&b, "GIFT_OK", "b-old");
    center.post("GIFT_OK");
    // Neither call-back of b runs here: the old one was removed before its turn and the new one
    // joined after the post had begun.
    EXPECT_TRUE(calls.empty());
    center.post("GIFT_OK");
    EXPECT_EQ(calls, (std::vector<std::string>{"b-new"}));
}

TEST_F(NotificationsTest, APostInsideAnObserverRunsToTheEnd) {
    center.addObserver(&a, "OUTER", [this](RefCounted*) {
        calls.push_back("outer");
        center.post("INNER");
    });
    observe(&b, "INNER", "inner");
    observe(&c, "OUTER", "after");
    center.post("OUTER");
    // The nested post finishes before the outer one moves on, so inner comes before after.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "after"}));
}

}  // namespace

/*
 * Checks when counted objects die, using a type that adds one to a counter in its destructor. New
 * objects go to the shared release pool, which holds their first reference until it is drained.
 * The counter lives in the test and not in the object, so it can be read after the death.
 */
#include "engine/base/RefCounted.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct Tracked : RefCounted {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

TEST(RefCounted, ReleasePoolFreesOnlyAtDrainAndOnlyUnretained) {
    int deaths = 0;
    auto* kept = autoreleased(new Tracked(&deaths));
    autoreleased(new Tracked(&deaths));
    kept->retain();
    EXPECT_EQ(deaths, 0);
    ReleasePool::shared().drain();
    // The retained object drops from two references to one and lives on; the other drops to none.
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefCounted, DrainReleasesObjectsAutoreleasedWhileDraining) {
    int deaths = 0;
    struct Chain : Tracked {
        using Tracked::Tracked;
        // Queues a new object while the drain is under way. Both deaths are counted by one drain
        // call, so it must go on until the pool is empty.
        ~Chain() override { autoreleased(new Tracked(deaths_)); }
    };
    autoreleased(new Chain(&deaths));
    ReleasePool::shared().drain();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(ReleasePool::shared().size(), 0u);
}

TEST(RefCounted, ListKeepsElementsAliveUntilCleared) {
    int deaths = 0;
    RefList<Tracked> list;
    list.push_back(autoreleased(new Tracked(&deaths)));
    list.push_back(autoreleased(new Tracked(&deaths)));
    ReleasePool::shared().drain();
    EXPECT_EQ(deaths, 0);
    // Walking the list while "destroying" its elements elsewhere is safe.
    for (Tracked* t : list) EXPECT_EQ(t->refCount(), 1u);
    EXPECT_TRUE(list.remove(list[0]));
    EXPECT_EQ(deaths, 1);
    list.clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(list.empty());
}

TEST(RefCounted, RefRetainsAndReleases) {
    int deaths = 0;
    auto* t = autoreleased(new Tracked(&deaths));
    {
        Ref<Tracked> a(t);
        Ref<Tracked> b = a;
        ReleasePool::shared().drain();
        // The pool's reference is gone, which leaves those of a and b.
        EXPECT_EQ(t->refCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace

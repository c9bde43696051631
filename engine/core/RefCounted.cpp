// Reference counting and the per-frame release pool.
#include "engine/core/RefCounted.h"

namespace eng {

RefCounted::~RefCounted() = default;

void RefCounted::release() {
    if (refs_ == 0) {
        return;
    }
    if (--refs_ == 0) {
        delete this;
    }
}

RefCounted* RefCounted::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others;
    // keep going until nothing is left.
    while (!objects_.empty()) {
        std::vector<RefCounted*> batch;
        batch.swap(objects_);
        for (RefCounted* o : batch) o->release();
    }
}

}  // namespace eng

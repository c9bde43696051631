// Reference counting and the per-frame release pool.
#include "engine/base/RefCounted.h"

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
    ReleasePool::shared().add(this);
    return this;
}

ReleasePool& ReleasePool::shared() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others;
    // keep going until nothing is left.
    // Both buffers keep their capacity, so a steady frame allocates nothing.
    if (draining_) return;  // a release that drains: the loop below goes on
    draining_ = true;
    while (!objects_.empty()) {
        batch_.swap(objects_);
        for (RefCounted* o : batch_) o->release();
        batch_.clear();
    }
    draining_ = false;
}

}  // namespace eng

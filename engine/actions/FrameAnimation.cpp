// Frame animation over the frames of a FrameList.
#include "engine/actions/FrameAnimation.h"

#include <cmath>

#include "engine/core/Sprite.h"
#include "engine/system/Log.h"

namespace eng {

// Turns an action's progress into the frame a sprite shows. Names are looked up in the frame cache
// and passed to the other create, which fills the list; the list's duration then sets the action's
// length. On each update, progress from 0 to 1 picks a frame index across all loops. Copies share
// the same list, while reversing builds a new one.
FrameList* FrameList::create(const std::vector<std::string>& frameNames, float delayPerFrame, unsigned loops) {
    std::vector<SpriteFrame*> frames;
    for (const std::string& name : frameNames) {
        SpriteFrame* f = SpriteFrameCache::shared().frame(name);
        if (!f) {
            logWarning("FrameList: missing frame \"%s\"", name.c_str());
            continue;
        }
        frames.push_back(f);
    }
    return create(frames, delayPerFrame, loops);
}

FrameList* FrameList::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    auto* list = new FrameList();
    for (SpriteFrame* f : frames) {
        if (f) list->frames_.push_back(f);
    }
    list->delay_ = delayPerFrame;
    // Zero loops would make the duration zero, so it counts as one.
    list->loops_ = loops == 0 ? 1 : loops;
    return autoreleased(list);
}

float FrameList::duration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }

FrameAnimation* FrameAnimation::create(FrameList* frames) {
    auto* a = new FrameAnimation();
    a->frames_ = frames;
    a->initWithDuration(frames ? frames->duration() : 0.0f);
    return autoreleased(a);
}

void FrameAnimation::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !frames_ || frames_->frames().empty()) return;
    const std::size_t n = frames_->frames().size();
    // The end is handled apart because the modulo would wrap to the first frame: with 4 frames and
    // 2 loops, 8 % 4 is 0.
    std::size_t index = n - 1;
    if (t < 1.0f) {
        const double position = static_cast<double>(t) * static_cast<double>(n * frames_->loops());
        // With 4 frames and 2 loops, t = 0.625 gives position 5, so frame 1 of the second loop.
        // The small addend keeps a position rounded just under a whole number from showing the
        // previous frame.
        index = static_cast<std::size_t>(std::floor(position + 1e-6)) % n;
    }
    SpriteFrame* frame = frames_->frames()[index];
    // Several updates can fall within one frame's delay, so the sprite is changed only when the
    // frame differs.
    if (!sprite->isFrameDisplayed(frame)) sprite->setDisplayFrame(frame);
}

FrameAnimation* FrameAnimation::copy() const { return create(frames_.get()); }

FrameAnimation* FrameAnimation::reverse() const {
    if (!frames_) return create(nullptr);
    std::vector<SpriteFrame*> reversed(frames_->frames().begin(), frames_->frames().end());
    std::vector<SpriteFrame*> backwards(reversed.rbegin(), reversed.rend());
    return create(FrameList::create(backwards, frames_->delayPerFrame(), frames_->loops()));
}

}  // namespace eng

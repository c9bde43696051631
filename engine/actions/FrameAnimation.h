// Frame animation: shows a list of sprite frames one after the other on a
// sprite, a fixed delay per frame, optionally several loops.
// Depends on core/Action, core/Sprite, render/SpriteFrame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class FrameList : public RefCounted {
public:
    // Frames by name from the frame cache; a missing name is logged and skipped.
    static FrameList* create(const std::vector<std::string>& frameNames, float delayPerFrame, unsigned loops = 1);
    static FrameList* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops = 1);

    const RefList<SpriteFrame>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    unsigned loops() const { return loops_; }
    float duration() const;

private:
    RefList<SpriteFrame> frames_;
    float delay_ = 0.0f;
    unsigned loops_ = 1;
};

class FrameAnimation : public IntervalAction {
public:
    static FrameAnimation* create(FrameList* frames);
    void update(float t) override;
    FrameAnimation* copy() const override;
    FrameAnimation* reverse() const override;
    FrameList* getFrames() const { return frames_.get(); }

private:
    Ref<FrameList> frames_;
};

}  // namespace eng

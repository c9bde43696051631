// CloudLayer: clouds that drift up the screen in waves of two to four, one
// wave at once and then every ten seconds. Each cloud removes itself when
// it has risen past the top edge.
#pragma once

#include "engine/core/Scene.h"

class CloudLayer : public eng::Layer {
public:
    static CloudLayer* create();

    bool init() override;
    void addCloud();
    void updateCloud(float dt);
    void anim_done(eng::Node* cloud);
};

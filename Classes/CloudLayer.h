// CloudLayer: clouds that drift up the screen in waves of two to four, one
// wave at once and then every ten seconds. Each cloud removes itself when
// it has risen past the top edge. The clouds and their drifts are kept and
// used again, so a wave allocates nothing once the layer is built.
#pragma once

#include <vector>

#include "engine/actions/Moves.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

class CloudLayer : public eng::Layer {
public:
    static CloudLayer* create();

    bool init() override;
    void addCloud();
    void updateCloud(float dt);
    void anim_done(eng::Node* cloud);
    // Each frame, after the actions: a cloud whose drift is over is removed.
    void update(float dt) override;

private:
    struct Cloud {
        eng::Ref<eng::Sprite> sprite;
        eng::Ref<eng::MoveBy> drift;
    };
    // A cloud that is not in the sky; a new one only when all of them are.
    Cloud& idleCloud();
    void makeCloud();

    std::vector<Cloud> clouds_;
};

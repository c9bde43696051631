/*
 * Lets a test drive the game by hand. The scene advances when frames() runs the director's main
 * loop, and touches go straight to the director's touch dispatcher, always under id 0. SetUp gives
 * the shared view its sizes before handing it to the director, then shows an empty scene, which
 * also steps one frame. The free functions walk a node tree from a given root and give null or an
 * empty list when nothing matches.
 */
#include "support/Stage.h"

#include <cmath>

#include "engine/base/RefCounted.h"
#include "engine/core/Sprite.h"
#include "engine/core/View.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace testing_support {

// Frame size and design size are both 640 by 960, so one design unit is one pixel.
void Stage::SetUp() {
    Director& d = Director::shared();
    d.reset();
    View::shared()->setFrameSize(640, 960);
    View::shared()->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    d.setView(View::shared());
    show(Scene::create());
}

// The pool is drained after the reset, so that anything the reset leaves in it goes too.
void Stage::TearDown() {
    Director::shared().reset();
    ReleasePool::shared().drain();
}

void Stage::show(Scene* scene) {
    Director::shared().replaceScene(scene);
    frames(1);
}

void Stage::frames(int n) {
    for (int i = 0; i < n; ++i) Director::shared().mainLoop();
}

// 0.5 gives 30 frames; 0.008 is 0.48 of a frame and steps none.
void Stage::seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

void Stage::down(float x, float y) { Director::shared().touchDispatcher().touchBegan(0, {x, y}); }
void Stage::move(float x, float y) { Director::shared().touchDispatcher().touchMoved(0, {x, y}); }
void Stage::up(float x, float y) { Director::shared().touchDispatcher().touchEnded(0, {x, y}); }

// No frame runs between the two touches.
void Stage::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

void Stage::tapOn(const Node* node) {
    // A null node fails the test and leaves this method, but the calling test goes on.
    ASSERT_NE(node, nullptr);
    const Vec2 c = centreOf(node);
    tap(c.x, c.y);
}

Node* findNode(Node* root, const std::function<bool(Node*)>& matches) {
    if (!root) return nullptr;
    if (matches(root)) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findNode(child, matches)) return found;
    }
    return nullptr;
}

std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& matches) {
    std::vector<Node*> out;
    if (!root) return out;
    if (matches(root)) out.push_back(root);
    for (Node* child : root->getChildren()) {
        auto more = findAll(child, matches);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

Node* findPicture(Node* root, const std::string& name) {
    return findNode(root, [&](Node* n) {
        // A menu item is judged by its normal picture alone. The sprite branch skips sprites whose
        // parent is a menu item, so the search gives the item, which can be tapped, and not the
        // picture inside it.
        if (auto* item = dynamic_cast<SpriteMenuItem*>(n)) {
            return item->getNormalImage() && item->getNormalImage()->getPictureName() == name;
        }
        auto* sprite = dynamic_cast<Sprite*>(n);
        return sprite && sprite->getPictureName() == name && !dynamic_cast<MenuItem*>(sprite->getParent());
    });
}

Vec2 centreOf(const Node* node) {
    const Rect box = node->worldBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

}  // namespace testing_support

/*
 * Builds one gift offer in two steps: init puts up the board and enables the back key, then
 * generateContent adds what depends on the kind. The kind is not kept in a field here but travels
 * on the get button's tag to the payment call. The close button and the back key share one way
 * out, which tells the parent scene before the layer is detached.
 */
#include "GiftLayer.h"

#include "GameScene.h"
#include "Pay.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

GiftLayer* GiftLayer::create() { return initialized(new GiftLayer()); }

GiftLayer::~GiftLayer() = default;

bool GiftLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    Sprite* board = Sprite::create("gift_bg.png");
    board->setPosition(win.width / 2, win.height / 2);
    addChild(board, 0);
    setBackKeyEnabled(true);
    return true;
}

void GiftLayer::generateContent(int kind) {
    // Another kind leaves this null, so the offer then shows its buttons without a picture.
    const char* picture = kind == kPayGiftLucky       ? "gift_img_tip0.png"
                          : kind == kPayGiftFavorable ? "gift_img_tip1.png"
                                                      : nullptr;
    if (picture) {
        Sprite* content = Sprite::create(picture);
        content->setPosition(320, 490);
        addChild(content, 0);
    }

    MenuItem* get = ImageMenuItem::create("gift_btn_get0.png", "gift_btn_get1.png");
    get->setTarget(this, &GiftLayer::getGift);
    // getGift reads the kind back from this tag.
    get->setTag(kind);
    get->setPosition(320, 320);

    MenuItem* shut = ImageMenuItem::create("gift_btn_close.png", "gift_btn_close.png");
    shut->setTarget(this, &GiftLayer::close);
    shut->setPosition(552, 645);

    Menu* menu = Menu::create({get, shut});
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0, 0});
    addChild(menu, 0);
}

void GiftLayer::getGift(Node* sender) { Pay::getInstance()->payGift(sender->getTag()); }

void GiftLayer::close(Node*) {
    // The cast also yields null without a parent; the offer then stays up and only a log line is
    // written.
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) {
        log("GiftLayer::close: the offer is not in a level-play scene");
        return;
    }
    scene->closeGift();
    // Last: this may free the offer.
    removeFromParent(true);
}

void GiftLayer::keyBackClicked() { close(nullptr); }

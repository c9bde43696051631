/*
 * Lays out the shop's sprites and menus once, then keeps each row in step with the player's stock
 * and gold. init() builds the fixed parts and addPropRows() one row per prop id, with refreshRows
 * scheduled to correct counts and price tags while the shop is open. A buy button carries its prop
 * id as its tag to clickBuy, which either spends gold or passes a pay code to Pay. The tags and
 * the press both decide through goldCovers(), so a row shows the way a press would pay. Labels and
 * tags are kept as plain pointers to children, so clickBack clears them once the children are
 * gone.
 */
#include "ShopLayer.h"

#include "GameData.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "Pay.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

// The price labels are written from this array once, when the rows are built, while goldCovers and
// sellForGold read it at each use. A change made while the shop is open would alter the charge but
// not the number on show.
int ShopLayer::pPrices[4] = {2, 2, 2, 2};

namespace {
constexpr float kTopMargin = 40.0f;
constexpr float kFirstRowDrop = 350.0f;
// Row id has its centre at height - 350 - 150 * id, so the row of id 2 sits 650 below the top.
constexpr float kRowStep = 150.0f;
constexpr float kPictureOffset = 180.0f;
constexpr float kBuyOffset = 200.0f;
// The count of each prop sits at the top right of its picture.
const Vec2 kCountOffset(-125.0f, 30.0f);
// The price stands between the picture and the buy button.
constexpr float kGoldTagOffset = -20.0f;
// The price is anchored at its left edge, so a longer number grows to the right, away from the
// coin.
constexpr float kGoldPriceOffset = 14.0f;
constexpr float kStoreTagOffset = -5.0f;

// Gold equal to the price is enough: 2 gold covers a price of 2. The id is used as an index
// unchecked, so callers pass a valid one.
bool goldCovers(int id) { return ShopLayer::pPrices[id] <= GameData::mUserGold; }
}  // namespace

ShopLayer* ShopLayer::create() { return initialized(new ShopLayer()); }

ShopLayer::~ShopLayer() = default;

bool ShopLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();

    Sprite* background = Sprite::createWithSpriteFrameName("com_bg_1.png");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background, 0);

    Sprite* board = Sprite::createWithSpriteFrameName("u_s_board.png");
    board->setAnchorPoint(Vec2(0, 0));
    board->setPosition(0, 0);
    addChild(board, 0);

    Sprite* coins = Sprite::createWithSpriteFrameName("u_s_prop_coins.png");
    coins->setPosition(win.width - 140, win.height - kTopMargin);
    addChild(coins, 0);

    m_goldLabel = CharMapLabel::create(stringf("%d", GameData::mUserGold), "g_num.png", 24, 48, '0');
    m_goldLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_goldLabel->setPosition(win.width - 200, win.height - kTopMargin);
    addChild(m_goldLabel, 0);

    SpriteMenuItem* back = MenuItemFactory::createMenuItemSprite(
        "com_back.png", "com_back.png", this, &ShopLayer::clickBack, Vec2(40, win.height - kTopMargin));
    // The menu stands at the origin, so its item's position reads as layer coordinates.
    Menu* backMenu = Menu::create({back});
    backMenu->setPosition(0, 0);
    addChild(backMenu, 0);

    addPropRows();
    setBackKeyEnabled(true);
    return true;
}

void ShopLayer::addPropRows() {
    const Size win = Director::shared().getWinSize();
    std::vector<MenuItem*> buttons;
    for (int id = 0; id < kPropKinds; ++id) {
        const float x = win.width / 2;
        const float y = win.height - kFirstRowDrop - kRowStep * id;

        Sprite* listBoard = Sprite::createWithSpriteFrameName("u_s_buy_listboard.png");
        listBoard->setPosition(x, y);
        addChild(listBoard, 0);

        Sprite* picture = Sprite::createWithSpriteFrameName(stringf("u_s_prop_%d.png", id));
        picture->setPosition(x - kPictureOffset, y);
        addChild(picture, 0);

        // The "0" is a placeholder that refreshRows(0) replaces before this method ends.
        m_countLabels[id] = CharMapLabel::create("0", "g_prop_num.png", 17, 28, '0');
        m_countLabels[id]->setAnchorPoint(Vec2(0, 0.5f));
        m_countLabels[id]->setPosition(x + kCountOffset.x, y + kCountOffset.y);
        addChild(m_countLabels[id], 0);
        addPriceTags(id, x, y);

        SpriteMenuItem* buy = MenuItemFactory::createMenuItemSprite("u_s_buybtn.png", "u_s_buybtn.png", this,
                                                                    &ShopLayer::clickBuy, Vec2(x + kBuyOffset, y));
        // The tag is how clickBuy tells the rows apart, as they all share one handler.
        buy->setTag(id);
        buttons.push_back(buy);
    }
    Menu* buyMenu = Menu::create(buttons);
    buyMenu->setPosition(0, 0);
    addChild(buyMenu, 0);
    // Run once by hand, since both price tags start visible and would overlap until the first
    // scheduled call.
    refreshRows(0);
    // Paid purchases are credited while the shop is open, a frame or more after the press.
    schedule(selector(&ShopLayer::refreshRows));
}

// Builds both ways of paying in the same spot; showPrices() leaves one of them visible. Coin and
// price hang on one plain node, so a single setVisible hides the two together.
void ShopLayer::addPriceTags(int id, float x, float y) {
    Node* gold = Node::create();
    Sprite* coin = Sprite::createWithSpriteFrameName("u_s_price_gold.png");
    coin->setPosition(x + kGoldTagOffset, y);
    gold->addChild(coin, 0);
    CharMapLabel* price = CharMapLabel::create(stringf("%d", pPrices[id]), "g_num.png", 24, 48, '0');
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(x + kGoldPriceOffset, y);
    gold->addChild(price, 0);
    addChild(gold, 0);

    Sprite* store = Sprite::createWithSpriteFrameName("u_s_price_store.png");
    store->setPosition(x + kStoreTagOffset, y);
    addChild(store, 0);
    m_prices[id] = {gold, store};
}

void ShopLayer::refreshRows(float) {
    refreshPropCounts();
    showPrices();
}

void ShopLayer::showPrices() {
    for (int id = 0; id < kPropKinds; ++id) {
        // The tags are null before their row is built and again after clickBack.
        if (!m_prices[id].gold || !m_prices[id].store) continue;
        const bool gold = goldCovers(id);
        m_prices[id].gold->setVisible(gold);
        m_prices[id].store->setVisible(!gold);
    }
}

bool ShopLayer::showsGoldPrice(int id) const {
    // The id is checked first because it indexes m_prices.
    return GameData::isPropId(id) && m_prices[id].gold && m_prices[id].gold->isVisible();
}

void ShopLayer::refreshPropCounts() {
    for (int id = 0; id < kPropKinds; ++id) {
        if (!m_countLabels[id]) continue;
        const std::string text = stringf("%d", GameData::shareGameData()->getPropNum(id));
        // Runs every frame, so the label is rewritten only when its text differs.
        if (m_countLabels[id]->getString() != text) m_countLabels[id]->setString(text);
    }
}

void ShopLayer::clickBuy(Node* sender) {
    const int id = sender->getTag();
    if (!GameData::isPropId(id)) {
        log("ShopLayer::clickBuy: no prop %d", id);
        return;
    }
    // One press, one unit, one way to pay: gold when it covers the price, else the store.
    if (goldCovers(id)) {
        sellForGold(id);
    } else {
        Pay::getInstance()->cPay(payCodeOfProp(id));
    }
}

void ShopLayer::sellForGold(int id) {
    // Payment comes first: if spendGold refuses, no prop is added and nothing on the screen
    // changes.
    if (!GameData::shareGameData()->spendGold(pPrices[id])) return;
    // The gold label is updated here because refreshRows leaves it alone; the count label follows
    // at the next refreshRows.
    if (m_goldLabel) m_goldLabel->setString(stringf("%d", GameData::mUserGold));
    GameData::shareGameData()->addProp(id, 1);
    // One purchase can change all the rows: if 3 gold falls to 1, each price of 2 turns to the
    // store's mark.
    showPrices();
}

void ShopLayer::clickBack(Node*) {
    // Leaving the parent can drop the last other reference to this layer, so this one keeps it
    // alive until the method returns.
    Ref<ShopLayer> keep(this);
    if (auto* scene = dynamic_cast<MainMenuScene*>(getParent())) {
        scene->closeShop();
    } else {
        log("ShopLayer::clickBack: the shop is not in a main-menu scene");
    }
    log("ShopLayer::clickBack");
    removeAllChildren(true);
    // The labels and tags went with the children, so their pointers are cleared for the null
    // checks in the refresh methods.
    m_goldLabel = nullptr;
    for (CharMapLabel*& label : m_countLabels) label = nullptr;
    for (PriceTags& tags : m_prices) tags = {};
    removeFromParent(true);
}

void ShopLayer::keyBackClicked() { clickBack(nullptr); }

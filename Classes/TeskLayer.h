// TeskLayer: the block board of a level. A grid of 13 rows by 8 columns of
// blocks that rises every frame and takes a new bottom row each time the
// bottom row has risen one cell; the target shape is shown on the HUD, a
// touch on a block tests the shape there and lifting the finger destroys
// the matched group. Also the board side of the props and the item drops,
// and the feedback: the limit line and its warning, the shake of a block
// where the target does not fit, the new target's pop and the hint (its
// own class, BoardHint).
// The board reaches the level-play scene as its parent.
#pragma once

#include <vector>

#include "BoardHint.h"
#include "BoardModel.h"
#include "PraiseWords.h"
#include "Shapes.h"
#include "Tesk.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Scene.h"

class DangerWarning;
class FirstMovePointer;
class GameScene;

class TeskLayer : public eng::Layer {
public:
    using Board = BoardModel<Tesk>;
    static constexpr int kRows = Board::kRows;
    static constexpr int kColumns = Board::kColumns;
    static constexpr float kCellSize = 80.0f;
    // Tips and the hint's glows draw at their block's row plus this.
    static constexpr int kTipZ = 20;

    static TeskLayer* create();

    ~TeskLayer() override;
    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    // A touch that did not lift on the board (it was paused meanwhile) breaks nothing.
    void onTouchCancelled(eng::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // --- the board cycle ---
    void initData();
    // Reads the level speed from the scene and builds the starting rows.
    void initProperties();
    Tesk* addTesk(int id, Cell cell, eng::Vec2 position);
    void addTesks();
    void addFirstMovePointer();
    void creatNew();
    void tesksMoveDown();
    void checkGameOver();
    void scale(float dt);
    void timeUp();
    // Takes the time warning away (the GAME OVER banner takes its place).
    void stopTimeUp();
    void gameOver();

    // --- shapes, tips and matching ---
    void createELSTYPE();
    ELSTYPE createELSTYPE_byLv();
    void checkTeskRound(Cell cell, ELSTYPE kind);
    eng::RefList<Tesk>* checkTeskRound_0(Cell cell);
    eng::RefList<Tesk>* checkTeskRound_1(Cell cell);
    eng::RefList<Tesk>* checkTeskRound_2(Cell cell);
    eng::RefList<Tesk>* checkTeskRound_3(Cell cell);
    eng::RefList<Tesk>* checkTeskRound_4(Cell cell);
    eng::RefList<Tesk>* checkTeskRound_5(Cell cell);
    eng::RefList<Tesk>* checkTeskRound_6(Cell cell);
    // The model's match at the cell: the touched block and its three
    // partners in the candidate list, or an empty list.
    eng::RefList<Tesk>* checkTeskRound_base(Cell cell, ELSTYPE kind);
    bool dealWithTouch(eng::Vec2 p);
    void showTipTesks();
    void updateTipTesks();
    void destroyTipTesks();
    void destroyTesks();
    void destroyTeskByMapPos(Cell cell);
    void teskAnim(int id, eng::Vec2 position);
    // Removes `data` from the board, stopping its actions: every board effect ends with it.
    void teskAnim_over(eng::Node* node, void* data);
    void checkLine(eng::Node* node);
    void scoreAnim(eng::Vec2 position);

    // --- props and items ---
    int getRandomItemId();
    void pickUpAItem(int itemId, eng::Vec2 p);
    bool useProp_lightning(eng::Vec2 t);
    void destroyTesks_lightning(Cell cell);
    void useProp_lightning_create(eng::Vec2 t);
    void useProp_lightning_over(eng::Node* node, void* data);
    bool useProp_bomb(eng::Vec2 t);
    void useProp_bomb_create(eng::Vec2 t);
    void useProp_bomb_anim_over(eng::Node* node, void* data);
    void useProp_up();
    void scoreAnimProp(eng::Vec2 p, int points);

    // The occupied cell under a point, by the grid of the block in cell
    // (0, 0), or Cell::none().
    Cell cellAt(eng::Vec2 p) const;
    // The same, but (0, 0) when no occupied cell is under the point.
    Cell getMapPos(eng::Vec2 p);

    // --- feedback ---
    // A touch on a block where the target does not fit: the block shakes.
    void shakeNoFit(Tesk* block);
    void shakeNoFitDone(eng::Node* block);
    // Finds a group where the target fits, every block of it on screen,
    // highest first; false when there is none. Changes nothing.
    bool findFit(ELSTYPE kind, Tesk* group[4]) const;
    // A block is on screen when its centre is between the HUD's bars.
    static bool isShown(const Tesk* block);
    // The hint's glows and the blocks they are on (4 or none).
    const eng::RefList<eng::Sprite>& getHints() const { return m_hint.glows(); }
    const eng::RefList<Tesk>& getHintGroup() const { return m_hint.group(); }
    // The first level's "Touch here" pointer, or null on other levels.
    FirstMovePointer* getFirstMovePointer() const { return m_pointer; }
    const PraiseWords& getPraise() const { return m_praise; }
    DangerWarning* getDangerWarning() const { return m_danger; }

    // --- inspection ---
    // Where the blocks are, and the rules they follow.
    const Board& model() const { return m_model; }
    // The block of a cell, or null for an empty or off-board cell.
    Tesk* getTesk(int column, int row) const;
    ELSTYPE getTargetKind() const { return m_elsType; }
    void setTargetKind(ELSTYPE kind) { m_elsType = kind; }
    eng::Sprite* getTargetPicture() const { return m_elsSprite.get(); }
    const eng::RefList<Tesk>& getCandidates() const { return m_candidates; }
    const eng::RefList<eng::Sprite>& getTips() const { return m_tips; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    // Takes a block off the board with no effect, score or item (test set-ups).
    void clearCell(int column, int row);
    // The level-play scene the board is on, or null (logged).
    GameScene* gameScene() const;

protected:
    TeskLayer() = default;

private:
    int levelRow() const;
    // The rectangle cellAt tests for a cell.
    eng::Rect cellRect(int column, int row) const;
    void runScoreLabel(eng::Node* label, eng::Vec2 p);
    // Spare item pictures, made with the board so that a row entry allocates nothing.
    void makeItemPictures();
    // The picture of item `item` for a new block: a spare one whose block has
    // gone, made as good as new, or else a new one the board keeps.
    eng::Sprite* itemPicture(int item);
    // The block whose own rectangle holds a point (a block sliding down is
    // found where it is drawn, unlike cellAt), first by row then column; null
    // for none.
    Tesk* blockAt(eng::Vec2 p) const;
    // A block a prop clears: it scores, and breaks unless in the entering row.
    void breakByProp(Cell cell);
    float highestBlockY() const;

    Board m_model;  // the blocks are children of the board
    ELSTYPE m_elsType = kShapeStraight;
    eng::Ref<eng::Sprite> m_elsSprite;  // a child of the HUD panel
    eng::RefList<Tesk> m_candidates;
    eng::RefList<eng::Sprite> m_tips;
    float m_speed = 0.0f;
    DangerWarning* m_danger = nullptr;
    // A gentle highlight on one group where the target fits, after a while without a match.
    BoardHint m_hint{*this};
    FirstMovePointer* m_pointer = nullptr;
    PraiseWords m_praise{*this};
    // Every item picture made: on a block, or spare once its block has gone.
    std::vector<eng::Ref<eng::Sprite>> m_itemPictures;
};

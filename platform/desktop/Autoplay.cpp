/*
 * Runs a plan of levels and seeds as a small state machine stepped around each engine frame.
 * Before the frame it starts a run, presses play or picks a move, and sends the queued touches
 * that are due; after the frame it counts matches and looks for the result banner. Moves and props
 * never act on the board directly but only add touches to one queue, and no new move is chosen
 * until that queue is empty. The frame counter paces everything, so the two steps must alternate,
 * one pair per frame.
 */
#include "Autoplay.h"

#include <cstdlib>

#include "DesktopInput.h"

#include "GameData.h"
#include "GameScene.h"
#include "LevelData.h"
#include "LevelStart.h"
#include "MoveChooser.h"
#include "PanelLayer.h"
#include "ReadyLayer.h"
#include "TeskLayer.h"
#include "engine/base/Geometry.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {

constexpr long kFramesPerSecond = 60;
// A finger rests this long on a block before it lifts.
constexpr long kHoldFrames = 6;
// With no match in sight, look again this often.
constexpr long kLookAgainFrames = 15;
// A run that has gone on this long is stopped and reported unfinished.
constexpr long kLongestRunFrames = 20 * 60 * kFramesPerSecond;
// The highest block above this line is a danger a player with props answers.
constexpr float kDangerY = 720.0f;

const char* modeName(int mode) {
    switch (mode) {
        case kGameModeTime: return "survive";
        case kGameModeTimeScore: return "countdown";
        case kGameModeScore: return "score";
        default: return "unknown";
    }
}

Vec2 centreOf(const Node& node) {
    const Size size = node.getContentSize();
    return node.convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

Vec2 centreOf(const Rect& r) { return Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

// Searches depth first and counts the node itself, so the result is the first item in child order.
MenuItem* firstMenuItem(Node* node) {
    if (!node) return nullptr;
    if (auto* item = dynamic_cast<MenuItem*>(node)) return item;
    for (Node* child : node->getChildren()) {
        if (MenuItem* item = firstMenuItem(child)) return item;
    }
    return nullptr;
}

// A node at rest can still hold a moving child, so the whole subtree is searched.
bool stillMoving(const Node& node) {
    if (node.numberOfRunningActions() > 0) return true;
    for (const Node* child : node.getChildren()) {
        if (stillMoving(*child)) return true;
    }
    return false;
}

// Buttons are told apart by their tag, which holds the prop id; a disabled button counts as
// missing.
MenuItem* propButton(PanelLayer* panel, int propId) {
    Menu* menu = panel ? panel->getPropMenu() : nullptr;
    if (!menu) return nullptr;
    for (Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->getTag() == propId && item->isEnabled()) return item;
    }
    return nullptr;
}

// The HUD's bars and buttons take a touch before the board does.
bool underHud(PanelLayer* panel, Vec2 p) {
    if (!panel) return false;
    if (panel->coversPoint(p)) return true;
    for (Menu* menu : {panel->getPropMenu(), panel->getPauseMenu()}) {
        if (!menu) continue;
        for (Node* child : menu->getChildren()) {
            if (child->worldBox().containsPoint(p)) return true;
        }
    }
    return false;
}

// A block whose centre is off the screen or under the HUD stays occupied, so it still counts for
// the shape, but is not touchable.
BoardPicture pictureOf(TeskLayer& board, PanelLayer* panel) {
    BoardPicture picture;
    const Size win = Director::shared().getWinSize();
    for (int r = 0; r < BoardPicture::kRows; ++r) {
        for (int c = 0; c < BoardPicture::kColumns; ++c) {
            const Tesk* block = board.model().at(c, r);
            if (!block) continue;
            picture.occupied[r][c] = true;
            const Vec2 p = centreOf(*block);
            const bool onScreen = p.x > 0 && p.x < win.width && p.y > 0 && p.y < win.height;
            picture.touchable[r][c] = onScreen && !underHud(panel, p);
        }
    }
    return picture;
}

// The touchable block highest on the board.
std::optional<Cell> highestBlock(const BoardPicture& picture) {
    // Goes from the top row down to row 1; a touchable block in row 0 is not reported.
    for (int r = BoardPicture::kRows - 1; r > 0; --r) {
        for (int c = 0; c < BoardPicture::kColumns; ++c) {
            if (picture.touchable[r][c]) return Cell{c, r};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string describe(const LevelRun& run) {
    std::string goal;
    if (run.mode == kGameModeTime) goal = stringf("%ds", run.targetTime);
    if (run.mode == kGameModeScore) goal = stringf("%d", run.targetScore);
    if (run.mode == kGameModeTimeScore) goal = stringf("%d/%ds", run.targetScore, run.targetTime);
    const char* result = !run.finished ? "unfinished" : run.won ? "won" : "lost";
    return stringf("level=%d seed=%ld mode=%s goal=%s speed=%.2f result=%s score=%d seconds=%.1f matches=%d stuck=%d",
                   run.level, run.seed, modeName(run.mode), goal.c_str(), static_cast<double>(run.speed), result,
                   run.score, run.seconds, run.matches, run.stuck);
}

Autoplay::Autoplay(AutoplayPlan plan, std::function<void(const LevelRun&)> report)
    : plan_(plan), report_(std::move(report)), level_(plan.firstLevel), seed_(plan.firstSeed) {}

Autoplay::~Autoplay() = default;

bool Autoplay::sceneShown() const { return scene_ && Director::shared().getRunningScene() == scene_.get(); }

// Touches go out last, so one queued for the current frame by the phase step is sent before that
// same frame runs. A phase change takes effect on the next call.
void Autoplay::beforeFrame() {
    switch (phase_) {
        case Phase::Start: startRun(); break;
        case Phase::Ready: pressPlay(); break;
        case Phase::Playing: play(); break;
    }
    sendDueTouches();
}

bool Autoplay::afterFrame() {
    // The touch down went in just before this frame, so its effect shows now. This must come
    // before the counter moves on, or the frames would no longer agree.
    if (phase_ == Phase::Playing && frame_ == checkTipsFrame_) {
        TeskLayer* board = scene_->getTeskLayer();
        if (board && board->getTips().size() == 4) ++run_.matches;
    }
    ++frame_;
    if (phase_ != Phase::Playing) return true;
    if (const std::optional<bool> won = shownResult()) {
        finishRun(true, *won);
        return nextRun();
    }
    // The limit is 20 * 60 * 60 = 72000 frames, counted from the board's first frame and not from
    // the start of the run.
    if (playFrame_ >= 0 && frame_ - playFrame_ > kLongestRunFrames) {
        finishRun(false, false);
        return nextRun();
    }
    return true;
}

void Autoplay::startRun() {
    // Each run starts from its own seed, so one line can be played again alone.
    srand48(seed_);
    // Touches left from an abandoned run would otherwise land on the new board.
    touches_.clear();
    // The plan counts levels from 1 and the stage from 0, so level 12 starts stage 11.
    startOnReadyBoard(level_ - 1);
    scene_ = GameScene::mGameScene;
    run_ = LevelRun{};
    run_.level = level_;
    run_.seed = seed_;
    playFrame_ = -1;
    checkTipsFrame_ = -1;
    stuckNow_ = false;
    phase_ = Phase::Ready;
}

// Waits until the ready layer is at rest, because the tap point is taken once from the button's
// present place.
void Autoplay::pressPlay() {
    if (!sceneShown()) return;
    ReadyLayer* ready = scene_->getReadyLayer();
    if (!ready || stillMoving(*ready) || !touches_.empty()) return;
    MenuItem* playButton = firstMenuItem(ready);
    if (!playButton) return;
    tap(centreOf(playButton->worldBox()), frame_);
    phase_ = Phase::Playing;
}

void Autoplay::play() {
    if (!sceneShown()) {
        // Someone left the level in the window: play it again from the start.
        phase_ = Phase::Start;
        return;
    }
    TeskLayer* board = scene_->getTeskLayer();
    if (!board || scene_->getGameIsDone()) return;
    // Done once per run, on the first frame that has a board. A pace of 1500 ms gives 1500 * 60 /
    // 1000 = 90 frames before the first move.
    if (playFrame_ < 0) {
        playFrame_ = frame_;
        readLevel();
        if (plan_.paceMs) nextMoveFrame_ = frame_ + *plan_.paceMs * kFramesPerSecond / 1000;
    }
    if (!plan_.paceMs || frame_ < nextMoveFrame_ || !touches_.empty()) return;
    move(*board, pictureOf(*board, scene_->getPanelLayer()));
}

// Targets keep their 0 when there is no table or the stage lies outside it.
void Autoplay::readLevel() {
    run_.mode = GameScene::getGameMode();
    run_.speed = scene_->getLevelSpeed();
    GameData* table = scene_->getLevelTable();
    const int stage = scene_->getCurStage();
    if (!table || stage < 0 || stage >= table->levelCount()) return;
    run_.targetTime = table->levelAt(stage)->getTime();
    run_.targetScore = table->levelAt(stage)->getScore();
}

// Needs a pace in the plan, which play() has checked. Props are tried first, even when a cell
// fits, and are told whether the board is stuck.
void Autoplay::move(TeskLayer& board, const BoardPicture& picture) {
    const std::optional<Cell> cell = MoveChooser::choose(picture, board.getTargetKind());
    const bool moved = (plan_.props && useProp(board, picture, !cell)) || cell;
    if (!moved) {
        // Counts a stuck spell once: three fruitless looks in a row, 15 frames apart, add 1 and
        // not 3.
        if (!stuckNow_) ++run_.stuck;
        stuckNow_ = true;
        nextMoveFrame_ = frame_ + kLookAgainFrames;
        return;
    }
    stuckNow_ = false;
    nextMoveFrame_ = frame_ + *plan_.paceMs * kFramesPerSecond / 1000;
    // This must stay ahead of the lines below, since a prop can take the move when there is no
    // cell to read.
    if (!touches_.empty()) return;  // a prop took this move
    const Vec2 p = centreOf(*board.getTesk(cell->column, cell->row));
    touches_.push_back({frame_, true, p});
    touches_.push_back({frame_ + kHoldFrames, false, p});
    checkTipsFrame_ = frame_;
}

// A player with props: the hourglass or a chain when the blocks come near
// the top, a board move (or a chain) when no shape fits.
bool Autoplay::useProp(TeskLayer& board, const BoardPicture& picture, bool stuck) {
    const std::optional<Cell> top = highestBlock(picture);
    const bool danger = top && centreOf(*board.getTesk(top->column, top->row)).y > kDangerY;
    if (!danger && !stuck) return false;
    PanelLayer* panel = scene_->getPanelLayer();
    // Checks the stock and the button; press relies on it, as it uses the button without a null
    // test.
    auto have = [&](PropId id) { return GameData::shareGameData()->getPropNum(id) > 0 && propButton(panel, id); };
    auto press = [&](PropId id) { tap(centreOf(propButton(panel, id)->worldBox()), frame_); };
    if (danger && run_.mode == kGameModeTime && have(kPropHourglass)) {
        press(kPropHourglass);
        return true;
    }
    if (stuck && have(kPropBoardMove)) {
        press(kPropBoardMove);
        return true;
    }
    // These props need a target: the button goes down at frame_ and up one frame later, then the
    // block is tapped at frame_ + 2 and released at frame_ + 3.
    for (PropId id : {kPropLightning, kPropBomb}) {
        if (!top || !have(id)) continue;
        press(id);
        tap(centreOf(*board.getTesk(top->column, top->row)), frame_ + 2);
        return true;
    }
    return false;
}

// Touches must be added in frame order, because sending looks only at the front of the queue.
void Autoplay::tap(Vec2 point, long frame) {
    touches_.push_back({frame, true, point});
    touches_.push_back({frame + 1, false, point});
}

void Autoplay::sendDueTouches() {
    while (!touches_.empty() && touches_.front().frame <= frame_) {
        DesktopInput::touch(touches_.front().down ? app::TouchAction::Down : app::TouchAction::Up,
                            touches_.front().point);
        touches_.pop_front();
    }
}

// Read from the banner that drops when the level is decided.
std::optional<bool> Autoplay::shownResult() const {
    // Before the board has appeared there is no result, which also keeps the run's length from
    // being measured from -1.
    if (!scene_ || playFrame_ < 0) return std::nullopt;
    for (const Node* child : scene_->getChildren()) {
        const auto* banner = dynamic_cast<const Sprite*>(child);
        if (!banner) continue;
        if (banner->getPictureName() == "g_pass.png") return true;
        if (banner->getPictureName() == "g_over.png") return false;
    }
    return std::nullopt;
}

// Time is counted in frames, not by the wall clock: 2160 frames are 36.0 seconds at any running
// speed.
void Autoplay::finishRun(bool finished, bool won) {
    run_.finished = finished;
    run_.won = won;
    run_.score = scene_->getm_gameScore();
    run_.seconds = static_cast<double>(frame_ - playFrame_) / kFramesPerSecond;
    if (report_) report_(run_);
}

// Seeds are the inner loop. With levels 1 to 2, first seed 5 and 3 seeds, level 1 plays 5, 6 and
// 7, then level 2 starts again at 5.
bool Autoplay::nextRun() {
    phase_ = Phase::Start;
    if (++seed_ < plan_.firstSeed + plan_.seeds) return true;
    seed_ = plan_.firstSeed;
    return ++level_ <= plan_.lastLevel;
}

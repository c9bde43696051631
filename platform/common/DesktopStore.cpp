/*
 * Answers a purchase request according to the current store mode, which is shared by the whole
 * program along with the note shown in the question. Approve and decline report at once, while ask
 * lays a panel over the game and lets its buttons or its closing decide. All of these outcomes
 * meet in one helper that calls the payment entry points on the next frame.
 */
#include "DesktopStore.h"

#include "AppEntry.h"
#include "DesktopLook.h"
#include "PayBase.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/ui/ModalPanel.h"

using namespace eng;

namespace {

StoreMode storeMode = StoreMode::Ask;
// Read when a panel is built, so a change shows from the next question on.
std::string storeNote = "Desktop test store: nothing is charged.";

// The code and result are captured by value because the callback runs after this call has
// returned.
void reportNextFrame(int code, bool paid) {
    Director::shared().callNextFrame([code, paid] {
        log("DesktopStore: product %d %s", code, paid ? "paid" : "not paid");
        if (paid) {
            app::payOk(code);
        } else {
            app::payFail(code);
        }
    });
}

void ask(int code) {
    const DesktopProduct product = desktopProduct(code);
    ModalPanel* panel = ModalPanel::create(
        product.name, {product.gives, storeNote},
        {{"Confirm", [code] { reportNextFrame(code, true); }}, {"Cancel", [code] { reportNextFrame(code, false); }}},
        [code] { reportNextFrame(code, false); }, desktopLook());
    // Without a panel nobody could answer, so the request is declined rather than left open.
    if (!panel) {
        logWarning("DesktopStore: no panel for product %d, declined", code);
        reportNextFrame(code, false);
        return;
    }
    Director::shared().setOverlay(panel);
}

}  // namespace

// The texts are string literals, so the returned pointers stay valid for the whole program.
DesktopProduct desktopProduct(int code) {
    switch (code) {
        case kPayLightning: return {"Lightning", "Gives 1 lightning"};
        case kPayHourglass: return {"Hourglass", "Gives 1 hourglass (+10 s)"};
        case kPayBomb: return {"Bomb", "Gives 1 bomb"};
        case kPayBoardMove: return {"Board move", "Gives 1 board move"};
        case kPayGiftLucky: return {"Lucky pack", "Gives 1 lightning and 1 hourglass"};
        case kPayGiftFavorable: return {"Favourable pack", "Gives 10 bombs and 10 board moves"};
        default: return {"Unknown product", "Gives nothing"};
    }
}

void DesktopStore::setMode(StoreMode mode) { storeMode = mode; }

void DesktopStore::setStoreNote(const std::string& note) { storeNote = note; }

StoreMode DesktopStore::mode() { return storeMode; }

void DesktopStore::request(int code) {
    switch (storeMode) {
        case StoreMode::Ask:
            log("DesktopStore: product %d, asking", code);
            ask(code);
            break;
        case StoreMode::Approve:
            log("DesktopStore: product %d, approved", code);
            reportNextFrame(code, true);
            break;
        case StoreMode::Decline:
            log("DesktopStore: product %d, declined", code);
            reportNextFrame(code, false);
            break;
    }
}

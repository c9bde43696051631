/*
 * Builds short text panels and lays them over the running scene through the Director, both pages
 * sharing one helper.
 */
#include "DesktopPages.h"

#include "DesktopLook.h"

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/ui/ModalPanel.h"

using namespace eng;

namespace {

// The page has no buttons and no callback, and when no panel can be made the screen simply stays
// as it was.
void showPage(const std::string& title, const std::vector<std::string>& lines) {
    if (ModalPanel* page = ModalPanel::create(title, lines, {}, nullptr, desktopLook())) {
        Director::shared().setOverlay(page);
    }
}

}  // namespace

void DesktopPages::showAbout() {
    showPage("Blockrise", {std::string("Version ") + kGameVersion, "A block puzzle by the Blockrise team.",
                           "Art, sounds and levels made by our tools.", "Tap to close"});
}

void DesktopPages::showMoreGames() { showPage("More games", {"There are no more games yet.", "Tap to close"}); }

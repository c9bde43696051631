/*
 * Forwards purchase and service requests to static methods of the platform class, with PayBase's
 * methods as thin wrappers. Only a purchase leaves state behind: its code and the outstanding
 * mark.
 */
#include "PayBase.h"

#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"

using namespace eng;

extern "C" {

void pay(int code) {
    if (PlatformBridge::shared().callStaticVoidInt(kPayClass, "payjni", "(I)V", code)) log("pay");
}

void moreGame() {
    if (PlatformBridge::shared().callStaticVoid(kPayClass, "platformRequest", "()V")) log("moreGame");
}

void about() {
    if (PlatformBridge::shared().callStaticVoid(kPayClass, "about", "()V")) log("about");
}

void exitGame() {
    SettingsStore::shared().flush();  // the platform ends the process
    if (PlatformBridge::shared().callStaticVoid(kPayClass, "exitGame", "()V")) log("exitGame");
}

}  // extern "C"

void PayBase::cPay(int code) {
    // Both members are set before the call, so a report arriving while pay() still runs finds
    // them.
    m_lastPayCode = code;
    m_payOutstanding = true;
    pay(code);
}

void PayBase::cAbout() { about(); }

void PayBase::cMoreGame() { moreGame(); }

void PayBase::cExitGame() { exitGame(); }

#include "Pay.h"

#include "GameData.h"
#include "PersonalAudioEngine.h"
#include "engine/data/Notifications.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"

using namespace eng;

Pay* Pay::instance = nullptr;

Pay* Pay::getInstance() {
    if (!instance) instance = new Pay();
    return instance;
}

void Pay::payOK(int) {
    log("payOK");
    // Each request is credited once: a report repeated by the store, or one
    // that arrives with nothing asked for, gives nothing.
    if (!m_payOutstanding) {
        log("payOK: no purchase outstanding; report ignored");
        return;
    }
    m_payOutstanding = false;
    // The platform's code is not trusted: the product is the one we asked for.
    credit(m_lastPayCode);
}

void Pay::payFail(int) { log("payFail"); }

void Pay::setJniMusic(bool on) {
    setMusicFlag(on);
    m_soundFlag = on;
    const float volume = on ? 1.0f : 0.0f;
    PersonalAudioEngine::sharedEngine()->setBackgroundMusicVolume(volume);
    PersonalAudioEngine::sharedEngine()->setEffectsVolume(volume);
}

void Pay::payGift(int code) { cPay(code); }

bool Pay::isGetGiftLuckly() const { return SettingsStore::shared().getBool(kKeyGiftLucky, kDefaultGiftLucky); }

bool Pay::isGetGiftFavorable() const {
    return SettingsStore::shared().getBool(kKeyGiftFavorable, kDefaultGiftFavorable);
}

void Pay::reset() {
    m_lastPayCode = kNoPayCode;
    m_payOutstanding = false;
    m_musicFlag = true;
    m_soundFlag = true;
}

void Pay::credit(int code) {
    GameData* data = GameData::shareGameData();
    creditProps(data, code);
    // After the gift's own notice: whoever shows counts reads the new ones.
    NotificationCenter::shared().post(kPropsCreditedNotice);
}

void Pay::creditProps(GameData* data, int code) {
    if (isPropPayCode(code)) {
        data->addProp(propOfPayCode(code), 1);
        return;
    }
    switch (code) {
        case kPayGiftLucky:
            data->addProp(kPropLightning, 1);
            data->addProp(kPropHourglass, 1);
            SettingsStore::shared().setBool(kKeyGiftLucky, true);
            NotificationCenter::shared().post(kGiftOkNotice);
            break;
        case kPayGiftFavorable:
            data->addProp(kPropBomb, 10);
            data->addProp(kPropBoardMove, 10);
            SettingsStore::shared().setBool(kKeyGiftFavorable, true);
            NotificationCenter::shared().post(kGiftOkNotice);
            break;
        default: break;
    }
}

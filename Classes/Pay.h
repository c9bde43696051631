// Pay: the one payment bridge of the game. Credits a successful purchase
// of the last requested product to the shared inventory, once per request, records bought
// gift packs in the settings store and announces them with "GIFT_OK";
// holds the sound flag beside the base's music flag.
#pragma once

#include "PayBase.h"

class GameData;

// Posted after every credited purchase, once the counts are stored.
inline constexpr const char* kPropsCreditedNotice = "PROPS_CREDITED";
// Posted when a gift pack has been paid and credited.
inline constexpr const char* kGiftOkNotice = "GIFT_OK";

class Pay : public PayBase {
public:
    // Created on first use, never destroyed.
    static Pay* getInstance();

    void payOK(int code) override;
    void payFail(int code) override;
    void setJniMusic(bool on) override;

    // Requests gift pack 5 or 6.
    void payGift(int code);
    bool isGetGiftLuckly() const;
    bool isGetGiftFavorable() const;

    bool getSoundFlag() const { return m_soundFlag; }
    void setSoundFlag(bool on) { m_soundFlag = on; }

    // Back to the values at program start: no request yet, music and sound on.
    void reset();

private:
    Pay() = default;
    ~Pay() = default;
    void credit(int code);
    void creditProps(GameData* data, int code);

    bool m_soundFlag = true;

    static Pay* instance;
};

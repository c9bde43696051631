// PayBase: the native side of the platform's payment and service class
// "android/pay/PayQuillo". It sends the requests (purchase by product code,
// more games, about, quit) through the engine's platform bridge and keeps
// the last requested product code and the music flag; the results come
// back through the three virtual operations.
#pragma once

// The platform's payment and service class, as the bridge names it.
inline constexpr const char* kPayClass = "android/pay/PayQuillo";

// Requests to the platform class; each logs its own name once the call was
// made, and does nothing when the class or the method is missing.
extern "C" {
void pay(int code);
void moreGame();
void about();
void exitGame();
}

// Purchase codes: one unit of prop 0 to 3, then the two gift packs.
enum PayCode {
    kPayLightning = 1,
    kPayHourglass = 2,
    kPayBomb = 3,
    kPayBoardMove = 4,
    kPayGiftLucky = 5,
    kPayGiftFavorable = 6,
};

inline constexpr int kNoPayCode = -1;

// One unit of prop 0 to 3 is product 1 to 4.
constexpr int payCodeOfProp(int propId) { return kPayLightning + propId; }
constexpr bool isPropPayCode(int code) { return code >= kPayLightning && code <= kPayBoardMove; }
// The prop of product 1 to 4.
constexpr int propOfPayCode(int code) { return code - kPayLightning; }

class PayBase {
public:
    virtual void payOK(int code) = 0;
    virtual void payFail(int code) = 0;
    virtual void setJniMusic(bool on) = 0;

    // Remembers code as the last requested one, outstanding until a success
    // report credits it, then asks the platform to sell it.
    void cPay(int code);
    void cAbout();
    void cMoreGame();
    void cExitGame();

    int getLastPayCode() const { return m_lastPayCode; }
    // Whether the last request still waits for its success report.
    bool hasOutstandingPay() const { return m_payOutstanding; }
    bool getMusicFlag() const { return m_musicFlag; }
    void setMusicFlag(bool on) { m_musicFlag = on; }

protected:
    PayBase() = default;
    ~PayBase() = default;

    int m_lastPayCode = kNoPayCode;
    bool m_payOutstanding = false;
    bool m_musicFlag = true;
};

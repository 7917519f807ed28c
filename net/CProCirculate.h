#pragma once
// The request senders. NetIF holds one current sender: the offline one
// (CProCirculateCC) until a connect request, the online one
// (CProCirculateCS) from then until the link is lost. Which one is current
// decides what a character action does: offline a move is answered locally,
// online it becomes a request to the game server.
#include <cstdint>

class CActionState;
class CCharacter;
class NetIF;
struct stAttrChange;
struct stNetChangeChaPart;

class CProCirculate {
public:
    explicit CProCirculate(NetIF* owner) : m_pNetIF(owner) {}
    virtual ~CProCirculate() = default;
    CProCirculate(const CProCirculate&) = delete;
    CProCirculate& operator=(const CProCirculate&) = delete;

    // A character begins an action of a kind with the kind's parameter
    // block; the state (or null) waits for the answer.
    virtual void BeginAction(CCharacter*, int, void*, CActionState*) {}
    virtual void EndAction(CActionState*) {}

    bool Connect(const char* host, uint16_t port, uint32_t timeOutMs);
    void Disconnect(int reason);
    void Say(const char* text);
    // The marked attribute points among 25 to 30; nothing when none is.
    void SynAttr(const stAttrChange& changes);
    void SkillUpgrade(int16_t skillId, uint8_t levels);

    // ---- the login road and the account requests ----
    // The login request (431) answering the challenge; an account or
    // password over 99 bytes is logged and nothing is sent.
    void Login(const char* account, const char* password, const char* ticket);
    // 432 as a call, waiting up to 3000 ms for the reply; the caller
    // disconnects afterwards.
    void Logout();
    void BeginPlay(const char* name);
    void EndPlay();
    void NewCha(const char* name, const char* city, const stNetChangeChaPart& look);
    // The digest is the upper-case MD5 text of the second password.
    void DelCha(const char* name, const char* digest);

protected:
    NetIF* m_pNetIF;
};

// Online: an action is a request to the game server, whose answer drives
// the waiting state.
class CProCirculateCS : public CProCirculate {
public:
    using CProCirculate::CProCirculate;
    void BeginAction(CCharacter* cha, int kind, void* param, CActionState* state) override;
    void EndAction(CActionState* state) override;
};

// Offline: a walk is answered at once, so a character walks before any
// connection exists.
class CProCirculateCC : public CProCirculate {
public:
    using CProCirculate::CProCirculate;
    void BeginAction(CCharacter* cha, int kind, void* param, CActionState* state) override;
    void EndAction(CActionState* state) override;
};

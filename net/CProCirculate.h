#pragma once
// The request senders. NetIF holds one current sender: the offline one
// (CProCirculateCC) until a connect request, the online one
// (CProCirculateCS) from then until the link is lost. Which one is current
// decides what a character action does: offline a move is answered locally,
// online it becomes a request to the game server.
class NetIF;

class CProCirculate {
public:
    explicit CProCirculate(NetIF* owner) : m_pNetIF(owner) {}
    virtual ~CProCirculate() = default;
    CProCirculate(const CProCirculate&) = delete;
    CProCirculate& operator=(const CProCirculate&) = delete;

protected:
    NetIF* m_pNetIF;
};

class CProCirculateCS : public CProCirculate {
public:
    using CProCirculate::CProCirculate;
};

class CProCirculateCC : public CProCirculate {
public:
    using CProCirculate::CProCirculate;
};

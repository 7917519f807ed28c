#pragma once
// The NPC forge window: forging gems into items and milling sockets.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation and only keeps what the server
// asks of the window.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CForgeMgr : public CUIInterface {
public:
    enum eForgeKind : uint8_t { kForging = 0, kMilling = 1 };
    // What the server last said of the window's work.
    enum eResult : uint8_t { kNoResult = 0, kClosed, kSuccess, kFailed };

    void ShowForge(bool show, eForgeKind kind)
    {
        m_bShown = show;
        m_eKind = kind;
    }
    // The server's question before forging, with its cost.
    void ShowForgeAsk(int32_t value) { m_nAskValue = value; }
    void ForgeClose()
    {
        m_eResult = kClosed;
        m_bShown = false;
    }
    void ForgeSuccess(uint32_t chaId) { _Result(kSuccess, chaId); }
    void ForgeFailed(uint32_t chaId) { _Result(kFailed, chaId); }
    void CloseForm() override { m_bShown = false; }

    bool IsShown() const { return m_bShown; }
    eForgeKind GetKind() const { return m_eKind; }
    int32_t GetAskValue() const { return m_nAskValue; }
    eResult GetResult() const { return m_eResult; }
    uint32_t GetResultChaID() const { return m_dwResultCha; }

private:
    void _Result(eResult result, uint32_t chaId)
    {
        m_eResult = result;
        m_dwResultCha = chaId;
    }

    bool m_bShown = false;
    eForgeKind m_eKind = kForging;
    int32_t m_nAskValue = 0;
    eResult m_eResult = kNoResult;
    uint32_t m_dwResultCha = 0;
};

} // namespace GUI

extern GUI::CForgeMgr g_stForgeMgr;

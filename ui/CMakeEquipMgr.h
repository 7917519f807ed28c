#pragma once
// The equipment-making window: a scroll and up to four materials.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation and only keeps what the server
// asks of the window.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CMakeEquipMgr : public CUIInterface {
public:
    // What the server last said of the window's work.
    enum eResult : uint8_t { kNoResult = 0, kClosed, kSuccess, kFailed };

    // The kind of making the window's requests name (2, 4, 5 or 6).
    void SetType(int type) { m_nType = type; }
    void ShowMakeEquip(bool show) { m_bShown = show; }
    // The server's question before making, with its cost.
    void ShowMakeAsk(int32_t value) { m_nAskValue = value; }
    void MakeClose()
    {
        m_eResult = kClosed;
        m_bShown = false;
    }
    void MakeSuccess(uint32_t chaId) { _Result(kSuccess, chaId); }
    void MakeFailed(uint32_t chaId) { _Result(kFailed, chaId); }
    void CloseForm() override { m_bShown = false; }

    int GetType() const { return m_nType; }
    bool IsShown() const { return m_bShown; }
    int32_t GetAskValue() const { return m_nAskValue; }
    eResult GetResult() const { return m_eResult; }
    uint32_t GetResultChaID() const { return m_dwResultCha; }

private:
    void _Result(eResult result, uint32_t chaId)
    {
        m_eResult = result;
        m_dwResultCha = chaId;
    }

    int m_nType = 0;
    bool m_bShown = false;
    int32_t m_nAskValue = 0;
    eResult m_eResult = kNoResult;
    uint32_t m_dwResultCha = 0;
};

} // namespace GUI

extern GUI::CMakeEquipMgr g_stMakeEquipMgr;

#pragma once
// The team PK window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation, and the challenge and whether
// the window shows are only kept.
#include "ui/CUIInterface.h"

#include <cstdint>
#include <string>

// A team PK challenge: the entries of team 0 first, then those of team 1.
struct stTeamPKInfo {
    static constexpr int kMaxEntries = 10;
    static constexpr int kMaxSide = 5;

    struct Entry {
        std::string strName;
        std::string strText;
        uint8_t chValue = 0;
        int16_t sValue[2] = {};
    };

    Entry SEntry[kMaxEntries];
    uint8_t chCount[2] = {};
};

namespace GUI {

class CPkDialog : public CUIInterface {
public:
    void SetPKResult(const stTeamPKInfo& info) { m_Info = info; }
    void ShowForm(bool show) { m_bShown = show; }
    const stTeamPKInfo& GetPKResult() const { return m_Info; }
    bool IsShown() const { return m_bShown; }

private:
    stTeamPKInfo m_Info;
    bool m_bShown = false;
};

} // namespace GUI

extern GUI::CPkDialog g_stPkDialog;

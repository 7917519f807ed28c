#pragma once
// The team PK window frmTeamPK: a challenge to a fight between two teams,
// each listed in five rows of five cells, answered with yes or no. The
// network handler of the challenge fills the lists and shows the window.
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>
#include <string>

namespace GUI {

class CCompent;
class CListView;

// A challenge as the network handler reads it: team 0's entries first, then
// team 1's.
struct stTeamPKInfo {
    static constexpr int kMaxEntries = 10;

    struct Entry {
        std::string strName;
        std::string strText;
        uint8_t byValue = 0;
        int16_t sValue1 = 0;
        int16_t sValue2 = 0;
    };

    std::array<Entry, kMaxEntries> Entries;
    uint8_t byCountA = 0;
    uint8_t byCountB = 0;
};

class CPkDialog : public CUIInterface {
public:
    static constexpr int kTeams = 2;
    static constexpr int kRows = 5;
    static constexpr int kColumns = 5;

    bool Init() override;
    void End() override;

    // Empties the lists, then fills team 0's rows and team 1's from the
    // record; a team takes at most five rows and the record at most ten
    // entries in all.
    void SetPKResult(const stTeamPKInfo& info);
    void ClearList();
    void ShowForm(bool show);

    CForm* GetForm() const { return m_pForm; }
    // Null for another number or before Init.
    CListView* GetList(int team) const;

private:
    void _FillRow(int team, int row, const stTeamPKInfo::Entry& entry);
    static void _evtAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);

    CForm* m_pForm = nullptr;
    std::array<CListView*, kTeams> m_Lists{};
};

} // namespace GUI

extern GUI::CPkDialog g_stPkDialog;

#pragma once
// The player's mission log frmMission: a tree of logged missions in four
// groups (trvMission), the details page of one mission (memMiss) and the
// button that abandons a mission (btnBreak). The server sends the list,
// additions, removals, state changes and one mission's details; the names
// and kinds of missions come from the UI script function GetMisData.
// Requests for details are throttled to one per 2000 ms unless another
// mission is chosen. Main thread only.
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>
#include <string>

namespace GUI {

class CCompent;
class CForm;
class CGuiData;
class CMemoEx;
class CTextButton;
class CTreeNode;
class CTreeView;
struct stNetMisPage;

constexpr int kMaxMisLog = 10;

struct stMisLogInfo {
    uint8_t byType;
    uint8_t byState;
    uint16_t wMisID;
};
static_assert(sizeof(stMisLogInfo) == 4);

// The mission log as the list message gives it; kinds are 0 from the server.
struct stMisLogList {
    uint8_t byNum;
    uint8_t byFiller;
    stMisLogInfo MisLog[kMaxMisLog];
};
static_assert(sizeof(stMisLogList) == 42);

class CMisLogForm : public CUIInterface {
public:
    static constexpr uint16_t kNoMission = 0xffff;
    static constexpr uint32_t kRequestInterval = 2000;
    static constexpr int kNameSize = 32;
    static constexpr int kGroups = 4;
    // The node number of a group.
    static constexpr int kGroupID = -1;

    bool Init() override;
    // The form, its controls and the tree's nodes are gone with the GUI
    // after the end.
    void End() override;

    void SetMisLogList(const stMisLogList& list);
    void AddMisLog(uint16_t id, uint8_t state);
    void DelMisLog(uint16_t id);
    void SetMisLogState(uint16_t id, uint8_t state);
    void SetMisInfo(uint16_t id, const stNetMisPage& page);

    // The kind and name the UI scripts give the mission; both keep what
    // they were given unless the script answers 1.
    static void GetMisData(uint16_t id, uint8_t& kind, char* name, int size);
    // The name cut to at most 15 bytes, never through a double-byte character.
    static std::string CutName(const std::string& name);

    CForm* GetForm() const { return m_pForm; }
    CTreeView* GetTree() const { return m_pTree; }
    CMemoEx* GetMemo() const { return m_pMemo; }
    CTextButton* GetBreakButton() const { return m_pBreak; }
    // The group node of the kind, null while the log has none of that kind.
    CTreeNode* GetGroup(uint8_t kind) const { return m_pGroup[_GroupOf(kind)]; }
    int GetCount() const { return m_byCount; }
    const stMisLogInfo& GetEntry(int i) const { return m_MisLog[static_cast<size_t>(i)]; }
    uint16_t GetShowID() const { return m_wShowID; }
    // The mission node numbered id, null when there is none.
    CTreeNode* FindMisNode(uint16_t id) const;

private:
    static int _GroupOf(uint8_t kind);
    static std::string _StateText(uint8_t state);
    static std::string _Line(const std::string& name, uint8_t state);
    static void _OnNodeClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _OnShow(CForm* pForm);
    static void _OnButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _OnBreakAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);

    void _Reset();
    void _AddMisNode(uint16_t id, uint8_t state, uint8_t& kind);
    int _Find(uint16_t id) const;
    void _RequestShown();
    void _Request(uint16_t id);
    void _AskBreak();

    CForm* m_pForm = nullptr;
    CTreeView* m_pTree = nullptr;
    CMemoEx* m_pMemo = nullptr;
    CTextButton* m_pBreak = nullptr;
    std::array<CTreeNode*, kGroups> m_pGroup{};
    uint8_t m_byCount = 0;
    std::array<stMisLogInfo, kMaxMisLog> m_MisLog{};
    uint16_t m_wShowID = kNoMission;
    uint32_t m_dwLastTick = 0;
};

} // namespace GUI

extern GUI::CMisLogForm g_stMisLogForm;

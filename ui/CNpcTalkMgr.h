#pragma once
// The NPC talk window frmNPCchat: what an NPC says, its function rows (some
// of which open a web page) and its mission rows with state icons. A click
// on a row answers the NPC through the NPC request. While no talk is open
// the same window shows the queued help and notice texts, among them the
// help file read on the first entry into the world. Main thread only.
#include "ui/CFrameTimer.h"
#include "ui/CUIInterface.h"

#include <cstdint>
#include <deque>
#include <string>

namespace GUI {

class CForm;
class CMemo;
class CCompent;

constexpr int kHelpTextSize = 1024;

// A help or notice text waiting for the talk window. Only kinds 0 and 1 are
// ever shown; kind 2 carries a number in place of the text.
struct stHelpInfo {
    uint8_t byType = 0;
    union {
        char szDesp[kHelpTextSize] = {};
        uint16_t wData;
    };
};

// One function page of an NPC, as the network handler builds it from the
// server's message. Texts are NUL-terminated within their fields.
struct stNpcTalkPage {
    static constexpr int kTextSize = 1024;
    static constexpr int kRowSize = 64;
    static constexpr int kFuncRows = 8;
    static constexpr int kMisRows = 64;

    struct stMisRow {
        char szText[kRowSize];
        uint8_t byState;
    };

    char szTalk[kTextSize];
    char szFunc[kFuncRows][kRowSize];
    stMisRow MisRow[kMisRows];
};

class CNpcTalkMgr : public CUIInterface {
public:
    static constexpr uint32_t kHelpInterval = 100;
    static constexpr const char* kHelpFile = "./scripts/txt/HelpInfo.tx";
    static constexpr const char* kIconFile = "texture/ui/SystemBotton3.tga";

    bool Init() override;
    // The form and its memo are gone with the GUI after the end.
    void End() override;
    // Shows the next queued help text, one per 100 ms, while the window is hidden.
    void FrameMove(uint32_t tick) override;
    // Closes the window only while it shows an NPC's talk.
    void CloseForm() override;
    // On the first map switch inside the world, queues the help file.
    void SwitchMap() override;

    // The NPC's plain text; the byte is not used.
    void ShowTalkText(const char* text, uint8_t unused, uint32_t npcId);
    // The NPC's function page with `funcCount` function rows and
    // `misCount` mission rows of the record.
    void ShowTalkPage(uint8_t page, uint8_t funcCount, uint8_t misCount, const stNpcTalkPage& record,
                      uint32_t npcId);
    void AddHelpInfo(const stHelpInfo& info);
    // The NPC ended the talk.
    void CloseTalk(uint32_t npcId);
    // Kinds 0 and 1 only; any other kind is dropped unseen.
    void ShowHelpText(const stHelpInfo& info);

    // 0: the last click concerned a function row, 1 a mission row.
    void SetTalkMode(uint8_t mode) { m_btTalkMode = mode; }
    uint8_t GetTalkMode() const { return m_btTalkMode; }

    CForm* GetForm() const { return m_pForm; }
    CMemo* GetMemo() const { return m_pMemo; }
    bool IsTalkOpen() const { return m_bTalkOpen; }
    const std::deque<stHelpInfo>& GetHelpQueue() const { return m_HelpQueue; }
    // The help file is read again on the next map switch inside the world.
    uint8_t GetPage() const { return m_byPage; }
    uint32_t GetNpcID() const { return m_dwNpcID; }
    uint8_t GetSelectRow() const { return m_bySelectRow; }

private:
    static void _OnClose(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _OnRowClick(CMemo* pSender);
    static void _OpenLink(const std::string& link);
    void _ReadHelpFile();

    CForm* m_pForm = nullptr;
    CMemo* m_pMemo = nullptr;
    bool m_bTalkOpen = false;
    std::deque<stHelpInfo> m_HelpQueue;

    uint8_t m_btTalkMode = 0;
    uint8_t m_bySelectRow = 0xff;
    uint8_t m_byPage = 0xff;
    uint32_t m_dwNpcID = 0xffffffff;
    bool m_bHelpToRead = true;
    CFrameTimer m_HelpTimer{kHelpInterval};
};

// Whether the text is a web address a link row may open: "http://" or
// "https://" and a host, with no blank, control or non-ASCII byte.
bool IsWebAddress(const std::string& text);

} // namespace GUI

extern GUI::CNpcTalkMgr g_stNpcTalkMgr;

/*
 * Fills one window with either an NPC's talk or a queued help text and turns clicks on its rows
 * into requests or an opened web page. ShowTalkPage stores the NPC id and page number, which
 * _OnRowClick later sends with the clicked row, so they have to match what the window shows. Help
 * texts wait in m_HelpQueue until FrameMove shows them one at a time while the window is hidden.
 * m_bTalkOpen tells the two uses apart: the talk methods set it, ShowHelpText clears it, and
 * CloseForm acts only when it is set.
 */
#include "ui/CNpcTalkMgr.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/NetMisPage.h"
#include "gui/core/CForm.h"
#include "net/GameRequests.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "scene/CWorldScene.h"

#include <algorithm>
#include <cstdio>

namespace GUI {

namespace {

constexpr int kTextNoControl = 45;
constexpr int kTextNoBrowser = 832;
constexpr const char* kFormName = "frmNPCchat";
constexpr const char* kMemoName = "memCtrl";

constexpr uint8_t kModeFunction = 0;
constexpr uint8_t kModeMission = 1;

// The mission state icons: one 7 x 15 frame each, on one row of the picture.
constexpr int kIconWidth = 7;
constexpr int kIconHeight = 15;
constexpr int kIconTop = 119;

// The left edge of a state's icon; -1 for a state without one.
int IconLeft(uint8_t state)
{
    // The icons lie side by side, so each left edge is the one before plus the width of 7: 170,
    // 177, 184. State 3 falls to the default like other unlisted states, and ShowTalkPage then
    // adds no graph to the row.
    switch (state) {
    case 1:
        return 170;
    case 2:
        return 177;
    case 4:
        return 184;
    default:
        return -1;
    }
}

// "@label http://address": the label before the first "http" and the
// address from there on; a row without "@" or "http" has no link.
void SplitFunctionRow(const std::string& row, std::string& text, std::string& link)
{
    link.clear();
    if (row.empty() || row[0] != '@') {
        text = row;
        return;
    }
    // For "@News http..." the text becomes "News " with its blank kept, and everything from "http"
    // on is the link. The link is copied before the text is cut, since the cut removes it. An "@"
    // row without "http" only loses its "@".
    text = row.substr(1);
    const size_t at = text.find("http");
    if (at == std::string::npos)
        return;
    link = text.substr(at);
    text.resize(at);
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    size_t host = 0;
    if (text.rfind("http://", 0) == 0)
        host = 7;
    else if (text.rfind("https://", 0) == 0)
        host = 8;
    else
        return false;
    // host is the length of the matched prefix, 7 or 8, so a text that ends right after the
    // slashes is refused. The prefix has to be in lower case.
    if (text.size() <= host)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f;
    });
}

bool CNpcTalkMgr::Init()
{
    m_bTalkOpen = false;
    // A program that starts reads the help file on its first world map.
    m_bHelpToRead = true;
    // Drops the pointers and waiting texts of an earlier GUI before the lookups, so a failed Init
    // leaves no old memo bound.
    End();
    m_pForm = _FindForm(kFormName);
    if (!m_pForm)
        return false;
    m_pForm->evtEntrustMouseEvent = _OnClose;
    m_pMemo = dynamic_cast<CMemo*>(m_pForm->Find(kMemoName));
    if (!m_pMemo)
        return Error(g_StringSet.GetString(kTextNoControl), m_pForm->GetName().c_str(), kMemoName);
    m_pMemo->evtMouseDown = _OnRowClick;
    return true;
}

void CNpcTalkMgr::End()
{
    m_pForm = nullptr;
    m_pMemo = nullptr;
    // Help texts waiting for this window end with it.
    m_HelpQueue.clear();
}

void CNpcTalkMgr::FrameMove(uint32_t tick)
{
    if (!m_HelpTimer.IsTimeOut(tick))
        return;
    if (!m_pForm || m_pForm->GetIsShow() || m_HelpQueue.empty())
        return;
    // Copied, not referenced, because pop_front destroys the element. The entry has left the queue
    // even if ShowHelpText then drops it for its kind.
    const stHelpInfo info = m_HelpQueue.front();
    m_HelpQueue.pop_front();
    ShowHelpText(info);
}

void CNpcTalkMgr::CloseForm()
{
    if (m_bTalkOpen && m_pForm && m_pForm->GetIsShow())
        m_pForm->Dismiss();
}

void CNpcTalkMgr::SwitchMap()
{
    // A map switch outside a world scene leaves the flag set, so the file still waits for the
    // first world map.
    if (!m_bHelpToRead || !dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()))
        return;
    // Cleared first: a file that cannot be read is not tried again.
    m_bHelpToRead = false;
    _ReadHelpFile();
}

void CNpcTalkMgr::_ReadHelpFile()
{
    FILE* file = platform::OpenFile(kHelpFile, "r");
    if (!file)
        return;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        std::rewind(file);
        stHelpInfo info;
        // At most 1023 bytes are read, which leaves room for the terminator; a longer file is cut
        // there. A failed ftell gives -1 and counts as length 0. The terminator goes after the
        // bytes really read, which can be fewer than asked for.
        const size_t want = std::min<size_t>(length > 0 ? static_cast<size_t>(length) : 0, kHelpTextSize - 1);
        const size_t got = std::fread(info.szDesp, 1, want, file);
        info.szDesp[got] = '\0';
        // The kind keeps its default 0, one of the two that ShowHelpText accepts.
        AddHelpInfo(info);
    } else {
        LG("gui", "%s: its length could not be measured; the help text is not shown\n", kHelpFile);
    }
    std::fclose(file);
}

void CNpcTalkMgr::ShowTalkText(const char* text, uint8_t /*unused*/, uint32_t npcId)
{
    if (m_pMemo) {
        m_pMemo->Init();
        m_pMemo->SetCaption(text ? text : "");
        m_pMemo->ProcessCaption();
    }
    if (m_pForm) {
        m_bTalkOpen = true;
        m_pForm->Show();
    }
    m_dwNpcID = npcId;
}

void CNpcTalkMgr::ShowTalkPage(uint8_t page, uint8_t funcCount, uint8_t misCount, const stNpcTalkPage& record,
                               uint32_t npcId)
{
    m_bTalkOpen = true;
    if (!m_pMemo)
        return;
    m_pMemo->Init();
    m_pMemo->Clear();
    m_pMemo->SetCaption(FieldText(record.szTalk).c_str());

    // The counts arrive apart from the record and a byte can exceed its arrays, so both are
    // clamped before they serve as loop bounds: a funcCount of 12 shows 8 rows.
    const int functions = std::min<int>(funcCount, stNpcTalkPage::kFuncRows);
    if (functions > 0) {
        m_pMemo->SetIsItemRow(true);
        m_pMemo->SetItemRowNum(functions);
        for (int i = 0; i < functions; ++i) {
            std::string text;
            std::string link;
            SplitFunctionRow(FieldText(record.szFunc[i]), text, link);
            m_pMemo->AddItemRowContent(i, text.c_str(), link.c_str());
        }
    }
    const int missions = std::min<int>(misCount, stNpcTalkPage::kMisRows);
    if (missions > 0) {
        m_pMemo->SetIsMisRow(true);
        m_pMemo->SetMisRowNum(missions);
        for (int j = 0; j < missions; ++j) {
            const stNpcTalkPage::stMisRow& row = record.MisRow[j];
            const int left = IconLeft(row.byState);
            if (left >= 0)
                m_pMemo->AddMisRowGraph(j, new CGraph(kIconFile, kIconWidth, kIconHeight, left, kIconTop, 1));
            m_pMemo->AddMisRowContent(j, FieldText(row.szText).c_str());
        }
    }
    m_pMemo->ProcessCaption();
    if (m_pForm) {
        m_pForm->Show();
        // 0xff means that no row of this page has been clicked yet; real row numbers stay below
        // 64.
        m_bySelectRow = 0xff;
    }
    m_byPage = page;
    m_dwNpcID = npcId;
}

void CNpcTalkMgr::AddHelpInfo(const stHelpInfo& info) { m_HelpQueue.push_back(info); }

void CNpcTalkMgr::CloseTalk(uint32_t /*npcId*/)
{
    if (!m_pForm)
        return;
    m_pForm->Dismiss();
    if (m_pMemo)
        m_pMemo->SetCaption("");
}

void CNpcTalkMgr::ShowHelpText(const stHelpInfo& info)
{
    if (info.byType != 0 && info.byType != 1)
        return;
    // From here on the window counts as a help text, so CloseForm leaves it open.
    m_bTalkOpen = false;
    if (!m_pMemo)
        return;
    m_pMemo->Init();
    m_pMemo->SetCaption(FieldText(info.szDesp).c_str());
    m_pMemo->ProcessCaption();
    if (m_pForm)
        m_pForm->Show();
}

void CNpcTalkMgr::_OnClose(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender)
        return;
    const std::string& name = pSender->GetName();
    if (name != "btnNo" && name != "btnClose")
        return;
    CForm* form = pSender->GetForm();
    if (!form)
        return;
    form->Dismiss();
    // The memo is looked up in the sender's own form, so this static handler needs nothing from
    // the manager.
    if (auto* memo = dynamic_cast<CMemo*>(form->Find(kMemoName)))
        memo->SetCaption("");
}

void CNpcTalkMgr::_OnRowClick(CMemo* pSender)
{
    if (!pSender || !(pSender->GetIsItemRow() || pSender->GetIsMisRow()))
        return;
    // A negative index means that no row of that sort is selected. If both are selected, the
    // function row wins because it is stored last.
    const int mis = pSender->GetSelectMis();
    const int fn = pSender->GetSelectItem();
    if (mis < 0 && fn < 0)
        return;
    CNpcTalkMgr& self = g_stNpcTalkMgr;
    if (mis >= 0) {
        self.m_btTalkMode = kModeMission;
        self.m_bySelectRow = static_cast<uint8_t>(mis);
    }
    if (fn >= 0) {
        self.m_btTalkMode = kModeFunction;
        self.m_bySelectRow = static_cast<uint8_t>(fn);
    }
    if (self.m_btTalkMode == kModeFunction) {
        std::string text;
        std::string link;
        (void)pSender->GetSelectItemRow(text, link);
        // A row with a link is dealt with on this side alone and the NPC gets no request. Other
        // function rows go out as NPC id, page and row, while mission rows are sent without the
        // page. The window closes in each case.
        if (link.empty())
            CS_NpcFunction(self.m_dwNpcID, self.m_byPage, self.m_bySelectRow);
        else
            _OpenLink(link);
    } else {
        CS_NpcMissionSelect(self.m_dwNpcID, self.m_bySelectRow);
    }
    if (CForm* form = pSender->GetForm())
        form->Dismiss();
}

void CNpcTalkMgr::_OpenLink(const std::string& link)
{
    // The address comes from the server: only a plain web address goes to
    // the browser, and as one argument, never through a shell.
    if (!IsWebAddress(link)) {
        LG("gui", "NPC link row: the address is no plain web address; nothing opened\n");
        return;
    }
    if (platform::StartProgram(GameConfig::kBrowserProgram, {link}))
        return;
    LG("gui", "NPC link row: the page [%s] could not be opened\n", link.c_str());
    // The player learns why the page did not come: no browser is named.
    if (platform::GetProgramCommand(GameConfig::kBrowserProgram).empty() && g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kTextNoBrowser));
}

} // namespace GUI

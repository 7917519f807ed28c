// The parsers of the NPC talk, NPC goods and mission messages (801-808,
// 822, 825-832). Counts beyond their records are read and dropped, texts
// are cut to their fields.
#include "net/NetNpc.h"
#include "net/NetParsers.h"
#include "net/NetTextField.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/NetMisPage.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"

#include <algorithm>

using GUI::stNetMisPage;

namespace {

constexpr int kUnknownNeedText = 304;
constexpr int kUnusedRows = 8;
constexpr uint8_t kSeaTradeKind = kNpcSeaTrade;

// Kinds 0, 1 and 3 carry a text, kind 2 a number.
enum eHelpKind : uint8_t { kHelpText = 0, kHelpNotice = 1, kHelpNumber = 2, kHelpQuiet = 3 };

// The goods pages after NPC id, kind and boat id (805, 808). A page index
// of 4 or more carries nothing further.
void ReadTradePages(RPacket& packet, uint8_t kind, stNetNpcTradePage& page)
{
    const uint8_t pages = packet.ReadChar();
    for (int p = 0; p < pages; ++p) {
        const uint8_t index = packet.ReadChar();
        if (index >= stNetNpcTradePage::kPages)
            continue;
        // Pages are placed by their index, not by their order on the wire; an index sent twice
        // fills the same page again.
        stNetNpcTradePage::stPage& target = page.Page[index];
        target.byCount = std::min<uint8_t>(packet.ReadChar(), stNetNpcTradePage::kMaxGoods);
        for (int i = 0; i < target.byCount; ++i) {
            stNetNpcTradePage::stGoods& goods = target.Goods[i];
            goods.wItemID = packet.ReadShort();
            // A shop row has only its item id on the wire. Amount, price and level exist for sea
            // trade alone and must not be read here, or the next row would start in the wrong
            // place; they keep the zeros of the caller's record.
            if (kind != kSeaTradeKind)
                continue;
            goods.wAmount = packet.ReadShort();
            goods.dwPrice = packet.ReadLong();
            goods.byLevel = packet.ReadChar();
        }
    }
}

// Objectives, rewards and description (827, 829); false for an objective
// of an unknown type, which drops the message.
bool ReadMisBody(RPacket& packet, stNetMisPage& page)
{
    const uint8_t needs = packet.ReadChar();
    // The stored count is capped to the array, while the loop below runs over the count on the
    // wire.
    page.byNeedNum = std::min<uint8_t>(needs, GUI::kMisMaxNeed);
    for (int i = 0; i < needs; ++i) {
        GUI::stNetMisNeed dropped;
        // An objective beyond the array is still parsed, into a throwaway record: the rewards and
        // the description follow it, and skipping its bytes would shift them.
        GUI::stNetMisNeed& need = i < GUI::kMisMaxNeed ? page.MisNeed[i] : dropped;
        need.byType = packet.ReadChar();
        // The type decides how many fields follow. The length of an unknown type cannot be known,
        // so nothing after it could be read correctly and the whole body is given up.
        switch (need.byType) {
        case GUI::stNetMisNeed::kItem:
        case GUI::stNetMisNeed::kKill:
            need.stData.wParam1 = packet.ReadShort();
            need.stData.wParam2 = packet.ReadShort();
            need.stData.wParam3 = packet.ReadChar();
            break;
        case GUI::stNetMisNeed::kDesp: CopyTextField(need.szNeed, packet.ReadString()); break;
        default: LG("mission_error", "%s", Text(kUnknownNeedText)); return false;
        }
    }
    page.byPrizeSelType = packet.ReadChar();
    const uint8_t prizes = packet.ReadChar();
    page.byPrizeNum = std::min<uint8_t>(prizes, GUI::kMisMaxPrize);
    // As with the objectives, surplus rewards are consumed into a throwaway record so that the
    // description is read from its right place.
    for (int i = 0; i < prizes; ++i) {
        GUI::stNetMisPrize dropped;
        GUI::stNetMisPrize& prize = i < GUI::kMisMaxPrize ? page.MisPrize[i] : dropped;
        prize.byType = packet.ReadChar();
        prize.wParam1 = packet.ReadShort();
        prize.wParam2 = packet.ReadShort();
    }
    CopyTextField(page.szDesp, packet.ReadString());
    return true;
}

// Messages 805 and 808 have the same layout and differ only in the handler passed in. The page
// lives on this stack frame, so the handler's reference is valid only during the call.
int ReadTradePageMessage(RPacket& packet, void (*handler)(uint32_t, uint8_t, uint32_t, const stNetNpcTradePage&))
{
    const uint32_t npcId = packet.ReadLong();
    const uint8_t kind = packet.ReadChar();
    const uint32_t boatId = packet.ReadLong();
    // The braces zero all four pages: a page the message does not name keeps a count of 0.
    stNetNpcTradePage page{};
    ReadTradePages(packet, kind, page);
    handler(npcId, kind, boatId, page);
    return 1;
}

} // namespace

int SC_NpcTalk(RPacket& packet)
{
    const uint32_t npcId = packet.ReadLong();
    // Despite its name, this byte is passed on to the talk window.
    const uint8_t unused = packet.ReadChar();
    char text[GUI::stNpcTalkPage::kTextSize];
    // Always writes a terminating zero, so the uninitialised buffer is a valid text even when the
    // packet holds none.
    CopyTextField(text, packet.ReadString());
    g_stNpcTalkMgr.ShowTalkText(text, unused, npcId);
    return 1;
}

int SC_NpcFunctions(RPacket& packet)
{
    const uint32_t npcId = packet.ReadLong();
    const uint8_t page = packet.ReadChar();
    // Zeroed, so rows past the counts read as empty texts.
    GUI::stNpcTalkPage record{};
    CopyTextField(record.szTalk, packet.ReadString());
    const uint8_t functions = std::min<uint8_t>(packet.ReadChar(), GUI::stNpcTalkPage::kFuncRows);
    for (int i = 0; i < functions; ++i)
        CopyTextField(record.szFunc[i], packet.ReadString());
    const uint8_t missions = std::min<uint8_t>(packet.ReadChar(), GUI::stNpcTalkPage::kMisRows);
    for (int i = 0; i < missions; ++i) {
        CopyTextField(record.MisRow[i].szText, packet.ReadString());
        record.MisRow[i].byState = packet.ReadChar();
    }
    g_stNpcTalkMgr.ShowTalkPage(page, functions, missions, record, npcId);
    return 1;
}

int SC_NpcClose(RPacket& packet)
{
    g_stNpcTalkMgr.CloseTalk(packet.ReadLong());
    return 1;
}

int SC_NpcText(RPacket& packet)
{
    GUI::stHelpInfo info;
    info.byType = packet.ReadChar();
    // The type selects the one field that follows. An unknown type returns before AddHelpInfo, yet
    // still reports the message as handled.
    switch (info.byType) {
    case kHelpText:
    case kHelpNotice:
    case kHelpQuiet: CopyTextField(info.szDesp, packet.ReadString()); break;
    case kHelpNumber: info.wData = packet.ReadShort(); break;
    default: return 1;
    }
    g_stNpcTalkMgr.AddHelpInfo(info);
    return 1;
}

int SC_NpcTradePage(RPacket& packet) { return ReadTradePageMessage(packet, NetNpcTradePage); }

int SC_NpcTradeResult(RPacket& packet)
{
    stNetNpcTradeResult result;
    for (uint8_t& value : result.byValue)
        value = packet.ReadChar();
    result.wValue = packet.ReadShort();
    result.dwValue = packet.ReadLong();
    NetNpcTradeResult(result);
    return 1;
}

int SC_NpcTradeItemUpdate(RPacket& packet)
{
    // Each field is read in a statement of its own. C++ does not fix the order in which arguments
    // are evaluated, so several reads inside one call could take the fields out of wire order.
    const uint32_t npcId = packet.ReadLong();
    const uint8_t list = packet.ReadChar();
    const uint8_t index = packet.ReadChar();
    const uint16_t itemId = packet.ReadShort();
    const uint16_t amount = packet.ReadShort();
    const uint32_t price = packet.ReadLong();
    NetNpcTradeUpdate(npcId, list, index, itemId, amount, price);
    return 1;
}

int SC_NpcTradePageUpdate(RPacket& packet) { return ReadTradePageMessage(packet, NetNpcTradeRefresh); }

// Reads a long, five bytes and at most eight texts, then drops them all; no handler is called.
int SC_NpcUnused(RPacket& packet)
{
    packet.ReadLong();
    for (int i = 0; i < 5; ++i)
        packet.ReadChar();
    const int rows = std::min<int>(packet.ReadChar(), kUnusedRows);
    for (int i = 0; i < rows; ++i)
        packet.ReadString();
    return 1;
}

int SC_NpcStateChange(RPacket& packet)
{
    // The id must be read before the call, which may hold only the one remaining read.
    const uint32_t worldId = packet.ReadLong();
    NetNpcStateChange(worldId, packet.ReadChar());
    return 1;
}

int SC_MissionTrigger(RPacket& packet)
{
    stNetMisTrigger notice;
    notice.byKind = packet.ReadChar();
    // Wire order is 1, 2, 3; the handler's texts use the values in another order.
    notice.wValue1 = packet.ReadShort();
    notice.wValue2 = packet.ReadShort();
    notice.wValue3 = packet.ReadShort();
    NetMissionTrigger(notice);
    return 1;
}

int SC_MissionPage(RPacket& packet)
{
    const uint8_t kind = packet.ReadChar();
    const uint32_t npcId = packet.ReadLong();
    stNetMisPage page;
    CopyTextField(page.szName, packet.ReadString());
    // Kinds outside kOffer to kNotYet end here, before the body is parsed and without any window
    // changing.
    if (kind < GUI::CMissionMgr::kOffer || kind > GUI::CMissionMgr::kNotYet)
        return 1;
    // A body with an unknown objective type leaves the page half filled, so it is not shown.
    if (ReadMisBody(packet, page))
        g_stMissionMgr.ShowMissionPage(npcId, kind, page);
    return 1;
}

int SC_MisLogList(RPacket& packet)
{
    GUI::stMisLogList list{};
    const uint8_t count = packet.ReadChar();
    // The list's count never exceeds its array, even when the server sends more entries.
    list.byNum = std::min<uint8_t>(count, GUI::kMaxMisLog);
    for (int i = 0; i < count; ++i) {
        const uint16_t id = packet.ReadShort();
        const uint8_t state = packet.ReadChar();
        // Tested only after id and state are read, so a surplus entry is consumed but not stored.
        if (i >= GUI::kMaxMisLog)
            continue;
        list.MisLog[i].wMisID = id;
        list.MisLog[i].byState = state;
    }
    g_stMisLogForm.SetMisLogList(list);
    return 1;
}

int SC_MisLogInfo(RPacket& packet)
{
    const uint16_t id = packet.ReadShort();
    stNetMisPage page;
    CopyTextField(page.szName, packet.ReadString());
    // The log keeps its former text for this mission when the body cannot be read.
    if (ReadMisBody(packet, page))
        g_stMisLogForm.SetMisInfo(id, page);
    return 1;
}

int SC_MisLogState(RPacket& packet)
{
    // Read first for the same reason of argument order; only the state is read inside the call.
    const uint16_t id = packet.ReadShort();
    g_stMisLogForm.SetMisLogState(id, packet.ReadChar());
    return 1;
}

int SC_MisLogClear(RPacket& packet)
{
    g_stMisLogForm.DelMisLog(packet.ReadShort());
    return 1;
}

int SC_MisLogAdd(RPacket& packet)
{
    // The id comes before the state on the wire, so it may not move into the call.
    const uint16_t id = packet.ReadShort();
    g_stMisLogForm.AddMisLog(id, packet.ReadChar());
    return 1;
}

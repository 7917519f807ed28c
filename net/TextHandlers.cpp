/*
 * Shows the server's texts in the place that fits them and takes in the map mask. A notice is
 * looked up by number, and its type picks chat, mid-screen, HUD or a message box, of which only a
 * limited number may stand at once. A mask block is checked against its own header before it
 * replaces the current mask, and the larger map opens only after that succeeds.
 */
#include "net/TextHandlers.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/core/CForm.h"
#include "net/CChaLogTable.h"
#include "platform/Gbk.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "scene/CLargerMap.h"
#include "scene/CMapMask.h"
#include "tables/CNotifySet.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CStartMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

enum : int {
    kTextReliveAsk = 276,
    kTextNoMask = 277,
};

// Types other than these three fall through to a message box.
enum NotifyMode : uint8_t {
    kNotifyChat = 0,
    kNotifyCentre = 1,
    kNotifyHud = 2,
};

// The mask block: its header's words (little-endian) and where the cell
// bits begin.
constexpr size_t kMaskWidthAt = 32;
constexpr size_t kMaskHeightAt = 36;
constexpr size_t kMaskCountAt = 44;

// Built byte by byte, so neither the machine's byte order nor the block's alignment matters: 01 02
// 00 00 gives 1 + 2 * 256 = 513.
uint32_t LittleEndianWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The mask takes the block's size and bytes; false, with the mask left as it
// was, when the block announces more cells than its bytes hold bits.
bool StoreMask(CMapMask& mask, const uint8_t* block, size_t length)
{
    // No length is tested here; NetMapMask has already turned away blocks shorter than the header.
    const uint32_t width = LittleEndianWord(block + kMaskWidthAt);
    const uint32_t height = LittleEndianWord(block + kMaskHeightAt);
    const uint32_t count = LittleEndianWord(block + kMaskCountAt);
    if (count > length)
        LG("protocol", "map mask: %u bytes announced, %zu sent; only those are kept\n", count, length);
    const size_t kept = std::min<size_t>(count, length);
    const uint64_t cells = uint64_t(width) * height;
    // A kept size within the header gives 0 bits; the plain subtraction would wrap to a huge
    // number. With 64 bytes past the header there are 512 bits: 32 x 16 cells fit, 33 x 16 = 528
    // are refused.
    const uint64_t bits = kept > CMapMask::kBitsOffset ? uint64_t(kept - CMapMask::kBitsOffset) * 8 : 0;
    // The sizes are stored as signed 32-bit numbers, hence the upper limit. The 64-bit product
    // can't overflow.
    if (width > INT32_MAX || height > INT32_MAX || cells > bits) {
        LG("protocol", "map mask of %u x %u cells in %llu bits; refused\n", width, height,
           static_cast<unsigned long long>(bits));
        return false;
    }
    mask.m_nWidth = static_cast<int32_t>(width);
    mask.m_nHeight = static_cast<int32_t>(height);
    mask.m_nDataCount = static_cast<uint32_t>(kept);
    // The header is stored too, so m_nDataCount includes it and the cell bits still start at
    // kBitsOffset.
    mask.m_Data.assign(block, block + kept);
    return true;
}

} // namespace

std::string CutText(std::string text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // GBK characters can take two bytes, and a cut between them would leave half a character. If
    // the last byte kept is a lead byte, it goes as well: five bytes made of one letter and two
    // such characters, cut to 4, become 3.
    const bool halfCharacter = maxBytes > 0 && platform::IsLeadByteAt(text.c_str(), maxBytes, maxBytes - 1);
    text.resize(halfCharacter ? maxBytes - 1 : maxBytes);
    return text;
}

void ShowServerMsgBox(const char* text)
{
    if (GUI::CBoxMgr::GetShownMsgBoxCount() >= GUI::CBoxMgr::kMaxShownMsgBoxes) {
        LG("protocol", "server message box \"%s\": %d boxes already stand; dropped\n", text,
           GUI::CBoxMgr::kMaxShownMsgBoxes);
        return;
    }
    CGameApp::MsgBox("%s", text);
}

void NetNotify(int notifyId)
{
    const CNotifyInfo* info = GetNotifyInfo(notifyId);
    if (!info || !g_pGameApp)
        return;
    switch (info->chType) {
    case kNotifyChat:
        g_pGameApp->SysInfo("%s", info->szInfo);
        break;
    case kNotifyCentre:
        g_pGameApp->ShowMidText("%s", info->szInfo);
        break;
    case kNotifyHud:
        g_pGameApp->ShowHudText("%s", info->szInfo);
        break;
    default:
        ShowServerMsgBox(info->szInfo);
        break;
    }
}

// The value appears only in the log line, next to the tick count; the window gets the kind and the
// text.
void NetReliveAsk(int value, int kind, const char* text)
{
    LG(g_ChaLogTable.GetMain(), "%s", FormatMessageText(Text(kTextReliveAsk), value, platform::GetTickCount()).c_str());
    GUI::CStartMgr::ShowReliveAsk(kind, text);
}

// A null block means that there is no mask: the big map closes and the player is told so. A short
// block is refused and leaves the mask alone.
void NetMapMask(const uint8_t* block, size_t length)
{
    if (block && length < CMapMask::kBitsOffset) {
        LG("protocol", "map mask of %zu bytes, shorter than its %u-byte header; refused\n", length,
           CMapMask::kBitsOffset);
    } else if (block) {
        if (!g_pMapMask)
            LG("protocol", "map mask arrived without a map to take it; dropped\n");
        else if (CLargerMap* larger = StoreMask(*g_pMapMask, block, length) ? CGameScene::GetLargerMap() : nullptr)
            larger->Show(true);
    } else {
        if (GUI::CForm* bigmap = g_stMiniMapMgr.GetBigmapForm())
            bigmap->Close();
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextNoMask));
    }
    // Reached on every path, so the connecting notice goes away even when the mask was refused or
    // dropped.
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
}

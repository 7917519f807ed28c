// The server's relive question on the HUD.
#include "net/NetParsers.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "ui/CStartMgr.h"
#include "world/CCharacter.h"

namespace {

constexpr int kTextReliveAskLog = 276;

void NetReliveAsk(uint32_t value, uint8_t kind, const char* text)
{
    // The main character is needed only for the name of the log. Without one the log line is
    // skipped and the question is still shown.
    if (CCharacter* main = CGameScene::GetMainCha())
        LG(main->GetLogName(), "%s\n",
           FormatMessageText(Text(kTextReliveAskLog), static_cast<int>(value),
                             static_cast<int>(CGameApp::GetCurTick()))
               .c_str());
    GUI::CStartMgr::ShowReliveAsk(kind, text);
}

} // namespace

int SC_HudNotice(RPacket& packet)
{
    const uint32_t value = packet.ReadLong();
    const char* text = packet.ReadString();
    const uint8_t kind = packet.ReadChar();
    // Tested once, after all three reads and before any value is used, so a packet that ends early
    // in any field shows no question.
    if (packet.IsBad()) {
        LG("protocol", "SC_HudNotice: the packet is short; the question is dropped\n");
        return 0;
    }
    NetReliveAsk(value, kind, text);
    return 1;
}

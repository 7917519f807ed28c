#include "ui/CExitCtrl.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "platform/Tick.h"

namespace GUI {

void CExitCtrl::StartCountdown(uint32_t ms)
{
    s_dwCountdownEnd = platform::GetTickCount() + ms;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", FormatMessageText(Text(kCountdownText), static_cast<int>(ms / 1000)).c_str());
}

void CExitCtrl::StopCountdown()
{
    s_bPending = false;
    s_dwCountdownEnd = 0;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kCancelledText));
}

} // namespace GUI

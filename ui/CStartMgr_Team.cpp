/*
 * Answers from the stored map flag; a refusal also prints a system line, so asking is not silent.
 */
#include "ui/CStartMgr.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"

namespace {

constexpr int kTextNoTeamHere = 772;

} // namespace

namespace GUI {

bool CStartMgr::IsCanTeam()
{
    if (s_bCanTeam)
        return true;
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kTextNoTeamHere));
    return false;
}

} // namespace GUI

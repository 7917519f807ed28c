// The barber's opening (539) and result (540), and the team PK challenge
// (543), handed to their windows.
#include "net/NetParsers.h"

#include "app/CGameApp.h"
#include "scene/CGameScene.h"
#include "tables/CMapSet.h"
#include "ui/CHaircutMgr.h"
#include "ui/CPkDialog.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <string>
#include <strings.h>

namespace {

constexpr int kEffectOk = 334;
constexpr int kEffectFail = 335;
constexpr int kPoseOk = 20;
constexpr int kPoseFail = 19;
constexpr int kEffectMode = 999;
// On this map a challenge counts only inside the arena (metres).
constexpr const char* kArenaMap = "garner";
constexpr int kArenaLeft = 2194;
constexpr int kArenaRight = 2239;
constexpr int kArenaTop = 2872;
constexpr int kArenaBottom = 2902;
constexpr int kCmPerMetre = 100;

void PlayHairResult(CCharacter* cha, int effect, int pose)
{
    cha->SelfEffect(effect, -1, false, -1, kEffectMode);
    cha->PlayPose(pose, 1, -1, 30, false);
}

bool OutsideTheArena()
{
    // False also means that the rule does not apply: no scene, no map, no main character, or
    // another map.
    CGameScene* scene = CGameApp::GetCurScene();
    const CMapInfo* map = scene ? scene->GetCurMapInfo() : nullptr;
    CCharacter* main = CGameScene::GetMainCha();
    if (!map || !main || strcasecmp(map->szDataName, kArenaMap) != 0)
        return false;
    // Whole metres, fractions dropped, and both edges count as inside: x at 223999 cm gives 2239
    // and is inside, 224000 gives 2240 and is outside.
    const int x = main->GetCurX() / kCmPerMetre;
    const int y = main->GetCurY() / kCmPerMetre;
    return x < kArenaLeft || x > kArenaRight || y < kArenaTop || y > kArenaBottom;
}

} // namespace

int SC_OpenBarber(RPacket&)
{
    g_stHaircutMgr.ShowHaircut();
    return 1;
}

int SC_UpdateHairResult(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    // Not used, but it lies before the result text and has to be stepped over.
    packet.ReadShort();
    const std::string result = packet.ReadString();
    CGameScene* scene = CGameApp::GetCurScene();
    // Null when there is no scene or the search finds nobody; the effect is then left out, but an
    // error text is still shown.
    CCharacter* cha = scene ? scene->SearchByID(worldId) : nullptr;
    if (strcasecmp(result.c_str(), "ok") == 0) {
        if (cha)
            PlayHairResult(cha, kEffectOk, kPoseOk);
    } else if (strcasecmp(result.c_str(), "fail") == 0) {
        if (cha)
            PlayHairResult(cha, kEffectFail, kPoseFail);
    } else {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        CGameApp::MsgBox("%s", result.c_str());
    }
    return 1;
}

// The two counts end the message; a count past what the record holds is
// cut to the record's ten entries.
int SC_TeamPkInvite(RPacket& packet)
{
    GUI::stTeamPKInfo info;
    info.byCountB = packet.ReverseReadChar();
    info.byCountA = packet.ReverseReadChar();
    // The sum is taken as int, so two byte counts cannot wrap: 7 and 6 make 13, cut to 10, and the
    // last three entries stay unread.
    const int entries = std::min<int>(info.byCountA + info.byCountB, GUI::stTeamPKInfo::kMaxEntries);
    for (int i = 0; i < entries; ++i) {
        GUI::stTeamPKInfo::Entry& entry = info.Entries[static_cast<size_t>(i)];
        entry.strName = packet.ReadString();
        entry.byValue = packet.ReadChar();
        entry.strText = packet.ReadString();
        entry.sValue1 = static_cast<int16_t>(packet.ReadShort());
        entry.sValue2 = static_cast<int16_t>(packet.ReadShort());
    }
    // Tested after the read; outside the arena the challenge is dropped without a window, yet
    // counts as handled.
    if (OutsideTheArena())
        return 1;
    g_stPkDialog.SetPKResult(info);
    g_stPkDialog.ShowForm(true);
    return 1;
}

/*
 * Stores a list of attribute values in a character and shows the player what changed.
 * ApplyAttrList takes the items in order, showing flying texts and experience messages as it goes,
 * and marks each attribute it stores. After the loop those marks decide which refreshes run, once
 * each however often the attribute was listed. One FlyTextPath serves the whole list, and
 * ShowFlyText moves it on after each text so that the next one starts later and higher.
 */
#include "world/ResultKinds.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/CVLResManger.h"
#include "platform/Random.h"
#include "scene/CGameScene.h"
#include "ui/CBoatMgr.h"
#include "ui/CStartMgr.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kTextShipExp = 144;
constexpr int kTextExp = 145;
constexpr int kTextLevelUp = 146;
constexpr int kTextNoFreeEffect = 147;
constexpr int kFlyTextEffect = 99;
constexpr int kTextGain = 0;
constexpr int kTextLoss = 1;
constexpr int kExpFactorLevel = 80;
constexpr int kExpFactor = 50;
constexpr float kFromHeight = 2.0f;
constexpr float kToHeight = 3.0f;
constexpr int kHPPoseCtrlType = 7;
constexpr uint32_t kHPPosePlayType = 4;
constexpr int kPoseFrameRate = 30;

D3DXVECTOR3 Raised(const D3DXVECTOR3& pos, float metres) { return D3DXVECTOR3(pos.x, pos.y, pos.z + metres); }

// The way the camera looks, turned about at random.
D3DXVECTOR3 FlyTextDirection()
{
    CCameraCtrl* cam = g_pGameApp ? g_pGameApp->GetMainCam() : nullptr;
    D3DXVECTOR3 dir = cam ? cam->GetDirection() : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    // Half of the calls flip the direction, so texts drift to either side; without a camera the
    // choice is between +y and -y.
    if (platform::Rand() % 2 == 0)
        dir = -dir;
    D3DXVec3Normalize(&dir, &dir);
    return dir;
}

} // namespace

namespace result_display {

// A mark means stored, not different: an item that repeats the old value still sets it. An id out
// of range leaves both the character and the marks untouched.
bool StoreItem(CCharacter* cha, const stNetAttrItem& item, bool (&changed)[SChaAttr::kCount])
{
    if (item.sAttrID < 0 || item.sAttrID >= SChaAttr::kCount) {
        LG(cha->GetLogName(), "attribute %d of a result is outside 0..%d; skipped\n", item.sAttrID,
           SChaAttr::kCount - 1);
        return false;
    }
    cha->GetChaAttr().Set(item.sAttrID, item.lValue);
    changed[item.sAttrID] = true;
    return true;
}

void ShowExpGain(const CCharacter* cha, int32_t gain, int32_t level)
{
    if (!g_pGameApp)
        return;
    if (cha->IsBoat()) {
        g_pGameApp->SysInfo("%s", FormatMessageText(Text(kTextShipExp), gain).c_str());
        return;
    }
    // From level 80 the message shows 50 times the gain: 3 shows as 150, but as 3 at level 79. The
    // product is taken in 64 bits because it can exceed int32_t.
    const int64_t shown = level >= kExpFactorLevel ? int64_t{gain} * kExpFactor : int64_t{gain};
    g_pGameApp->SysInfo("%s", FormatMessageText(Text(kTextExp), static_cast<long long>(shown)).c_str());
}

void PlayHPRatioPose(CCharacter* cha)
{
    if (cha->GetChaCtrlType() != kHPPoseCtrlType)
        return;
    const SChaAttr& attr = cha->GetChaAttr();
    const int32_t maxHp = attr.Get(SChaAttr::kMaxHP);
    // Without a maximum the character counts as whole.
    const float ratio = maxHp == 0 ? 1.0f : static_cast<float>(attr.Get(SChaAttr::kHP)) / static_cast<float>(maxHp);
    // Both bounds belong to the middle pose: 67 of 100 and 33 of 100 give 10, 68 gives 1 and 32
    // gives 11.
    const int pose = ratio > 0.67f ? 1 : ratio >= 0.33f ? 10 : 11;
    cha->PlayPose(pose, kHPPosePlayType, -1, kPoseFrameRate, false);
}

void AnnounceLevel(int32_t level)
{
    if (!g_pGameApp)
        return;
    g_pGameApp->PlaySound(kLevelUpSound);
    g_pGameApp->ShowHudText("%s", FormatMessageText(Text(kTextLevelUp), level).c_str());
}

void PlayEffect(CCharacter* cha, int effectId) { cha->SelfEffect(effectId, kNoDummy, false, -1, kNoAngle); }

} // namespace result_display

// Needs a non-null cha. Without other, the text rises above cha itself, from 2 to 3.
FlyTextPath MakeFlyTextPath(const CCharacter* cha, const CCharacter* other)
{
    FlyTextPath path;
    path.pScene = cha->GetScene();
    path.vFrom = Raised(cha->GetPos(), kFromHeight);
    path.vTo = Raised((other ? other : cha)->GetPos(), kToHeight);
    path.vDir = FlyTextDirection();
    path.bStyle = !(cha->IsMonster() || (other && other->IsMainCha()));
    return path;
}

void ShowFlyText(int kind, const char* text, FlyTextPath& path)
{
    CEffectObj* effect = path.pScene ? path.pScene->GetFreeEffect() : nullptr;
    if (!effect) {
        LG("error", "%s", Text(kTextNoFreeEffect));
    } else if (!effect->CreateEffect(kFlyTextEffect)) {
        LG("error", "ShowFlyText: effect %d does not load; \"%s\" is not shown\n", kFlyTextEffect, text);
    } else {
        effect->SetFontEffectCom(&text, 1, &Vexlor::ResMgr, &path.vDir, kind, D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f),
                                 path.bStyle, false);
        if (path.dwDelay != 0)
            effect->SetDelay(path.dwDelay);
        effect->Emission(-1, &path.vFrom, &path.vTo);
        effect->SetValid(true);
    }
    // The path advances even when no effect was free or loaded, so later texts keep their place in
    // the sequence.
    path.dwDelay += FlyTextPath::kFlyTextStepMs;
    path.vFrom.z += FlyTextPath::kFlyTextRise;
    path.vTo.z += FlyTextPath::kFlyTextRise;
}

void ApplyAttrList(const stNetAttrList& list, CCharacter* cha, CCharacter* other)
{
    using namespace result_display;
    if (!cha)
        return;
    FlyTextPath path = MakeFlyTextPath(cha, other);
    bool changed[SChaAttr::kCount] = {};
    SChaAttr& attr = cha->GetChaAttr();
    for (int i = 0; i < list.GetCount(); ++i) {
        const stNetAttrItem& item = list.GetData()[i];
        // The old value has to be read before StoreItem overwrites it. HP going from 120 to 90
        // gives -30, shown as "30" with kTextLoss; no change counts as a gain of 0.
        const int64_t change = int64_t{item.lValue} - attr.Get(item.sAttrID);
        if (!StoreItem(cha, item, changed))
            continue;
        if (item.sAttrID == SChaAttr::kHP && cha->IsActorLive()) {
            const std::string text = std::to_string(std::llabs(change));
            ShowFlyText(change < 0 ? kTextLoss : kTextGain, text.c_str(), path);
        } else if (item.sAttrID == SChaAttr::kExp && cha->IsMainCha()) {
            // The level is the one stored so far, so a level item earlier in the list already
            // counts here.
            ShowExpGain(cha, static_cast<int32_t>(change), attr.Get(SChaAttr::kLevel));
        }
    }
    // Runs after the loop so that the pose uses the final HP and maximum, whatever their order in
    // the list.
    if (changed[SChaAttr::kHP]) {
        cha->RefreshHPEffect();
        PlayHPRatioPose(cha);
    }
    if (changed[SChaAttr::kExp] && cha == g_stBoatMgr.GetHuman())
        GUI::CStartMgr::SetMainExp(attr.Get(SChaAttr::kExp), attr.Get(SChaAttr::kLevelStartExp),
                                   attr.Get(SChaAttr::kNextLevelExp));
    if (changed[SChaAttr::kLevel]) {
        if (cha->IsMainCha() && cha->GetScene())
            cha->GetScene()->RefreshNameColor();
        // A boat gets neither the effect nor the announcement, though the name colours above are
        // still refreshed.
        if (!cha->IsBoat()) {
            PlayEffect(cha, kLevelUpEffect);
            if (cha->IsMainCha())
                AnnounceLevel(attr.Get(SChaAttr::kLevel));
        }
    }
    cha->RefreshUI();
}

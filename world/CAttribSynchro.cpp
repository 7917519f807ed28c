/*
 * Applies a batch of attribute values to one character, once per object. Activate marks the object
 * ready and runs the initial kind at once; Exec does the work for the rest. In _Apply, _Store
 * writes the values and records which ones changed, and the later steps for the team list, death,
 * revival, camera, main bars and level display read those results, so storing has to come first.
 * The kKindShown kind takes a short path of its own that ends before them.
 */
#include "world/ResultKinds.h"

#include "app/CGameApp.h"
#include "scene/CGameScene.h"
#include "tables/GameRules.h"
#include "ui/CBoatMgr.h"
#include "ui/CStartMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

namespace {

constexpr int kLevelUpHelpMaxLevel = 40;

} // namespace

void CAttribSynchro::Activate()
{
    SetReady();
    if (m_nType == kKindInitial)
        Exec();
}

void CAttribSynchro::Exec()
{
    if (m_btApplied)
        return;
    // Set before the character is looked up, so a batch whose character is gone still counts as
    // applied.
    m_btApplied = 1;
    if (CCharacter* cha = m_Cha.Get())
        _Apply(cha);
}

void CAttribSynchro::_Store(CCharacter* cha, bool own, bool (&changed)[SChaAttr::kCount]) const
{
    const bool showExp = own && m_nType != kKindInitial;
    SChaAttr& attr = cha->GetChaAttr();
    for (int i = 0; i < m_AttrList.GetCount(); ++i) {
        const stNetAttrItem& item = m_AttrList.GetData()[i];
        // Read before StoreItem runs, because the gain shown is the difference: 100 becoming 250
        // shows 150.
        const int32_t old = attr.Get(item.sAttrID);
        if (result_display::StoreItem(cha, item, changed) && showExp && item.sAttrID == SChaAttr::kExp)
            result_display::ShowExpGain(cha, static_cast<int32_t>(int64_t{item.lValue} - old), attr.Get(SChaAttr::kLevel));
    }
    const CCharacter* human = g_stBoatMgr.GetHuman();
    // Name colours depend on the level gap to the player's human character, so without one there
    // is nothing to compare with.
    if (!showExp && human)
        cha->RefreshNameColor(human->GetChaAttr().Get(SChaAttr::kLevel));
}

void CAttribSynchro::_ShowLevel(CCharacter* cha, bool own) const
{
    using namespace result_display;
    // A new level of one's own shifts the gap to everyone else, so the whole scene is recoloured,
    // and this happens for the initial kind too.
    if (own && cha->GetScene())
        cha->GetScene()->RefreshNameColor();
    if (cha->IsBoat() || m_nType == kKindInitial)
        return;
    if (cha->IsMainCha()) {
        const int32_t level = cha->GetChaAttr().Get(SChaAttr::kLevel);
        AnnounceLevel(level);
        // The newcomer help option hides the button at every level.
        if (level <= kLevelUpHelpMaxLevel && g_stSystemMgr.GetSystemSetting().helpMode)
            GUI::CStartMgr::ShowLevelUpHelp(true);
    }
    PlayEffect(cha, kLevelUpEffect);
}

// A character given life again stands up even when the server does not make
// it anew: a dead flag kept past that would refuse every action, and the
// main character's would leave the player unable to walk or click anyone.
void CAttribSynchro::_Revive(CCharacter* cha)
{
    cha->GetActor()->SetIsDie(false);
    if (cha->IsMainCha())
        if (CGameScene* scene = cha->GetScene())
            scene->GetControlFlag().Set(CGameScene::kFlagAlive);
}

void CAttribSynchro::_Apply(CCharacter* cha)
{
    using namespace result_display;
    // A reference, so the reads below see what _Store has just written.
    const SChaAttr& attr = cha->GetChaAttr();
    if (m_nType == kKindShown) {
        if (!m_AttrList.IsEmpty())
            ApplyAttrList(m_AttrList, cha, nullptr);
        if (attr.Get(SChaAttr::kHP) < 1)
            cha->StartDie(nullptr);
        return;
    }
    const bool own = cha == g_stBoatMgr.GetHuman();
    // Starts all false, so an attribute absent from the batch counts as unchanged.
    bool changed[SChaAttr::kCount] = {};
    _Store(cha, own, changed);
    cha->RefreshUI();
    if (cha->IsPlayer() && changed[SChaAttr::kJob]) {
        GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr();
        GUI::CTeam* nearby = teams ? teams->GetTeam(GUI::CTeamMgr::kNearby) : nullptr;
        if (GUI::CMember* member = nearby ? nearby->Find(cha->GetWorldID()) : nullptr) {
            member->SetName(cha->GetCommName());
            member->SetJob(GetJobName(attr.Get(SChaAttr::kJob)));
        }
    }
    if (m_nType != kKindInitial && attr.Get(SChaAttr::kHP) < 1)
        cha->StartDie(nullptr);
    // Needs a changed HP above zero and an actor still flagged dead; ordinary healing of a living
    // character passes by.
    if (m_nType != kKindInitial && changed[SChaAttr::kHP] && attr.Get(SChaAttr::kHP) > 0 && cha->GetActor()->GetIsDie())
        _Revive(cha);
    if (changed[SChaAttr::kMoveSpeed] && cha->IsMainCha() && g_pGameApp)
        g_pGameApp->GetMainCam()->SetFollowID(attr.Get(SChaAttr::kMoveSpeed), cha->GetID());
    if (own) {
        GUI::CStartMgr::SetMainHP(attr.Get(SChaAttr::kHP), attr.Get(SChaAttr::kMaxHP));
        GUI::CStartMgr::SetMainSP(attr.Get(SChaAttr::kSP), attr.Get(SChaAttr::kMaxSP));
        // A heal batch that altered neither HP nor SP stays silent.
        if (m_nType == kKindHeal && (changed[SChaAttr::kHP] || changed[SChaAttr::kSP])) {
            PlayEffect(cha, kHealEffect);
            if (g_pGameApp)
                g_pGameApp->PlaySound(kHealSound);
        }
    }
    if (changed[SChaAttr::kLevel])
        _ShowLevel(cha, own);
    cha->RefreshHPEffect();
    PlayHPRatioPose(cha);
}

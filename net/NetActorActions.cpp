/*
 * Applies the server's action results to the characters of the scene. Each handler finds its
 * character by world id and then feeds the character's action state: path points, speeds, poses or
 * an end state. Other characters get their states created here, while the main character's walk or
 * attack must already be running and is only continued. What a skill changes travels in synchro
 * objects, which are made ready at once or held until a hit lands. The fight id ties the messages
 * of one attack together: the skill reply puts it on the attack state, and the skill effect looks
 * up the attacker's harm by it.
 */
#include "net/NetActorActions.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CItemCommand.h"
#include "net/CChaLogTable.h"
#include "net/FindCharacter.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/CSkillRecord.h"
#include "ui/CEquipMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CServerHarm.h"
#include "world/MoveStates.h"
#include "world/OtherStates.h"
#include "world/ResultKinds.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr int kMainMoveNoStateText = 258;
constexpr int kMoveNoChaText = 259;
constexpr int kMoveSwitchRefusedText = 260;
constexpr int kMoveEndTooShortText = 262;
constexpr int kSkillRepNoChaText = 267;
constexpr int kSkillRepNotAttackText = 268;
constexpr int kSkillEffNoSkillText = 269;
constexpr int kLeanNoChaText = 270;
constexpr int kEquipEnergyText = 275;
constexpr int kFailedNoMainText = 291;
constexpr int kFaceKind = 19;
constexpr int kSkillPosKind = 21;
constexpr int16_t kSkillPoseEnd = 1;
constexpr float kFlightStartRise = 0.5f;

// The null test matters when there is no main character: without it a character that was not found
// would equal the null main one.
bool IsMain(const CCharacter* cha) { return cha && cha == CGameScene::GetMainCha(); }

// The waiting state of another character that the server walks: its own
// state, or a CWaitMoveState that replaces whatever it did.
CActionState* MoveStateOf(CCharacter* cha, const stNetMoveResult& move, int count)
{
    CActor* actor = cha->GetActor();
    // A state found here is reused, so the points of the next move message extend the same walk.
    if (CActionState* state = actor->GetServerState())
        return state;
    // The plain pointer is taken before the state is moved away, and it may be used only when
    // SwitchState accepts the state.
    auto wait = std::make_unique<CWaitMoveState>(actor);
    CActionState* state = wait.get();
    if (actor->SwitchState(std::move(wait)))
        return state;
    // Point 0 can be read here because NetActorMove drops a move without points before it calls
    // this.
    const stNetMoveInfo::Point& first = move.SMove.points[0];
    LG("protocol", "%s",
       FormatMessageText(Text(kMoveSwitchRefusedText), actor->GetIsDie() ? 1 : 0, cha->GetLogName(), count,
                         move.sState, first.x, first.y, platform::GetTickCount())
           .c_str());
    return nullptr;
}

// Both lists of a result for one character, the attacker's side of a hit or
// a skill that needs no attack state.
CAttackRepSynchro* NewRepSynchro(CSkillRecord* skill, CCharacter* attacker, CCharacter* target,
                                 const stNetAttrList& attrs, const stNetSkillStateList& states)
{
    auto* rep = new CAttackRepSynchro; // the synchro manager owns it from here
    rep->SetSkill(skill);
    rep->SetAttacker(attacker);
    rep->SetTarget(target);
    rep->GetAttrList().Assign(attrs.GetData(), attrs.GetCount());
    rep->GetSkillStateList().Assign(states.GetData(), states.GetCount());
    // Handed back neither ready nor run. The caller calls SetReady for changes that stand alone,
    // or ClearReady for those that wait for a hit, and then ExecIfRefused.
    return rep;
}

bool HasChanges(const stNetSkillRep& rep) { return !rep.SEffect.IsEmpty() || !rep.SState.IsEmpty(); }

// The attack state of a character other than the main one for the fight,
// queued anew when the server's first word of it is this result. Null when
// there is none to play, or no state is wanted (the results are then shown
// without one).
CWaitAttackState* OtherAttackState(CCharacter* cha, const stNetSkillRep& rep)
{
    CActor* actor = cha->GetActor();
    // A fight that is already known keeps its state. If that state is of another kind, the null
    // makes NetActorSkillRep drop the whole result, its changes included.
    if (CActionState* found = actor->FindStateByFightID(rep.byFightID)) {
        auto* attack = dynamic_cast<CWaitAttackState*>(found);
        if (!attack)
            LG("protocol", "msgNetActorSkillRep g_state[%d] not is CWaitAttackState\n", rep.byFightID);
        return attack;
    }
    CSkillRecord* skill = GetSkillRecordInfo(rep.lSkillID);
    if (!skill) {
        LG("protocol", "NetActorSkillRep GetSkillRecordInfo(%d) return NULL\n", rep.lSkillID);
        return nullptr;
    }
    // An end state of 16 or more, say 20, for an unknown fight means there is no attack to play.
    // The changes are shown at once with the character as both attacker and target, and the null
    // stops the caller from showing them again.
    if (rep.sState >= stNetSkillRep::kStateNoAttack) {
        if (HasChanges(rep)) {
            CAttackRepSynchro* sync = NewRepSynchro(skill, cha, cha, rep.SEffect, rep.SState);
            sync->SetReady();
            CStateSynchro::ExecIfRefused(sync);
        }
        return nullptr;
    }
    auto state = std::make_unique<CWaitAttackState>(actor);
    CWaitAttackState* attack = state.get();
    attack->SetSkill(skill);
    attack->SetFightID(rep.byFightID);
    attack->SetTargetPos(rep.lTargetX, rep.lTargetY);
    // A skill on an area keeps only the position set above. For other skills a target that is not
    // found leaves the attack with that position alone.
    if (!skill->IsTargetArea())
        if (CCharacter* target = FindCharacter(rep.lTargetID, nullptr))
            attack->SetTarget(target);
    // The actor takes the state over, so the plain pointer is valid only after a successful call;
    // on refusal null is returned instead.
    if (!actor->AddState(std::move(state))) {
        if (g_pGameApp)
            g_pGameApp->AddTipText("NetActorSkillRep AddState return false\n");
        return nullptr;
    }
    return attack;
}

// The flying effect of an attacker out of sight flies to the target on its
// own; the harm it carries holds the hit until it arrives. The harm, or
// null when no effect could be shown.
CServerHarm* FlyFromOutOfSight(CGameScene* scene, CSkillRecord* skill, CCharacter* target,
                               const stNetSkillEffect& effect, CServerHarm* harm)
{
    CEffectObj* flight = scene->GetFreeEffect();
    // Without an effect the harm comes back as it was given. When that is null, NetActorSkillEff
    // makes the hit ready at once, so it is not lost.
    if (!flight || !flight->CreateEffect(skill->sFlyEffect))
        return harm;
    // Server positions are in hundredths of a scene unit: 12345 becomes 123.45. The height of 0 is
    // a placeholder that each branch below replaces.
    D3DXVECTOR3 to(static_cast<float>(target->GetCurX()) / 100.0f, static_cast<float>(target->GetCurY()) / 100.0f,
                   0.0f);
    D3DXMATRIX dummy;
    if (skill->IsTargetArea()) {
        to.x = static_cast<float>(effect.lSkillTarX) / 100.0f;
        to.y = static_cast<float>(effect.lSkillTarY) / 100.0f;
        to.z = scene->GetGridHeight(to.x, to.y);
    } else if (target->GetDummyRunTimeMatrix(&dummy, skill->sTargetDummy, -1) == 0) {
        to = D3DXVECTOR3(dummy._41, dummy._42, dummy._43);
    } else {
        to.z = scene->GetGridHeight(to.x, to.y);
    }
    // The message has no height for the attacker, so the start height comes from the end point: a
    // target height of 2.0 starts the flight at 2.5.
    const D3DXVECTOR3 from(static_cast<float>(effect.lSrcPosX) / 100.0f, static_cast<float>(effect.lSrcPosY) / 100.0f,
                           to.z + kFlightStartRise);
    flight->SetVel(static_cast<float>(skill->sCol60));
    flight->Emission(static_cast<int>(target->GetWorldID()), &from, &to);
    flight->SetValid(true);
    // With the attacker out of sight there is no actor of its own to hold the harm, so it is
    // created on the target's actor, under the same fight id.
    if (!harm) {
        harm = target->GetActor()->CreateHarmMgr();
        harm->SetFightID(effect.byFightID);
        harm->SetSkill(skill);
        harm->AddReady();
    }
    SkillHitInfo hit;
    hit.pSkill = skill;
    hit.SetTarget(target);
    hit.nTargetX = effect.lSrcPosX;
    hit.nTargetY = effect.lSrcPosY;
    flight->GetEffDelay()->SetServerHarm(hit, harm);
    return harm;
}

CAttackEffect* NewAttackEffect(CSkillRecord* skill, CCharacter* target, CCharacter* attacker,
                               const stNetSkillEffect& effect)
{
    auto* hit = new CAttackEffect; // the synchro manager owns it from here
    hit->SetSkill(skill);
    hit->SetTarget(target);
    // May be null: a hit is still shown when its attacker is out of sight.
    hit->SetAttacker(attacker);
    hit->SetDouble(effect.bDoubleAttack);
    hit->SetMiss(effect.bMiss);
    hit->SetKnockBack(effect.bBeatBack, effect.lBeatBackX, effect.lBeatBackY);
    hit->GetAttrList().Assign(effect.SEffect.GetData(), effect.SEffect.GetCount());
    hit->GetSkillStateList().Assign(effect.SState.GetData(), effect.SState.GetCount());
    return hit;
}

// The attacker's side of the hit: it waits for the hit and runs after it.
void AddAttackerSide(CAttackEffect* hit, CSkillRecord* skill, CCharacter* attacker, CCharacter* target,
                     const stNetSkillEffect& effect)
{
    // The state is a set of bits and only this one is tested: 0x104 counts as dying, 0x004 does
    // not.
    const bool dies = (effect.sSrcState & stNetSkillEffect::kStateDie) != 0;
    // Dying alone is enough to go on, since a death without any attribute or skill state must
    // still be shown.
    if (!effect.bHasSrc || (effect.SSrcEffect.IsEmpty() && effect.SSrcState.IsEmpty() && !dies))
        return;
    CAttackRepSynchro* rep = NewRepSynchro(skill, attacker, target, effect.SSrcEffect, effect.SSrcState);
    // The two are linked in both directions before the attacker's side is handed on, so that each
    // can find the other.
    rep->SetEffect(hit);
    hit->SetRep(rep);
    if (dies) {
        rep->SetDeath(true);
        if (IsMain(attacker))
            attacker->StartDie(target);
    }
    // The opposite of the SetReady used for changes that stand alone: this side has to wait for
    // its hit.
    rep->ClearReady();
    CStateSynchro::ExecIfRefused(rep);
}

} // namespace

void NetActorMove(uint32_t worldId, const stNetMoveResult& move)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene)
        return;
    // The count is forced into the range of the point array, so that index count - 1 below is
    // valid; a negative count becomes 0 and is dropped.
    const int count = std::clamp(move.SMove.nCount, 0, stNetMoveInfo::kMaxPoints);
    if (count == 0) {
        LG("protocol", "move of %u without a point is dropped\n", worldId);
        return;
    }
    const stNetMoveInfo::Point& first = move.SMove.points[0];
    const stNetMoveInfo::Point& last = move.SMove.points[count - 1];
    CCharacter* main = CGameScene::GetMainCha();
    CActionState* state = nullptr;
    if (main && main->GetWorldID() == worldId) {
        // The end of the path is stored as the server's position before the state is looked up, so
        // it is kept even when the move is then dropped.
        main->SetServerPos(last.x, last.y);
        state = main->GetActor()->GetCurState();
        // No state is made for the main character: a move that finds it without one is logged and
        // goes no further.
        if (!state) {
            LG("protocol", "%s", Text(kMainMoveNoStateText));
            return;
        }
    } else {
        CCharacter* cha = scene->SearchByID(worldId);
        if (!cha) {
            LG("protocol", "%s", FormatMessageText(Text(kMoveNoChaText), worldId, count, first.x, first.y).c_str());
            return;
        }
        cha->SetServerPos(last.x, last.y);
        state = MoveStateOf(cha, move, count);
        if (!state)
            return;
    }
    // Point 0 is where the path starts and is not pushed: a path of four points adds points 1, 2
    // and 3.
    for (int i = 1; i < count; ++i)
        state->PushPoint(move.SMove.points[i].x, move.SMove.points[i].y);
    if (move.sState == 0)
        return;
    // Ending a move takes at least a start and an end point. With a single point the end is only
    // logged and the state goes on.
    if (count >= 2)
        state->MoveEnd(last.x, last.y, move.sState);
    else
        LG("protocol", "%s", Text(kMoveEndTooShortText));
}

void NetActorSkillRep(uint32_t worldId, const stNetSkillRep& rep)
{
    CCharacter* cha = FindCharacter(worldId, nullptr);
    if (!cha) {
        LG("protocol", "%s", FormatMessageText(Text(kSkillRepNoChaText), rep.lSkillID, worldId).c_str());
        return;
    }
    CWaitAttackState* attack = nullptr;
    if (IsMain(cha)) {
        // The main character's attack must be its current state; a reply that comes after it has
        // changed to something else is dropped.
        attack = dynamic_cast<CAttackState*>(cha->GetActor()->GetCurState());
        if (!attack) {
            LG("protocol", "%s", Text(kSkillRepNotAttackText));
            return;
        }
        // The main character's attack begins without a fight id and takes it from the first reply.
        // An id that is already set is not replaced.
        if (attack->GetFightID() == CActionState::kNoFightID)
            attack->SetFightID(rep.byFightID);
    } else {
        attack = OtherAttackState(cha, rep);
        if (!attack)
            return;
    }
    // Keeps the speed at 1 or more: 0 and negative values from the wire become 1.
    attack->SetFireSpeed(std::max(1, rep.lSkillSpeed));
    if (HasChanges(rep)) {
        CAttackRepSynchro* sync = NewRepSynchro(attack->GetSkill(), cha, cha, rep.SEffect, rep.SState);
        sync->SetReady();
        CStateSynchro::ExecIfRefused(sync);
    }
    // The end comes last, after the speed and the changes have been applied to the attack.
    if (rep.sState != 0)
        attack->ServerEnd(rep.sState);
}

void NetActorSkillEff(uint32_t worldId, const stNetSkillEffect& effect)
{
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene)
        return;
    CSkillRecord* skill = GetSkillRecordInfo(effect.lSkillID);
    if (!skill) {
        LG("protocol", "%s", FormatMessageText(Text(kSkillEffNoSkillText), effect.lSkillID).c_str());
        return;
    }
    // Only the target is required. The attacker, looked up next, may be missing, and the code
    // below allows for that.
    CCharacter* target = FindCharacter(worldId, nullptr);
    if (!target) {
        LG("protocol", "msgNetActorSkillEff Error, Target[%u] is Null, SkillID[%u]\n", worldId,
           static_cast<uint32_t>(effect.lSkillID));
        return;
    }
    CCharacter* attacker = FindCharacter(effect.lSrcID, nullptr);
    CServerHarm* harm = attacker ? attacker->GetActor()->FindHarm(effect.byFightID) : nullptr;
    // Only a flying skill needs a harm made for it here. Any other hit from an attacker out of
    // sight keeps a null harm and is ready at once.
    if (!attacker && skill->sHitMode == SkillHitInfo::kStyleFlight)
        harm = FlyFromOutOfSight(scene, skill, target, effect, harm);

    CAttackEffect* hit = NewAttackEffect(skill, target, attacker, effect);
    if (effect.sState & stNetSkillEffect::kStateDie) {
        hit->SetDeath(true);
        if (IsMain(target))
            target->StartDie(attacker);
    }
    // The attacker's side is linked while the hit is still held back; once the hit is ready or
    // run, it would be too late to attach it.
    AddAttackerSide(hit, skill, attacker, target, effect);
    // If a harm takes the hit, the hit stays unready until that harm lets it go. With no harm, or
    // one that refuses it, nothing would ever release it, so it is made ready here.
    if (!harm || !harm->AddHarm(hit, skill))
        hit->SetReady();
    CStateSynchro::ExecIfRefused(hit);
}

void NetActorLean(uint32_t worldId, const stNetLeanResult& lean)
{
    // Any end state but 0 ends the current state, for the main character as well; only the seating
    // below leaves the main character out.
    if (lean.chState != 0) {
        if (CCharacter* cha = FindCharacter(worldId, "NetActorLean"))
            if (CActionState* state = cha->GetActor()->GetCurState())
                state->ServerEnd(lean.chState);
        return;
    }
    CCharacter* cha = FindCharacter(worldId, nullptr);
    // A null character is not the main one, so a missing character passes this test and is logged
    // below.
    if (IsMain(cha))
        return;
    if (!cha) {
        LG("protocol", "%s", FormatMessageText(Text(kLeanNoChaText), worldId).c_str());
        return;
    }
    auto seat = std::make_unique<CSeatState>(cha->GetActor());
    seat->SetIsSend(false);
    seat->SetSeat(lean.lPosX, lean.lPosY, lean.lAngle, lean.lPose, lean.lHeight);
    if (!cha->GetActor()->AddState(std::move(seat)) && g_pGameApp)
        g_pGameApp->AddTipText("NetActorLean NewState return NULL\n");
}

void NetSkillFace(uint32_t worldId, const stNetFaceResult& face, int kind)
{
    // A turn with a pose is applied only to other characters; the main character's own is left
    // alone.
    if (kind == kFaceKind) {
        CCharacter* cha = FindCharacter(worldId, "NetFace");
        if (!cha || IsMain(cha))
            return;
        cha->TurnTo(face.sAngle);
        auto pose = std::make_unique<CPoseState>(cha->GetActor());
        pose->SetPose(face.sPose);
        pose->SetIsKeepPose(true);
        cha->GetActor()->SwitchState(std::move(pose));
        return;
    }
    if (kind != kSkillPosKind)
        return;
    CCharacter* cha = FindCharacter(worldId, "NetSkillFace");
    if (!cha)
        return;
    CActor* actor = cha->GetActor();
    // The cast gives null both for no current state and for one of another kind, so the two cases
    // are handled alike below.
    auto* insert = dynamic_cast<CInsertState*>(actor->GetCurState());
    // Tested before the main character is sorted out, so the server can end the aiming pose of any
    // character, the main one included.
    if (face.sPose == kSkillPoseEnd) {
        if (insert)
            insert->ServerEnd(0);
        else
            LG("protocol", "msgNetSkillFace Error not InsertState!\n");
        return;
    }
    if (IsMain(cha))
        return;
    // A character that is already aiming keeps its state, which gets the new angle and starts
    // again.
    if (insert) {
        insert->SetAngle(face.sAngle);
        insert->Restart();
        return;
    }
    auto state = std::make_unique<CInsertState>(actor);
    state->SetAngle(face.sAngle);
    state->SetIsSend(false);
    actor->SwitchState(std::move(state));
}

void NetEquipEnergy(uint32_t worldId, const int16_t (&energy)[kEnergySlots])
{
    const char* log = g_ChaLogTable.Get(worldId);
    LG(log, "%s", FormatMessageText(Text(kEquipEnergyText), platform::GetTickCount()).c_str());
    // The log gets all ten values, while the loop after it skips slots that hold no item.
    for (int slot = 0; slot < kEnergySlots; ++slot)
        LG(log, "%d: %d\n", slot, energy[slot]);
    LG(log, "\n\n");
    for (int slot = 0; slot < kEnergySlots; ++slot)
        if (GUI::CItemCommand* item = g_stEquipMgr.GetEquipItem(slot))
            item->GetData().sEnergy[0] = energy[slot];
}

void NetTempChangeChaPart(uint32_t worldId, int32_t modelId, int32_t partIndex)
{
    if (CCharacter* cha = FindCharacter(worldId, "NetTempChangeChaPart"))
        cha->LoadPartByID(partIndex, modelId);
}

void NetFailedAction(uint8_t reason)
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main) {
        LG("protocol", "%s", Text(kFailedNoMainText));
        return;
    }
    // The reason has no influence on the actor; it only goes into the log.
    main->GetActor()->FailedAction();
    LG(main->GetLogName(), "FaliedAction[%d]\n", reason);
}

const char* ItemResultText(int code)
{
    // The code is the index into this table, with 0 for success, so the order of the texts must
    // not change. The last one is 17, and 18 or a negative code gets the text for unknown codes.
    // The strings are literals, so the returned pointer stays valid.
    static constexpr const char* kTexts[] = {
        "Item operation successful",
        "Item does not exist",
        "Inventory is full",
        "Failed to use item",
        "Item cannot be picked up",
        "Item cannot be dropped",
        "Item cannot be destroyed",
        "Item is being binded",
        "Distance is too far",
        "Level requirement not met",
        "Class requirement not met",
        "Unable to use item in current status",
        "Item is not yours",
        "Different region type",
        "Type does not match",
        "Item type mismatch",
        "Item has no effect",
        "exceed item radius",
    };
    if (code < 0 || code >= static_cast<int>(std::size(kTexts)))
        return "unknown item operation fail code";
    return kTexts[code];
}

/*
 * Plays effects by id around the main character and reports skill effect ids whose files are
 * absent or marked. The scene test takes a node from the scene's pool for each id and emits it at
 * a scattered point; when the pool is full, it clears the scene's effects to go on. The skill test
 * first checks the whole skill table, then plays the chosen skills in the order action, item,
 * flying, ground and target effect, with the main character as both caster and target. Both take
 * their base point once at the start, so a run stays around that spot.
 */
#include "devtools/ConsoleEffectTests.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "platform/Random.h"
#include "scene/CGameScene.h"
#include "tables/CEffParamSet.h"
#include "tables/CGroupParamSet.h"
#include "tables/CMagicSet.h"
#include "tables/CSkillRecord.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

enum EffectTestText {
    kTextMissingEffect = 117,
    kTextMarker = 118,
    kTextMarkedEffect = 119,
    kTextEffectTest = 132,
    kTextSkillEffectTest = 133,
};

constexpr const char* kCheckChannel = "skillinfoerror";
constexpr int kFirstSingleEffect = 1000;
constexpr int kFirstGroupEffect = 2000;
constexpr int kEffectIdsPerKind = 1000;
// How long and how often the effect test waits for a node of a full pool
// before it gives the id up.
constexpr auto kPoolWait = std::chrono::milliseconds(10);
constexpr int kPoolWaits = 3;
// A skill field of 0 lets a timed action effect take its play time from
// the skill bag; a position of kind 1 with bag kind 4 is such an effect.
constexpr int kTimedActionKind = 1;
constexpr int kTimedBagKind = 4;

// The effect file of an effect id; empty when no record names one.
const char* EffectFileName(int effectId)
{
    // The single and group tables count from 0, so the base is taken off first: 1005 reads single
    // effect 5 and 2000 reads group 0.
    const CRawDataInfo* record = nullptr;
    if (effectId >= kFirstSingleEffect && effectId < kFirstSingleEffect + kEffectIdsPerKind)
        record = GetEffParamInfo(effectId - kFirstSingleEffect);
    else if (effectId >= kFirstGroupEffect && effectId < kFirstGroupEffect + kEffectIdsPerKind)
        record = GetGroupParamInfo(effectId - kFirstGroupEffect);
    else
        record = GetMagicInfo(effectId);
    return record ? record->szDataName : "";
}

bool HasMarker(const char* file)
{
    const char* marker = Text(kTextMarker);
    // strstr finds an empty text in any string, so without the first test an empty marker would
    // mark every effect file.
    return marker[0] != '\0' && std::strstr(file, marker) != nullptr;
}

// A random offset of up to 5 metres either way.
float RandomOffset() { return static_cast<float>(platform::Rand() % 10000) / 1000.0f - 5.0f; }

// The main character's position in metres with x lowered; the origin
// without a main character.
D3DXVECTOR3 BasePoint(float lowerX)
{
    const CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 point = main->GetPos();
    point.x -= lowerX;
    return point;
}

void HideConsole()
{
    if (g_pGameApp)
        g_pGameApp->GetConsole()->Show(false);
}

template <typename... Args>
void ReportStart(int textId, Args... args)
{
    if (g_pGameApp)
        g_pGameApp->AutoTestInfo("%s", FormatMessageText(Text(textId), args...).c_str());
}

// Every effect node of the scene out of use.
void EndAllEffects(CGameScene& scene)
{
    for (int i = 0; i < scene.GetSceneDesc().nMaxEff; ++i)
        if (CEffectObj* effect = scene.GetEffect(i))
            effect->SetValid(false);
}

// A free effect node; while the pool is full it waits and clears the
// scene's effects, and gives up after a few rounds.
CEffectObj* WaitForFreeEffect(CGameScene& scene, int effectId)
{
    // The give-up check sits after the attempt, so the last clearing still gets its try: with
    // kPoolWaits at 3 there are four attempts, three sleeps and three clearings, at least 30 ms in
    // all.
    for (int wait = 0;; ++wait) {
        if (CEffectObj* effect = scene.GetFreeEffect())
            return effect;
        if (wait == kPoolWaits) {
            LG("error", "testeffect: no effect node came free for effect %d; it is skipped\n", effectId);
            return nullptr;
        }
        std::this_thread::sleep_for(kPoolWait);
        // This clears the whole scene, including effects that the test did not start.
        EndAllEffects(scene);
    }
}

// Looks the id up as a scene effect directly, without the 1000 and 2000 ranges that EffectFileName
// applies. An id without a record is passed over before a node is sought, so gaps in the range
// cost no waiting.
void PlaySceneEffect(CGameScene& scene, int effectId, const D3DXVECTOR3& base)
{
    const CMagicInfo* record = GetMagicInfo(effectId);
    if (!record)
        return;
    const bool marked = HasMarker(record->szDataName);
    CEffectObj* effect = WaitForFreeEffect(scene, effectId);
    if (!effect || !effect->CreateEffect(effectId))
        return;
    // Only x and y are scattered; z stays at the base height.
    D3DXVECTOR3 from = base;
    from.x += RandomOffset();
    from.y += RandomOffset();
    effect->Emission(-1, &from, nullptr);
    // A marked effect goes through creation and emission like the others, but is then taken out of
    // use again, so it does not stay in the scene.
    effect->SetValid(true);
    if (marked)
        effect->SetValid(false);
}

// Hands over the effect columns that the skill test plays. Ids of 0 or less are dropped by the
// callee, and an id found in two columns is reported twice.
void CheckSkillColumns(const CSkillRecord& skill)
{
    for (int16_t effectId : skill.sCasterEffect)
        CheckSkillEffectFile(&skill, effectId);
    // Only the first entry of these two arrays is checked, as PlaySkillEffects plays only that
    // one.
    CheckSkillEffectFile(&skill, skill.sFrameEffectA[0]);
    CheckSkillEffectFile(&skill, skill.sFrameEffectB[0]);
    CheckSkillEffectFile(&skill, skill.sFlyEffect);
    CheckSkillEffectFile(&skill, skill.sHitGroundEffect);
    CheckSkillEffectFile(&skill, skill.sHitLandEffect);
    CheckSkillEffectFile(&skill, skill.sHitEffect);
}

void CheckEverySkill()
{
    const CSkillRecordSet* skills = CSkillRecordSet::I();
    // The last id is included, and the null test below skips gaps in the table.
    for (int id = 0; skills && id <= skills->GetLastID(); ++id)
        if (const CSkillRecord* skill = GetSkillRecordInfo(id))
            CheckSkillColumns(*skill);
}

// Where a skill's effects land: a random point near the base, on the ground.
struct TargetPoint {
    // The same point in two units: metres here, whole centimetres in x and y for the scene calls.
    D3DXVECTOR3 metres;
    int x = 0;
    int y = 0;
};

TargetPoint PickTargetPoint(const CGameScene& scene, const D3DXVECTOR3& base)
{
    TargetPoint target;
    target.metres.x = base.x + RandomOffset();
    target.metres.y = base.y + RandomOffset();
    // The height is read at the scattered point, so x and y must be set before it.
    target.metres.z = scene.GetGridHeight(target.metres.x, target.metres.y);
    // The cast cuts toward zero: 12.347 metres becomes 1234.
    target.x = static_cast<int>(target.metres.x * 100.0f);
    target.y = static_cast<int>(target.metres.y * 100.0f);
    return target;
}

void PlayActionEffects(CCharacter& main, const CSkillRecord& skill, int yaw)
{
    // The list ends at the first id of 0 or below: with 301, 0, 302 only 301 plays.
    for (int i = 0; i < 3 && skill.sCasterEffect[i] > 0; ++i) {
        const bool timed =
            skill.GetRange() == 0 && skill.sCol52[i] == kTimedActionKind && skill.GetBagKind() == kTimedBagKind;
        // An effect that is not timed passes -1 in place of a play time.
        main.SelfEffect(skill.sCasterEffect[i], skill.sCasterDummy[i], false, timed ? skill.GetBagValue() : -1, yaw);
    }
}

void PlayFlyingEffect(CCharacter& main, CSkillRecord& skill, const TargetPoint& target)
{
    if (skill.sFlyEffect == 0)
        return;
    // The effect aims at the ground point unless the skill names a target dummy and the main
    // character can supply its matrix, whose _41 to _43 are the translation.
    D3DXVECTOR3 destination = target.metres;
    D3DXMATRIX dummy;
    if (skill.sTargetDummy >= 0 && main.GetDummyRunTimeMatrix(&dummy, skill.sTargetDummy, -1) >= 0)
        destination = D3DXVECTOR3(dummy._41, dummy._42, dummy._43);
    main.FireEffect(skill.sFlyEffect, skill.sFlyDummy, skill.sFlyItemDummy, skill.sCol60, destination, main.GetID(),
                    &skill);
}

void PlayGroundEffects(CGameScene& scene, const CSkillRecord& skill, const TargetPoint& target)
{
    if (skill.sHitGroundEffect > 0)
        scene.CreateEffectAt(skill.sHitGroundEffect, target.x, target.y, false);
    // Centimetres divided by 100 give the tile, so 1234 falls in tile 12. The land effect needs a
    // nonzero tile attribute; the ground effect above does not look at the tile.
    if (skill.sHitLandEffect > 0 && scene.GetTileAttr(target.x / 100, target.y / 100) != 0)
        scene.CreateEffectAt(skill.sHitLandEffect, target.x, target.y, false);
}

void PlayTargetEffect(CCharacter& main, const CSkillRecord& skill, int yaw)
{
    // With a character target and a hit effect, only the hit effect starts here. A skill with a
    // hit effect but no character target does both steps.
    if (!skill.IsTargetCharacter() || skill.sHitEffect <= 0)
        main.ApplyPendingStates(yaw);
    if (skill.sHitEffect > 0)
        main.SelfEffect(skill.sHitEffect, skill.sTargetDummy, false, -1, yaw);
}

void PlaySkillEffects(CGameScene& scene, CCharacter& main, CSkillRecord& skill, const D3DXVECTOR3& base)
{
    // Picked once, so the flying effect and the ground effects share a landing point.
    const TargetPoint target = PickTargetPoint(scene, base);
    const int yaw = main.GetYaw();
    PlayActionEffects(main, skill, yaw);
    for (int16_t itemEffect : {skill.sFrameEffectA[0], skill.sFrameEffectB[0]})
        if (itemEffect > 0)
            main.ItemEffect(itemEffect, skill.sItemDummy, yaw);
    PlayFlyingEffect(main, skill, target);
    PlayGroundEffects(scene, skill, target);
    PlayTargetEffect(main, skill, yaw);
    // Frames are drawn here because the loop over the skills runs inside the console handler,
    // which does not return between them.
    if (g_pGameApp)
        g_pGameApp->RefreshFrames();
}

} // namespace

void CheckSkillEffectFile(const CSkillRecord* skill, int effectId)
{
    if (!skill || effectId <= 0)
        return;
    // An empty text covers two cases: no record for the id, and a record without a file name.
    const char* file = EffectFileName(effectId);
    if (file[0] == '\0')
        LG(kCheckChannel, "%s\n", FormatMessageText(Text(kTextMissingEffect), skill->sID, skill->szName, effectId).c_str());
    else if (HasMarker(file))
        LG(kCheckChannel, "%s\n", FormatMessageText(Text(kTextMarkedEffect), skill->sID, skill->szName, effectId).c_str());
}

bool ConsoleTestEffect(int first, int last, int repeat)
{
    // Hidden before the scene is tested, so the console goes away even when the test cannot run.
    HideConsole();
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene)
        return false;
    const D3DXVECTOR3 base = BasePoint(3.0f);
    // Corrected before the report, which therefore shows the number of rounds really played.
    if (repeat <= 0)
        repeat = 1;
    ReportStart(kTextEffectTest, first, last, repeat);
    // The whole range runs before it repeats: 5 to 6 twice gives 5, 6, 5, 6. With last below first
    // nothing plays, and the result is still true.
    for (int round = 0; round < repeat; ++round)
        for (int id = first; id <= last; ++id)
            PlaySceneEffect(*scene, id, base);
    return true;
}

bool ConsoleTestSkillEffect(int first, int last, int repeat)
{
    // The check covers the whole table, not just the range asked for, and needs no scene, so it
    // has run even when the test returns false below.
    CheckEverySkill();
    if (g_pGameApp)
        g_pGameApp->OpenLogFile(kCheckChannel, true);
    HideConsole();
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* main = CGameScene::GetMainCha();
    if (!scene || !main)
        return false;
    const D3DXVECTOR3 base = BasePoint(5.0f);
    ReportStart(kTextSkillEffectTest, first, last, repeat <= 0 ? 1 : repeat);
    for (int id = first; id <= last; ++id)
        if (CSkillRecord* skill = GetSkillRecordInfo(id))
            PlaySkillEffects(*scene, *main, *skill, base);
    return true;
}

/*
 * Moves, turns, poses and fades a character on top of its model and scene node. MoveTo, TurnTo and
 * RunEffectCode set up a motion, and FrameMove advances it each frame in the order walk, turn,
 * actor, motion codes. Positions are whole units, 100 to a tile, which _UpdatePos converts to the
 * model's world position and height. While animations play, the pose callback drives the actor,
 * sounds, weapon effects and footprints. The ready skill is static, so all characters share it.
 */
#include "world/CCharacter.h"

#include "app/Angles.h"
#include "app/CGameApp.h"
#include "base/CompassStep.h"
#include "base/FramePacer.h"
#include "base/LG.h"
#include "engine/VLRender.h"
#include "gui/controls/CCommandObj.h"
#include "gui/controls/CSkillCommand.h"
#include "platform/Gbk.h"
#include "scene/CGameScene.h"
#include "base/StringSet.h"
#include "engine/VLMap.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CMusicSet.h"
#include "tables/CSkillRecord.h"
#include "world/ChaRecordFlags.h"
#include "world/CEffectObj.h"
#include "world/CEventEntity.h"
#include "world/CFootprintList.h"
#include "world/CSceneItem.h"
#include "world/CShadeEff.h"
#include "world/MoveValues.h"
#include "world/NodePlacement.h"
#include "world/OtherStates.h"
#include "world/ShadowOption.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

CSkillRecord* CCharacter::s_pReadySkill = nullptr;

namespace {

constexpr int kNoticeMovingPoseOn = 3;
constexpr int kNoticeMovingPoseOff = 4;
constexpr int kNoticeChaLeft = 2;
constexpr float kOpacityStep = 0.03f;
constexpr uint32_t kPoseBegan = 0;
constexpr uint32_t kPoseEnded = 1;
constexpr uint32_t kKeyFrameReached = 2;
constexpr int kStandPose = 1;
constexpr int kFightStandPose = 4;
constexpr int kPose17 = 17;
constexpr int kFirstAttackPose = 7;
constexpr int kLastAttackPose = 14;
constexpr int kKeepYaw = 999;
constexpr int kTextNoSkill = 17;
constexpr int kTextSkillNotSelectable = 18;
constexpr int kTextSkillReady = 19;

bool IsMovingPose(int pose) { return pose == 5 || pose == 6; }

// Never below 1, because TurnTo divides by it.
int FrameRate()
{
    const int rate = GetFramePacer().GetFPS();
    return rate > 0 ? rate : 1;
}

// Copies at most size - 1 bytes and never half a double-byte character.
void CopyName(char* out, size_t size, const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    size_t keep = length < size ? length : size - 1;
    // With size 4 and a name of three double-byte characters, keep starts at 3; byte 2 is a lead
    // byte whose other half would be lost, so keep drops to 2.
    if (keep < length && keep > 0 && platform::IsLeadByteAt(name, length, keep - 1))
        --keep;
    // A null name gives keep 0, and memcpy must not be handed a null pointer even for zero bytes.
    if (keep)
        std::memcpy(out, name, keep);
    out[keep] = '\0';
}

// The file of a sound-effect record of the music table; null for -1, a
// missing record or another kind.
const char* SoundFile(int soundId)
{
    const CMusicInfo* info = soundId == -1 ? nullptr : GetMusicInfo(soundId);
    return info && info->nType == CMusicInfo::kSoundEffect ? info->szDataName : nullptr;
}

// The attack poses light the swing effect of each weapon in hand, the
// right hand's first.
void StartSwingEffects(CCharacter& cha)
{
    const int pose = cha.GetCurPose();
    CGameScene* scene = cha.GetScene();
    if (pose < kFirstAttackPose || pose > kLastAttackPose || !scene)
        return;
    for (int dummy : {CCharacter::kRightHand, CCharacter::kLeftHand}) {
        CSceneItem* item = cha.GetDummyItem(dummy);
        const CItemRecord* record = item ? item->GetItemInfo() : nullptr;
        if (!record || record->sEffect <= 0)
            continue;
        CEffectObj* effect = scene->GetFreeEffect();
        // A hand that gets no effect is skipped, and the other one still has its turn.
        if (!effect || !effect->CreateEffect(record->sEffect))
            continue;
        effect->AttachCha(item, CEffectObj::kAttachItem, -1);
        effect->Emission(-1, &cha.GetPos(), nullptr);
        effect->SetValid(true);
    }
}

// Points across the whole int range lie further apart than an int holds:
// such values stop at the range's ends.
int ClampToInt(double value)
{
    constexpr double kLowest = std::numeric_limits<int>::lowest();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // The bounds are tested before the cast because converting an out-of-range double to int is
    // undefined.
    return value <= kLowest ? std::numeric_limits<int>::lowest()
           : value >= kHighest ? std::numeric_limits<int>::max()
                               : static_cast<int>(value);
}

} // namespace

void PlaySoundAt(int soundId, int x, int y)
{
    if (const char* file = SoundFile(soundId))
        PlayPosSound(file, x, y);
}

int GetDistance(int x0, int y0, int x1, int y1)
{
    // Widened to 64 bits first, since the difference of two ints can overflow an int.
    const double dx = static_cast<double>(static_cast<int64_t>(x0) - x1);
    const double dy = static_cast<double>(static_cast<int64_t>(y0) - y1);
    return ClampToInt(std::sqrt(dx * dx + dy * dy));
}

// Gives the point lying the given distance from the first point toward the second: from (0, 0)
// toward (300, 400) at distance 100 it is (60, 80). A distance longer than the gap lands beyond
// the second point.
void GetDistancePos(int x0, int y0, int x1, int y1, int distance, int& x, int& y)
{
    const float dx = static_cast<float>(static_cast<int64_t>(x1) - x0);
    const float dy = static_cast<float>(static_cast<int64_t>(y1) - y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction to follow and would divide by zero, so the first point
    // is the answer.
    if (length <= 0.0f) {
        x = x0;
        y = y0;
        return;
    }
    x = ClampToInt(static_cast<float>(x0) + dx / length * static_cast<float>(distance));
    y = ClampToInt(static_cast<float>(y0) + dy / length * static_cast<float>(distance));
}

CCharacter::CCharacter()
{
    // Everything is permitted at first, and the starting HP of 20 keeps a new character above the
    // HP < 1 test that means death until real values are stored.
    m_Permission.SetAll();
    GetChaAttr().Set(SChaAttr::kMaxHP, 20);
    GetChaAttr().Set(SChaAttr::kHP, 20);
    GetChaAttr().Set(SChaAttr::kMoveSpeed, 400);
}

bool CCharacter::LoadChaByType(int typeId)
{
    SetTypeID(typeId);
    if (!CCharacterModel::LoadChaByType(typeId))
        return false;
    SetDefaultChaInfo(GetChaRecordInfo(typeId));
    return true;
}

void CCharacter::Reset()
{
    m_bArrive = true;
    m_bStopAfterStep = false;
    m_nTurnFrames = 0;
    m_MotionCodes.Clear();
    // Full opacity comes from the character's record, so a translucent type goes back to its own
    // value and not to 1.
    _ApplyOpacity(m_fFullOpacity);
    m_fGroundHeight = 0.0f;
    SetOverrideHeight(kOnGround);
    SetHeightOff(0);
    m_bFightArea = false;
    SetHide(false);
    m_dwCurveStartTick = 0;
    m_Permission.SetAll();
    m_StateHitEffects.clear();
    m_GroundCheck.Reset();
    m_szStallName[0] = '\0';
    m_PKFlags.Clear();
    SetSideID(0);
    m_HeadSay.Reset();
}

void CCharacter::SetDefaultChaInfo(CChaRecord* record)
{
    // The sound names are kept as pointers into the music table's records, not as copies, so they
    // are good only as long as those records stay in place.
    m_pDefaultChaInfo = record;
    m_pszWalkSound = record ? SoundFile(record->sSound1) : nullptr;
    m_pszStandSound = record ? SoundFile(record->sSound2) : nullptr;
    if (record)
        m_fFullOpacity = static_cast<float>(record->chOpacity) / 100.0f;
}

void CCharacter::SetHide(bool hide)
{
    // A repeated call does nothing, so something linked to an already hidden character has to be
    // hidden by whoever links it.
    if (hide == IsHide())
        return;
    CSceneNode::SetHide(hide);
    CGameScene* scene = GetScene();
    // Effects and shades are found by id through the scene; without one only the node's own flag
    // changes.
    if (!scene)
        return;
    for (int i = 0; i < GetEffectCnt(); ++i)
        if (CEffectObj* effect = scene->GetEffect(GetEffectID(i)))
            effect->SetHide(hide);
    for (int i = 0; i < GetShadeCnt(); ++i)
        if (CShadeEff* shade = scene->GetShadeEff(GetShadeID(i)))
            shade->SetHide(hide);
    for (int dummy = 0; dummy < kDummies; ++dummy)
        if (CSceneItem* item = GetDummyItem(dummy))
            item->SetHide(hide);
    for (CSceneItem* item : {m_pHandItems[0], m_pHandItems[1], m_pHeadMark, m_pBoothModel})
        if (item)
            item->SetHide(hide);
    if (m_pHPEffect)
        m_pHPEffect->SetHide(hide);
    // Shown again, the shadow still follows the player's option.
    RefreshShadow();
}

// The shadow shows only while the option is on, the record does not fix the height, the actor
// lives and the character is not hidden. Code that changes one of these has to call this again.
void CCharacter::RefreshShadow()
{
    const bool fixedHeight = m_pDefaultChaInfo && IsFixedHeight(*m_pDefaultChaInfo);
    ShowShade(0, GetShadowOption() && !fixedHeight && m_pActor->IsLive() && !IsHide());
}

void CCharacter::Render()
{
    const CGameScene* scene = GetScene();
    if (scene && !scene->IsPointVisible(m_vPos.x, m_vPos.y))
        return;
    Vexlor::g_Render.EnableZBuffer(true);
    CCharacterModel::Render();
}

bool CCharacter::GetRunTimeMatrix(D3DXMATRIX* out, int dummy) { return GetDummyRunTimeMatrix(out, dummy, -1) >= 0; }

void CCharacter::SetName(const char* name)
{
    CopyName(m_szName, sizeof(m_szName), name);
    m_HeadSay.SetName(m_szName);
}

void CCharacter::GetTitleInfo(int itemId, char (&text)[kTitleSize], uint32_t& colour)
{
    static constexpr struct {
        int nItemID;
        int nTextID;
        uint32_t dwColour;
    } kTitles[] = {{822, 14, 0xFFFF0000},  {823, 15, 0xFFF10EF0},  {3936, 7, 0xFFC0C0C0},
                   {3937, 8, 0xFF00FF0C},  {3938, 9, 0xFFD9FF77},  {3939, 10, 0xFF46B6F0},
                   {3940, 11, 0xFFFFCF00}, {3941, 12, 0xFFFF0000}, {3942, 13, 0xFFF10EF0}};
    for (const auto& title : kTitles) {
        if (title.nItemID == itemId) {
            CopyName(text, sizeof(text), Text(title.nTextID));
            colour = title.dwColour;
            return;
        }
    }
    // An item without a title empties the text but leaves the colour untouched, so callers should
    // look at the text first.
    text[0] = '\0';
}

void CCharacter::SetLogName(const char* name)
{
    std::snprintf(m_szLogName, sizeof(m_szLogName), "%s", name ? name : "");
}

void CCharacter::SetCommName(const char* name) { CopyName(m_szCommName, sizeof(m_szCommName), name); }

void CCharacter::SetStallName(const char* name) { CopyName(m_szStallName, sizeof(m_szStallName), name); }

void CCharacter::SetCtrlType(int type)
{
    m_nCtrlType = type;
    switch (type) {
    case 1:
        m_nCursorKind = 1;
        break;
    case 2:
        m_nCursorKind = 2;
        break;
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
        m_nCursorKind = 7;
        break;
    case 5:
        m_nCursorKind = 10;
        break;
    case 10:
        m_nCursorKind = 8;
        break;
    case 17:
        m_nCursorKind = 9;
        break;
    // Types without a case of their own, such as 4, get cursor 0.
    default:
        m_nCursorKind = 0;
    }
}

bool CCharacter::IsMainCha() const { return CGameScene::GetMainCha() == this; }

void CCharacter::ResetReadySkill()
{
    // The ready skill and both command objects are cleared together, so the interface does not go
    // on offering a skill that is no longer ready.
    s_pReadySkill = nullptr;
    GUI::CCommandObj::ClearReadyCommand();
    GUI::CSkillCommand::ClearCurCommand();
}

void CCharacter::SetGuildID(int id)
{
    m_nGuildID = id;
    // Ids 0 to 99 get one colour, and ids outside that range the other.
    m_dwGuildColor = id < 0 || id >= 100 ? 0xFFFED8EF : 0xFFEDFCCA;
}

void CCharacter::RefreshNameColor(int mainLevel)
{
    // Only monsters are coloured by level; everyone else is white.
    if (!IsMonster()) {
        m_dwNameColor = 0xFFFFFFFF;
        m_HeadSay.SetNameColor(m_dwNameColor);
        return;
    }
    // The first band whose lower bound fits wins, so the rows must stay in descending order. A
    // monster 5 levels above gets 0xFFFF0000, one 3 below fails -2 and takes the -4 row, and one
    // more than 6 below keeps the grey set beforehand.
    static constexpr struct {
        int from;
        uint32_t colour;
    } kColours[] = {{7, 0xFFF10EF0}, {5, 0xFFFF0000}, {3, 0xFFFFCF00}, {-2, 0xFFFFFFFF}, {-4, 0xFFD9FF77},
                    {-6, 0xFF00FF0C}};
    const int difference = GetChaAttr().Get(SChaAttr::kLevel) - mainLevel;
    m_dwNameColor = 0xFFC0C0C0;
    for (const auto& band : kColours) {
        if (difference >= band.from) {
            m_dwNameColor = band.colour;
            break;
        }
    }
    m_HeadSay.SetNameColor(m_dwNameColor);
}

int CCharacter::GetDistance(const CCharacter* other) const
{
    return ::GetDistance(GetCurX(), GetCurY(), other->GetCurX(), other->GetCurY());
}

void CCharacter::MoveTo(int x, int y)
{
    // Also protects the curve walk, which divides by the length of the way.
    if (x == GetCurX() && y == GetCurY()) {
        m_bArrive = true;
        return;
    }
    m_nTargetX = x;
    m_nTargetY = y;
    const int distance = ::GetDistance(GetCurX(), GetCurY(), x, y);
    const int speed = GetMoveSpeed();
    // Other characters walk by the clock, while the main character walks by frame steps that
    // permissions and turning can hold back. _Walk reads this flag to pick the matching branch.
    m_bCurveWalk = !IsMainCha();
    if (m_bCurveWalk) {
        // Units covered per tick: a speed of 475 gives 0.5, so a way of 1000 units takes about
        // 2000 ticks.
        m_fCurveRate = static_cast<float>(speed) / 950.0f;
        m_fCurveLength = static_cast<float>(distance) + 1.0f;
        m_dwCurveStartTick = CGameApp::GetCurTick();
        m_fCurveStartX = static_cast<float>(GetCurX());
        m_fCurveStartY = static_cast<float>(GetCurY());
        const float dx = static_cast<float>(x) - m_fCurveStartX;
        const float dy = static_cast<float>(y) - m_fCurveStartY;
        const float length = std::sqrt(dx * dx + dy * dy);
        m_fCurveDirX = dx / length;
        m_fCurveDirY = dy / length;
    } else {
        GetFramePacer().ApplyRate();
        // The share of the way covered per frame. At 30 frames a second, distance 1600 and speed
        // 400 this is 1 / (32 * 1600 / 400), or 1/128. A speed of zero or less gives 2, which the
        // check below treats as no walk at all.
        m_fMoveStep = speed > 0 ? 1.0f / (static_cast<float>(FrameRate() + 2) * static_cast<float>(distance) /
                                          static_cast<float>(speed))
                                : 2.0f;
        if (m_fMoveStep > 1.0f) {
            m_bArrive = true;
            return;
        }
        m_nStartX = GetCurX();
        m_nStartY = GetCurY();
        m_fMoveProgress = 0.0f;
    }
    m_bArrive = false;
    m_bStopAfterStep = false;
}

void CCharacter::WalkTo(int x, int y)
{
    MoveTo(x, y);
    // The turn comes after MoveTo because TurnTo reads m_bArrive to slow the main character's
    // turning while it walks. A move that ended at once leaves the facing alone.
    if (!m_bArrive)
        TurnTo(AngleTo(x, y));
}

// Spreads a turn over the coming frames, which _Turn plays out. Returns the normalised target, not
// the yaw reached so far; a record that forbids turning gets the present yaw back.
int CCharacter::TurnTo(int degrees)
{
    if (m_pDefaultChaInfo && IsTurnForbidden(*m_pDefaultChaInfo))
        return GetYaw();
    const int yaw = NormalizeAngle(GetYaw());
    const int target = NormalizeAngle(degrees);
    // Degrees per frame, from 600 a second or 300 for boats: at 30 frames a second that is 20, or
    // 15 for the main character while walking.
    int step = (IsBoat() ? 300 : 600) / FrameRate();
    if (IsMainCha() && !m_bArrive && !IsBoat())
        step = std::max(1, static_cast<int>(static_cast<float>(step) * 0.75f));
    step = std::max(1, step);
    int difference = target - yaw;
    // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes 20.
    if (difference > 180)
        difference -= 360;
    else if (difference < -180)
        difference += 360;
    const int frames = std::abs(difference) / step;
    // The remainder is turned now so that whole steps are left and the turn ends exactly on
    // target: 90 degrees at step 20 turns 10 here, then 20 in each of 4 frames. The remainder
    // keeps the sign of the difference, so this works both ways. The frame count is set after
    // SetYaw, which clears it.
    SetYaw(yaw + difference % step);
    m_nTurnFrames = frames;
    m_nTurnStep = difference < 0 ? -step : step;
    return target;
}

// The yaw that faces a point, or faces away from it with reverse. A point straight along +y gives
// 180, one along +x about 90, and one along -y about 0; the fraction is dropped.
int CCharacter::AngleTo(int x, int y, bool reverse) const
{
    float vx = static_cast<float>(x - GetCurX());
    float vy = static_cast<float>(y - GetCurY());
    if (reverse) {
        vx = -vx;
        vy = -vy;
    }
    const int yaw = static_cast<int>(180.0f - std::atan2(vx, vy) * 180.0f / 3.1415925f);
    return NormalizeAngle(yaw);
}

void CCharacter::SetPos(int x, int y)
{
    if (IsMainCha()) {
        const int distance = ::GetDistance(GetCurX(), GetCurY(), x, y);
        const uint32_t now = CGameApp::GetCurTick();
        LG("main_cha_pos",
           distance > 300 ? "\t\tpos:%d, %d, target:%d, %d, dis:%d, Tick:%d, FPS: %d\n"
                          : "pos:%d, %d, target:%d, %d, dis:%d, Tick:%d, FPS: %d\n",
           GetCurX(), GetCurY(), x, y, distance, static_cast<int>(now - m_dwLastPosTick), Vexlor::g_Render.GetFPS());
        m_dwLastPosTick = now;
    }
    // While motion codes run, the given position becomes the centre they circle around, so a
    // character can walk and circle at once.
    if (m_MotionCodes.IsAny()) {
        m_nCodeX = x;
        m_nCodeY = y;
    }
    CSceneNode::SetPos(x, y);
    _UpdatePos();
    if (m_pHeadMark)
        m_pHeadMark->SetPos(x, y);
}

void CCharacter::FrameMove(uint32_t tick)
{
    if (!m_bArrive)
        _Walk(tick);
    else if (m_GroundCheck.Changed(tick))
        _UpdatePos();
    // Turning after the walk lets _Walk slow its step by the turn frames still left at the start
    // of this frame.
    if (m_nTurnFrames > 0)
        _Turn();
    m_pActor->FrameMove();
    if (m_MotionCodes.IsAny()) {
        _RunMotionCodes();
        // The codes alter the height offset and the node's position, so the world position has to
        // be worked out again from both.
        _UpdatePos();
    }
    CCharacterModel::FrameMove();
}

void CCharacter::_Walk(uint32_t tick)
{
    if (m_bCurveWalk) {
        // The place follows from the time elapsed, so slow frames do not delay the walk. The
        // unsigned subtraction stays right when the tick counter wraps.
        const float t = static_cast<float>(tick - m_dwCurveStartTick) * m_fCurveRate;
        if (t <= m_fCurveLength) {
            SetPos(static_cast<int>(m_fCurveStartX + m_fCurveDirX * t), static_cast<int>(m_fCurveStartY + m_fCurveDirY * t));
        } else {
            // The last step lands on the exact target, whatever the rounding along the way.
            SetPos(m_nTargetX, m_nTargetY);
            m_bArrive = true;
        }
        return;
    }
    // Without permission to move, the walk pauses: progress is kept and m_bArrive stays false, so
    // it goes on once the permission returns.
    if (m_Permission.IsClear(kPermitMove))
        return;
    // A character still turning walks slower: with 4 turn frames left it covers a quarter of its
    // step, which keeps it from sliding sideways far.
    const float divisor = m_nTurnFrames >= 2 ? static_cast<float>(m_nTurnFrames) : 1.0f;
    m_fMoveProgress = std::min(1.0f, m_fMoveProgress + m_fMoveStep * g_fMoveRate / divisor);
    const float p = m_fMoveProgress;
    // Blends start and target afresh each frame rather than adding to the last position, so the
    // dropped fractions do not pile up.
    SetPos(static_cast<int>(static_cast<float>(m_nStartX) * (1.0f - p) + static_cast<float>(m_nTargetX) * p),
           static_cast<int>(static_cast<float>(m_nStartY) * (1.0f - p) + static_cast<float>(m_nTargetY) * p));
    // m_bStopAfterStep ends the walk wherever this step has led, short of the target if need be.
    if (m_fMoveProgress >= 1.0f || m_bStopAfterStep)
        m_bArrive = true;
}

// SetYaw ends a turn, so the frames left are kept across it.
void CCharacter::_Turn()
{
    const int framesLeft = m_nTurnFrames - 1;
    SetYaw(GetYaw() + m_nTurnStep);
    m_nTurnFrames = framesLeft;
}

// Replaces the running motion codes with a new list, which ends at a zero code or at count. A null
// list only stops the old ones. The codes kept here are combined and played by _RunMotionCodes.
void CCharacter::RunEffectCode(const int8_t* codes, int count)
{
    m_MotionCodes.Clear();
    SetHeightOff(0);
    // The circling codes turn around the spot where the character stands now.
    m_nCodeX = GetCurX();
    m_nCodeY = GetCurY();
    for (int i = 0; codes && i < count && codes[i] != 0; ++i) {
        const int code = codes[i];
        m_MotionCodes.Set(code);
        switch (code) {
        case 1:
            _ApplyOpacity(0.0f);
            break;
        case 6:
            m_nCodeRadius = 200;
            m_nCodeAngle = GetYaw();
            break;
        case 8:
            m_nCodeRadius = 0;
            m_nCodeAngle = GetYaw();
            break;
        case 9:
            m_nCodeRadius = 400;
            m_nCodeAngle = GetYaw();
            break;
        case 10:
            SetHide(true);
            break;
        case 11:
            if (m_pDefaultChaInfo && HasOwnMotion(*m_pDefaultChaInfo)) {
                m_nCodeAngle = GetYaw();
                m_nCodeRadius = 200;
                SetHeightOff(0);
            } else {
                // The flag was set above for every code, so it has to be taken out again when the
                // record does not allow this motion.
                m_MotionCodes.Reset(11);
            }
            break;
        default:
            break;
        }
    }
}

// Runs one frame of each set code. Codes 1, 2, 5 and 9 clear themselves on reaching their end; the
// others stay set until a new list or Reset clears them.
void CCharacter::_RunMotionCodes()
{
    CBitFlag& codes = m_MotionCodes;
    if (codes.IsSet(3))
        SetHeightOff(GetHeightOff() - 1);
    if (codes.IsSet(4))
        SetHeightOff(GetHeightOff() + 25);
    if (codes.IsSet(5)) {
        SetHeightOff(GetHeightOff() - 25);
        if (GetHeightOff() < 0) {
            SetHeightOff(0);
            codes.Reset(5);
        }
    }
    if (codes.IsSet(2)) {
        _ApplyOpacity(std::max(0.0f, m_fOpacity - kOpacityStep));
        if (m_fOpacity <= 0.0f)
            codes.Reset(2);
    }
    if (codes.IsSet(1)) {
        // From 0 to a full opacity of 1, steps of 0.03 take 34 frames; the minimum keeps the last
        // one from overshooting.
        _ApplyOpacity(std::min(m_fFullOpacity, m_fOpacity + kOpacityStep));
        if (m_fOpacity >= m_fFullOpacity)
            codes.Reset(1);
    }
    if (codes.IsSet(8)) {
        m_nCodeAngle += 13;
        m_nCodeRadius += 20;
        _PlaceOnCircle();
    }
    if (codes.IsSet(9)) {
        // Spirals inward from the starting radius of 400: it shrinks by 20 a frame, and on the
        // 20th frame the character is set on the centre and the code ends.
        m_nCodeAngle += 13;
        m_nCodeRadius -= 20;
        if (m_nCodeRadius < 1) {
            CSceneNode::SetPos(m_nCodeX, m_nCodeY);
            codes.Reset(9);
        } else {
            _PlaceOnCircle();
        }
    }
    if (codes.IsSet(7))
        SetYaw((GetYaw() + 18) % 360);
    if (codes.IsSet(6) || codes.IsSet(11)) {
        m_nCodeAngle += 13;
        m_nCodeRadius = 200;
        _PlaceOnCircle();
    }
    // The last rise starts from at most 500, so a climb from 0 stops at 525.
    if (codes.IsSet(11) && GetHeightOff() <= 500)
        SetHeightOff(GetHeightOff() + 25);
}

void CCharacter::_PlaceOnCircle()
{
    int32_t x = 0;
    int32_t y = 0;
    GetStepPos(m_nCodeX, m_nCodeY, static_cast<int16_t>(m_nCodeAngle % 360), m_nCodeRadius, x, y);
    // Goes to the base class on purpose: this class's SetPos would take the point on the circle as
    // the new centre, and the path would drift away.
    CSceneNode::SetPos(x, y);
}

void CCharacter::_ApplyOpacity(float opacity)
{
    m_fOpacity = opacity;
    SetOpacity(opacity);
}

// Starts a pose and returns whether it differs from the one before. The animation is started
// either way, but the pose's sound plays only on a change. The unnamed argument is ignored in
// favour of the current frame rate.
bool CCharacter::PlayPose(int pose, uint32_t playType, int time, int, bool smooth)
{
    LG(m_szLogName, "Pose:%d, type:%d, time:%d\n", pose, static_cast<int>(playType), time);
    const int previous = GetCurPose();
    if (CGameScene* scene = GetScene()) {
        // The scene is told only when the character passes between the moving poses 5 and 6 and
        // the others; going from 5 to 6 sends nothing.
        if (IsMovingPose(previous) && !IsMovingPose(pose))
            scene->HandleSceneMsg(kNoticeMovingPoseOff, GetTypeID(), GetID(), 0);
        else if (!IsMovingPose(previous) && IsMovingPose(pose))
            scene->HandleSceneMsg(kNoticeMovingPoseOn, GetTypeID(), GetID(), 0);
    }
    // For type 1, poses 2 to 6 blend even when the caller did not ask for it.
    const bool blend = smooth || (m_nChaType == 1 && pose > 1 && pose < 7);
    CCharacterModel::PlayPose(pose, playType, time, FrameRate(), blend ? 1 : 0, 5);
    if (previous == pose)
        return false;
    if (m_pDefaultChaInfo && pose == kFightStandPose)
        PlaySoundAt(m_pDefaultChaInfo->sSound2, GetCurX(), GetCurY());
    else if (m_pDefaultChaInfo && pose == kPose17)
        PlaySoundAt(m_pDefaultChaInfo->sSound3, GetCurX(), GetCurY());
    return true;
}

bool CCharacter::CheckFightArea()
{
    const CGameScene* scene = GetScene();
    // A tile counts as fight area when bit 2 of its attribute is clear. Without a scene or terrain
    // the last answer stands.
    if (scene && scene->GetTerrain())
        m_bFightArea = (scene->GetTileAttr(GetCurX() / 100, GetCurY() / 100) & 2) == 0;
    return m_bFightArea;
}

int CCharacter::GetFightPose(int pose) const
{
    // Standing is 1 in peace and 4 in a fight area, moving is 5 and 6; other poses pass through
    // unchanged.
    if (m_bFightArea)
        return pose == 1 ? 4 : pose == 5 ? 6 : pose;
    return pose == 4 ? 1 : pose == 6 ? 5 : pose;
}

void CCharacter::RefreshFightPose(bool recheck)
{
    // The cheap form trusts the stored area flag and acts only when the weapon state disagrees
    // with it. A recheck reads the tile again and replays the present pose in its matching form.
    if (!recheck) {
        if (m_bWeaponInHand != m_bFightArea)
            SetFightPose(m_bFightArea);
        return;
    }
    CheckFightArea();
    SetFightPose(m_bFightArea);
    PlayPose(GetFightPose(GetCurPose()), 5, -1, 30, false);
}

void CCharacter::EnterFightPose()
{
    if (!m_bWeaponInHand)
        SetFightPose(true);
}

void CCharacter::_UpdatePos()
{
    m_vPos.x = static_cast<float>(GetCurX()) / 100.0f;
    m_vPos.y = static_cast<float>(GetCurY()) / 100.0f;
    // kOnGround means no override: the height is the ground, or the record's fixed height, plus
    // the offset, so an offset of 50 over ground at 2.0 gives 2.5. An override replaces the whole
    // sum, offset included.
    if (GetOverrideHeight() == kOnGround) {
        const CGameScene* scene = GetScene();
        if (m_pDefaultChaInfo && IsFixedHeight(*m_pDefaultChaInfo))
            m_fGroundHeight = static_cast<float>(GetFixedHeight(*m_pDefaultChaInfo)) / 100.0f;
        else
            m_fGroundHeight = scene ? scene->GetGridHeight(m_vPos.x, m_vPos.y) : 0.0f;
        m_vPos.z = static_cast<float>(GetHeightOff()) / 100.0f + m_fGroundHeight;
    } else {
        m_vPos.z = static_cast<float>(GetOverrideHeight()) / 100.0f;
    }
    GetMatrixCtrl()->SetPos(m_vPos);
}

// Leaves the height as it was; _UpdatePos is the one that works it out again.
void CCharacter::_UpdateXY()
{
    m_vPos.x = static_cast<float>(GetCurX()) / 100.0f;
    m_vPos.y = static_cast<float>(GetCurY()) / 100.0f;
    GetMatrixCtrl()->SetPos(m_vPos);
}

void CCharacter::_UpdateYaw()
{
    // A yaw set directly has to cancel the running turn, or its remaining steps would carry the
    // character past the new facing.
    m_nTurnFrames = 0;
    ApplyNodeAngles(*this, *GetMatrixCtrl());
}

void CCharacter::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CCharacter::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CCharacter::_SetValid(bool valid)
{
    if (valid) {
        // The callback receives this object as a plain pointer, which _KeyFrameProc casts back.
        SetPoseKeyFrameProc(&CCharacter::_KeyFrameProc, this);
        return;
    }
    SetSideID(0);
    SetRotAnim(false);
    m_SkillStateMgr.Clear();
    HideLinkedEffects();
    if (m_pEvent)
        m_pEvent->ReleaseNode();
    m_pEvent = nullptr;
    ReleaseLinkItems();
    // Told last, after the event, effects and linked items have been let go.
    if (CGameScene* scene = GetScene())
        scene->HandleSceneMsg(kNoticeChaLeft, GetID(), 0, 0);
}

void CCharacter::_KeyFrameProc(uint32_t kind, uint32_t, uint32_t key, void* data)
{
    auto* cha = static_cast<CCharacter*>(data);
    if (!cha)
        return;
    switch (kind) {
    case kPoseBegan:
        cha->m_pActor->ActionBegin(cha->GetCurPose());
        StartSwingEffects(*cha);
        break;
    case kPoseEnded:
        cha->m_pActor->ActionEnd(cha->GetCurPose());
        break;
    case kKeyFrameReached:
        cha->_OnPoseKeyFrame(key);
        break;
    default:
        break;
    }
}

namespace {

constexpr int kFootprintTerrainKind = 1;

// A walking player leaves a footprint where the ground takes one, while the
// ground-mark option is on.
void LeaveFootprint(const CCharacter& cha)
{
    CGameScene* scene = cha.GetScene();
    CFootprintList* footprints = scene ? scene->GetFootprints() : nullptr;
    if (!footprints || !GetShadowOption() || !cha.IsPlayer() || cha.IsBoat())
        return;
    const D3DXVECTOR3& at = cha.GetPos();
    // World positions are in tiles already, so dropping the fraction gives the tile to look up.
    if (scene->GetTerrainKind(static_cast<int>(at.x), static_cast<int>(at.y)) != kFootprintTerrainKind)
        return;
    // Degrees become radians, plus half a turn.
    footprints->Add(&at, static_cast<float>(cha.GetYaw()) * 0.01745329f + 3.1415927f);
}

} // namespace

void CCharacter::_OnPoseKeyFrame(uint32_t key)
{
    const int pose = GetCurPose();
    // The first number of the record's frame effect names the key frame that starts it, and the
    // second is the effect, where zero or less means none.
    if (m_pDefaultChaInfo && m_pDefaultChaInfo->sFrameEffect[0] == static_cast<int>(key) &&
        m_pDefaultChaInfo->sFrameEffect[1] > 0)
        SelfEffect(m_pDefaultChaInfo->sFrameEffect[1], m_pDefaultChaInfo->sFrameEffect[2], false, -1, kKeepYaw);
    if (pose == kStandPose || pose == kFightStandPose) {
        if (m_pszStandSound)
            PlayPosSound(m_pszStandSound, GetCurX(), GetCurY());
    } else if (IsMovingPose(pose) && key == 0 && m_pszWalkSound) {
        PlayPosSound(m_pszWalkSound, GetCurX(), GetCurY());
    }
    m_pActor->ActionFrame(pose, static_cast<int>(key));
    LeaveFootprint(*this);
}

// Returns true when the skill is ready afterwards, including when it already was. A refused skill
// leaves the earlier one ready.
bool CCharacter::ChangeReadySkill(int skillId)
{
    CSkillRecord* skill = GetSkillRecordInfo(skillId);
    if (!skill) {
        if (g_pGameApp)
            g_pGameApp->AddTipText("%s", Text(kTextNoSkill));
        return false;
    }
    if (skill == s_pReadySkill)
        return true;
    if (skill->chCol10 != 0) {
        if (g_pGameApp)
            g_pGameApp->SysInfo(Text(kTextSkillNotSelectable), skill->szName);
        return false;
    }
    if (g_pGameApp)
        g_pGameApp->AddTipText(Text(kTextSkillReady), skill->szName);
    s_pReadySkill = skill;
    return true;
}

void CCharacter::StartDie(CCharacter* killer)
{
    // Makes repeated calls harmless once the actor is no longer live, which matters because
    // attribute batches may ask again while HP stays below 1.
    if (!IsActorLive())
        return;
    if (IsMainCha())
        if (CGameScene* scene = GetScene())
            scene->GetControlFlag().Reset(0);
    // The current state is finished before the dying state goes in, and the actor then owns that
    // state. The killer may be null, as it is when a batch of attributes brings the death.
    m_pActor->FinishState();
    auto dying = std::make_unique<CReadyDieState>(m_pActor.get());
    dying->SetDeadFlag(1);
    dying->SetKiller(killer);
    m_pActor->InsertState(std::move(dying));
}

void CCharacter::UpdateTerrainColor()
{
    uint8_t colour[3] = {255, 255, 255};
    const CGameScene* scene = GetScene();
    const Vexlor::VLMap* map = scene ? scene->GetTerrain() : nullptr;
    if (const Vexlor::VLTile* tile = map ? map->GetTile(GetCurX() / 100, GetCurY() / 100) : nullptr) {
        const uint32_t argb = tile->getColor();
        for (int channel = 0; channel < 3; ++channel) {
            const float c = static_cast<float>(argb >> (16 - 8 * channel) & 0xFF) / 255.0f;
            // Mixes the tile's colour half and half with white, so dark ground dims a character
            // but never blackens it: channel 0 gives 127 and 255 stays 255. Without a tile the
            // colour stays white.
            colour[channel] = static_cast<uint8_t>(255.0f * (c + 1.0f) / 2.0f);
        }
    }
    // A highlighted character keeps its highlight for this frame instead of taking the ground's
    // tint.
    if (!IsHighlightThisFrame())
        SetAmbient(colour[0], colour[1], colour[2]);
}

void CCharacter::SetMottoName(const char* name) { CopyName(m_szMottoName, sizeof(m_szMottoName), name); }

void CCharacter::SetGuildName(const char* name) { CopyName(m_szGuildName, sizeof(m_szGuildName), name); }

void CCharacter::SetGuildMotto(const char* motto) { CopyName(m_szGuildMotto, sizeof(m_szGuildMotto), motto); }

// ---- attacks ----

CSkillRecord* CCharacter::s_pDefaultSkill = nullptr;

// Zero stands for both a null character and one without a record, so callers need no check of
// their own.
int GetRecordRadius(const CCharacter* cha)
{
    const CChaRecord* record = cha ? cha->GetDefaultChaInfo() : nullptr;
    return record ? record->sRadius : 0;
}

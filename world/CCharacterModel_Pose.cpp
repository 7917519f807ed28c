/*
 * Turns game poses into engine poses, plays them, and hangs items on the model's dummies. A game
 * pose passes through MapPose, which picks a variant by the items on the two hand dummies;
 * PlayPose then works out a velocity, and _PlayEnginePose starts the pose on the skeleton or on
 * the parts of a ship or object. The dummy table ties both halves together: what AttachItemToLink
 * stores there decides the variant of the next mapping. LoadPose has to fill the pose controller
 * first, since PlayPose only logs and returns when the engine pose has no frames.
 */
#include "world/CCharacterModel.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CPoseSet.h"
#include "world/CSceneItem.h"
#include "world/CharacterActionTable.h"

#include <vector>

namespace {

constexpr int kTextUnknownPose = 28;
// Dummies of the left and right hand.
constexpr int kLeftHand = 6;
constexpr int kRightHand = 9;
// The ship and object parts that play along with the pose part.
constexpr int kShipFollowers[] = {1, 2, 3, 4, 5, 6, 7};
// Part 1 is left out because it is the pose part of an object, as part 0 is for a ship.
constexpr int kObjectFollowers[] = {0, 2, 3};
// Indexed by dummy number, giving the part that carries it: dummy 1 sits on part 2, dummies 0 and
// 2 on part 1, the rest on part 0.
constexpr int kObjectDummyParts[] = {1, 2, 1, 0, 0, 0, 0, 0};

// Which of a pose's engine poses the weapons in the two hands choose: the
// first row matching both item types; none matching, variant 0.
constexpr struct {
    int variant;
    // Type 0 stands for an empty hand, so {0, 0, 8} needs type 8 in the right hand and nothing in
    // the left.
    int16_t leftType;
    int16_t rightType;
} kWeaponVariants[] = {
    {0, 0, 8}, {0, 0, 6},  {0, 11, 0}, {1, 0, 1}, {1, 0, 5}, {1, 0, 9},  {1, 0, 10}, {1, 11, 1},
    {2, 0, 2}, {3, 1, 1},  {5, 3, 0},  {4, 0, 4}, {6, 0, 7}, {1, 0, 18}, {1, 0, 19},
};

// An empty hand and an item without a record both give 0, so the two look the same to the weapon
// table.
int16_t ItemTypeOf(const CSceneItem* item)
{
    if (!item)
        return 0;
    const CItemRecord* record = GetItemRecordInfo(item->GetTypeID());
    return record ? record->sType : 0;
}

} // namespace

// Ships keep their poses on part 0 and objects on part 1. Without a model there is no controller,
// so callers have to check for null.
Vexlor::lwPoseCtrl* CCharacterModel::GetPoseCtrl()
{
    switch (m_nModelKind) {
    case kSkeletonModel:
        return VLCharacter::GetPoseCtrl();
    case kShipModel:
        return GetObjImpPoseCtrl(0);
    case kObjectModel:
        return GetObjImpPoseCtrl(1);
    default:
        return nullptr;
    }
}

// The engine's pose 0 is the model's own default; the table's pose n is
// engine pose n.
bool CCharacterModel::LoadPose(int typeId)
{
    Vexlor::lwPoseCtrl* control = GetPoseCtrl();
    if (!control)
        return false;
    // One pose may be just the default; two or more mean that poses are already in place, and
    // inserting again would add them twice.
    if (control->GetPoseNum() >= 2)
        return true;
    ChaActionInfo action;
    if (!FindChaAction(typeId, &action)) {
        LG("default", "msgInvalid LoadPose call\n");
        return false;
    }
    // One slot more than the table has rows, zeroed, so that slot 0 can serve as the default pose.
    std::vector<Vexlor::lwPoseInfo> poses(static_cast<size_t>(action.sMaxPose) + 1, Vexlor::lwPoseInfo{});
    for (int i = 0; action.pPoses && i < action.sMaxPose; ++i) {
        const ChaPoseInfo& pose = action.pPoses[i];
        // A skipped row leaves its zeroed slot behind, which keeps later rows at their numbers:
        // row index 4 lands in slot 5 whatever happened to row 3. PlayPose refuses such a slot
        // because its end is not after its start.
        if (pose.sPoseID <= 0)
            continue;
        Vexlor::lwPoseInfo& info = poses[static_cast<size_t>(i) + 1];
        info.start = static_cast<uint32_t>(pose.lStart);
        info.end = static_cast<uint32_t>(pose.lEnd);
        for (int k = 0; k < 4; ++k)
            info.key_frame_seq[k] = static_cast<uint32_t>(pose.lKeyFrame[k]);
        info.key_frame_num = static_cast<uint32_t>(pose.lKeyFrameNum);
    }
    // When the controller already holds its default pose, slot 0 would shift every table pose up
    // by one. With three rows, the four slots shrink to three, and they still begin at engine pose
    // 1.
    if (control->GetPoseNum() > 0)
        poses.erase(poses.begin());
    if (control->InsertPose(poses.data(), static_cast<int>(poses.size())) < 0) {
        LG("error", "msgCharacter Insert Pose Error: %d\n", typeId);
        return false;
    }
    m_nPoseLoadedFor = typeId;
    if (m_nTypeValue == 1)
        CachePhysiqueKeyFrames(0);
    return true;
}

// The current pose is recorded before the lookup, so even an unknown pose replaces it. Left type
// 11 with right type 1 gives variant 1, both hands at type 1 give variant 3, and left type 1 with
// an empty right hand matches no row and stays at variant 0.
int CCharacterModel::MapPose(int pose)
{
    m_nCurPose = pose;
    const CPoseInfo* record = ::GetPoseInfo(pose);
    if (!record) {
        LG("pose_id", "%s\n", FormatMessageText(Text(kTextUnknownPose), pose).c_str());
        return -1;
    }
    const int16_t left = ItemTypeOf(m_pDummyItem[kLeftHand]);
    const int16_t right = ItemTypeOf(m_pDummyItem[kRightHand]);
    int variant = 0;
    for (const auto& row : kWeaponVariants) {
        if (row.leftType == left && row.rightType == right) {
            variant = row.variant;
            break;
        }
    }
    return record->sRealPoseID[variant];
}

// Goes through MapPose and therefore changes the current pose as a side effect; GetPoseFrameCount
// shows how to query without that.
const Vexlor::lwPoseInfo* CCharacterModel::GetPoseInfo(int pose)
{
    Vexlor::lwPoseCtrl* control = GetPoseCtrl();
    const int enginePose = MapPose(pose);
    return control && enginePose >= 0 ? control->GetPoseInfo(static_cast<uint32_t>(enginePose)) : nullptr;
}

int CCharacterModel::GetPoseFrameCount(int pose)
{
    const int current = m_nCurPose;
    const Vexlor::lwPoseInfo* info = GetPoseInfo(pose);
    m_nCurPose = current;
    // Both values are unsigned, so the difference would wrap if the end came before the start.
    // Frames 10 to 40 count as 31, both ends included.
    return info && info->end >= info->start ? static_cast<int>(info->end - info->start + 1) : 0;
}

void CCharacterModel::PlayPose(int pose, uint32_t playType, int time, int frameRate, int blend, int blendFrames)
{
    m_nCurPose = pose;
    const int enginePose = MapPose(pose);
    // Stored even when it is -1, so that GetCurPoseKeyNum gives 0 after an unknown pose and not
    // the count of the previous one.
    m_nEnginePose = enginePose;
    if (enginePose < 0)
        return;
    Vexlor::lwPoseCtrl* control = GetPoseCtrl();
    const Vexlor::lwPoseInfo* info = control ? control->GetPoseInfo(static_cast<uint32_t>(enginePose)) : nullptr;
    // Equal start and end are refused too: the span divides the time below, and the frame rate is
    // a divisor as well.
    if (!info || info->end <= info->start || frameRate <= 0) {
        LG("error", "PlayPose: pose %d (engine pose %d) has no frames to play on character type %d\n", pose,
           enginePose, m_nPoseLoadedFor);
        return;
    }
    const float frames = static_cast<float>(info->end - info->start);
    // The velocity is pose frames per rendered frame. A pose from 10 to 40 spans 30 steps; at
    // frame rate 60 and a time of 500 ms that is 16.67 / 16.67 = 1.0, and a time of 250 ms gives
    // 2.0. Without a time, frame rate 60 gives 30 / 60 = 0.5.
    const float velocity = time < 1 ? 30.0f / static_cast<float>(frameRate)
                                    : (1000.0f / static_cast<float>(frameRate)) / (static_cast<float>(time) / frames);
    _PlayEnginePose(enginePose, playType, velocity, blend, blendFrames);
}

// Only the leading part of a ship or object gets the requested pose; the followers run their pose
// 0 at the same velocity. Blending applies to skeletons alone.
void CCharacterModel::_PlayEnginePose(int enginePose, uint32_t playType, float velocity, int blend, int blendFrames)
{
    const uint32_t pose = static_cast<uint32_t>(enginePose);
    auto playDefault = [&](int part) {
        // Parts without poses of their own simply stand.
        const Vexlor::lwPoseCtrl* control = GetObjImpPoseCtrl(part);
        if (control && control->GetPoseNum() > 0)
            PlayObjImpPose(part, 0, 0, playType, 0.0f, velocity);
    };
    switch (m_nModelKind) {
    case kSkeletonModel:
        VLCharacter::PlayPose(pose, playType, 0.0f, velocity, blend, blendFrames);
        break;
    case kShipModel:
        PlayObjImpPose(0, 0, pose, playType, 0.0f, velocity);
        for (int part : kShipFollowers)
            playDefault(part);
        break;
    case kObjectModel:
        PlayObjImpPose(1, 0, pose, playType, 0.0f, velocity);
        for (int part : kObjectFollowers)
            playDefault(part);
        break;
    default:
        break;
    }
}

// Uses the engine pose stored by PlayPose and does not map again, so changing weapons during a
// pose does not alter the answer.
int CCharacterModel::GetCurPoseKeyNum()
{
    Vexlor::lwPoseCtrl* control = GetPoseCtrl();
    const Vexlor::lwPoseInfo* info =
        control && m_nEnginePose >= 0 ? control->GetPoseInfo(static_cast<uint32_t>(m_nEnginePose)) : nullptr;
    return info ? static_cast<int>(info->key_frame_num) : 0;
}

float CCharacterModel::GetPoseVelocity()
{
    if (m_nModelKind < kSkeletonModel || m_nModelKind > kObjectModel) {
        LG("error", "msgCCharacterModel::GetPoseVelocity Type Invalid\n");
        return 1.0f;
    }
    const Vexlor::lwPoseCtrl* control = GetPoseCtrl();
    return control ? control->GetVelocity() : 1.0f;
}

void CCharacterModel::SetPoseVelocity(float velocity)
{
    Vexlor::lwPlayPoseInfo info;
    // The mask marks velocity as the one field that counts; the others are left unset.
    info.bit_mask = Vexlor::PPI_MASK_VELOCITY;
    info.velocity = velocity;
    PlayPoseInfo(info);
}

void CCharacterModel::PlayPoseInfo(const Vexlor::lwPlayPoseInfo& info)
{
    if (m_nModelKind == kSkeletonModel) {
        VLCharacter::PlayPoseInfo(info);
        return;
    }
    for (int part = 0; part < 4; ++part)
        if (GetObjImpPoseCtrl(part))
            PlayObjImpPoseInfo(part, info);
}

void CCharacterModel::SetPoseKeyFrameProc(Vexlor::lwPoseKeyFrameProc proc, void* data)
{
    // Kept in the model as well as handed to the engine, so that it can be given again after poses
    // are reloaded.
    m_pfnKeyFrameProc = proc;
    m_pKeyFrameData = data;
    if (m_nModelKind == kSkeletonModel)
        VLCharacter::SetPoseKeyFrameProc(proc, data);
    else
        SetObjImpPoseKeyFrameProc(m_nModelKind == kObjectModel ? 1 : 0, proc, data);
}

bool CCharacterModel::AttachItemToLink(int linkDummy, const LinkInfo& info)
{
    if (linkDummy < 0 || linkDummy >= kDummies || !info.item)
        return false;
    // The old item comes off before the new one is tried, so a failed attach leaves the dummy
    // empty. The table is written only after success.
    DetachLink(linkDummy);
    if (AttachItem(info.item, info.itemDummy, linkDummy, info.data) < 0)
        return false;
    info.item->SetAttachChaID(m_nTypeValue);
    m_pDummyItem[linkDummy] = info.item;
    return true;
}

// Does the work of AttachItemToLink and adds a log entry on failure; a null item is logged with an
// empty name.
bool CCharacterModel::LinkItem(int linkDummy, CSceneItem* item, void* data, int itemDummy)
{
    if (AttachItemToLink(linkDummy, LinkInfo{item, itemDummy, data}))
        return true;
    const CItemRecord* record = item ? GetItemRecordInfo(item->GetTypeID()) : nullptr;
    LG("error", "msgType: %s, link_id: %d, item_id: %d\n", record ? record->szName : "", linkDummy, itemDummy);
    return false;
}

// Clears the table entry along with the engine link, so the hands count as empty at the next
// MapPose. The item is handed back, not deleted.
CSceneItem* CCharacterModel::DetachLink(int linkDummy)
{
    CSceneItem* item = GetDummyItem(linkDummy);
    if (!item)
        return nullptr;
    UnlinkItem(item);
    m_pDummyItem[linkDummy] = nullptr;
    return item;
}

CSceneItem* CCharacterModel::DetachItem(CSceneItem* item)
{
    for (int dummy = 0; item && dummy < kDummies; ++dummy)
        if (m_pDummyItem[dummy] == item)
            return DetachLink(dummy);
    return nullptr;
}

CSceneItem* CCharacterModel::GetDummyItem(int dummy) const
{
    return dummy >= 0 && dummy < kDummies ? m_pDummyItem[dummy] : nullptr;
}

int CCharacterModel::GetShipDummyPart(int dummy)
{
    switch (dummy) {
    case 0:
    case 1:
        return 1;
    case 4:
    case 5:
    case 6:
        return 2;
    default:
        return 0;
    }
}

long CCharacterModel::GetDummyRunTimeMatrix(D3DXMATRIX* out, int dummy, int part)
{
    switch (m_nModelKind) {
    case kSkeletonModel:
        return GetObjDummyRunTimeMatrix(out, dummy);
    case kShipModel:
        return GetObjDummyRunTimeMatrix(out, part == -1 ? GetShipDummyPart(dummy) : 0, dummy);
    case kObjectModel:
        // The part table has eight entries, so the dummy number is checked before it is used as an
        // index.
        if (dummy < 0 || dummy >= static_cast<int>(std::size(kObjectDummyParts)))
            return -1;
        return GetObjDummyRunTimeMatrix(out, kObjectDummyParts[dummy], dummy);
    default:
        return -1;
    }
}

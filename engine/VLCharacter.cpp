/*
 * Holds a character's skeleton, parts, poses and hung items, and turns them into boxes to draw and
 * to hit with a ray. Loading fills the slots, the play methods start a pose in the controller of
 * the skeleton or of one part, FrameMove advances the poses and then places the hung items, and
 * Render uses the frame reached. One model matrix serves drawing, hit tests and dummies, so it has
 * to be set before FrameMove for the items to follow in the same step. A link is kept on both
 * sides, in m_links and as the item's link owner, and UnlinkItem clears both.
 */
#include "engine/VLCharacter.h"

#include "platform/LogSink.h"

#include <algorithm>
#include <cmath>

namespace Vexlor {
namespace {

constexpr uint32_t kBoneGrey = 0xffb0b0b0;
// How far the body rises at the middle of each half of its pose.
constexpr float kStepRise = 0.08f;

} // namespace

VLCharacter::~VLCharacter() { Destroy(); }

bool VLCharacter::_ValidPart(int part, const char* what) const
{
    if (part >= 0 && part < kParts)
        return true;
    platform::LogLine("engine", "%s: part %d does not exist (0..%d)\n", what, part, kParts - 1);
    return false;
}

long VLCharacter::LoadBone(const char* file)
{
    // Read into a local first, so that a file that fails to load leaves m_bone as it was.
    VLSkeletonFile bone;
    if (!file || !LoadSkeletonFile(file, &bone)) {
        platform::LogLine("engine", "character skeleton [%s] is not loaded\n", file ? file : "");
        return -1;
    }
    m_bone = bone;
    m_boneFile = file;
    m_hasBone = true;
    // Pose numbers belong to the skeleton, so its poses start afresh with it.
    m_poses = lwPoseCtrl();
    return 0;
}

long VLCharacter::LoadPart(int part, const char* file)
{
    if (!_ValidPart(part, "LoadPart"))
        return -1;
    VLPartFile data;
    if (!file || !LoadPartFile(file, &data)) {
        platform::LogLine("engine", "character part %d [%s] is not loaded\n", part, file ? file : "");
        return -1;
    }
    Part& slot = m_parts[size_t(part)];
    slot.loaded = true;
    slot.primitive.Init(file, data);
    // The new primitive knows nothing of earlier SetMaterial and SetOpacity calls, so the
    // character's stored values are passed on here.
    slot.primitive.SetMaterialColour(m_material);
    slot.primitive.SetOpacity(m_opacity);
    slot.poses = lwPoseCtrl();
    return 0;
}

long VLCharacter::DestroyPart(int part)
{
    if (!_ValidPart(part, "DestroyPart"))
        return -1;
    m_parts[size_t(part)] = Part();
    return 0;
}

void VLCharacter::Destroy()
{
    // Items are let go first, so that none still names this character as its link owner once it is
    // gone.
    for (Link& link : m_links) {
        if (link.item)
            UnlinkItem(link.item);
    }
    for (int i = 0; i < kParts; ++i)
        DestroyPart(i);
    m_hasBone = false;
    m_bone = VLSkeletonFile();
    m_boneFile.clear();
    m_poses = lwPoseCtrl();
}

lwPrimitive* VLCharacter::GetPrimitive(int part)
{
    return part >= 0 && part < kParts && m_parts[size_t(part)].loaded ? &m_parts[size_t(part)].primitive : nullptr;
}

lwPoseCtrl* VLCharacter::GetObjImpPoseCtrl(int part)
{
    return part >= 0 && part < kParts && m_parts[size_t(part)].loaded ? &m_parts[size_t(part)].poses : nullptr;
}

long VLCharacter::PlayPose(uint32_t pose, uint32_t type, float frame, float velocity, int, int)
{
    lwPoseCtrl* poses = GetPoseCtrl();
    if (!poses) {
        platform::LogLine("engine", "PlayPose: the character has no skeleton\n");
        return -1;
    }
    return poses->PlayPose(pose, type, frame, velocity);
}

long VLCharacter::PlayPoseInfo(const lwPlayPoseInfo& info)
{
    lwPoseCtrl* poses = GetPoseCtrl();
    return poses ? poses->PlayPoseInfo(info) : -1;
}

long VLCharacter::PlayObjImpPose(int part, int, uint32_t pose, uint32_t type, float frame, float velocity)
{
    lwPoseCtrl* poses = GetObjImpPoseCtrl(part);
    if (!poses) {
        platform::LogLine("engine", "PlayObjImpPose: part %d is not loaded\n", part);
        return -1;
    }
    return poses->PlayPose(pose, type, frame, velocity);
}

long VLCharacter::PlayObjImpPoseInfo(int part, const lwPlayPoseInfo& info)
{
    lwPoseCtrl* poses = GetObjImpPoseCtrl(part);
    return poses ? poses->PlayPoseInfo(info) : -1;
}

// Accepted without a skeleton too, unlike PlayPose, but LoadBone and Destroy replace m_poses, so
// the procedure has to be set after them.
void VLCharacter::SetPoseKeyFrameProc(lwPoseKeyFrameProc proc, void* data) { m_poses.SetKeyFrameProc(proc, data); }

long VLCharacter::SetObjImpPoseKeyFrameProc(int part, lwPoseKeyFrameProc proc, void* data)
{
    lwPoseCtrl* poses = GetObjImpPoseCtrl(part);
    if (!poses)
        return -1;
    poses->SetKeyFrameProc(proc, data);
    return 0;
}

long VLCharacter::AttachItem(VLSceneItem* item, int itemDummy, int linkDummy, void* data)
{
    D3DXMATRIX at;
    // These checks come before anything is unlinked: a refused item stays where it hangs, and so
    // does the one now on the dummy.
    if (!item || !item->IsLoaded() || linkDummy < 0 || linkDummy >= kMaxDummies ||
        GetObjDummyRunTimeMatrix(&at, linkDummy) < 0) {
        platform::LogLine("engine", "AttachItem: no item, or no dummy %d to hang it on\n", linkDummy);
        return -1;
    }
    // An item hangs in one place and a dummy holds one item. The item's old owner, which may be
    // this character, lets go first; an item hung again on its own dummy therefore finds the slot
    // empty below.
    if (item->GetLinkOwner())
        item->GetLinkOwner()->UnlinkItem(item);
    if (VLSceneItem* old = m_links[size_t(linkDummy)].item)
        UnlinkItem(old);
    m_links[size_t(linkDummy)] = Link{item, itemDummy, linkDummy, data};
    item->SetLinkOwner(this);
    // Places the item at once, so it need not wait for the next FrameMove to be in position.
    _PlaceLinks();
    return 0;
}

long VLCharacter::UnlinkItem(VLSceneItem* item)
{
    for (Link& link : m_links) {
        // A null item would equal the first empty link, so it is ruled out here and ends in -1.
        if (item && link.item == item) {
            item->SetLinkOwner(nullptr);
            link = Link();
            return 0;
        }
    }
    return -1;
}

int VLCharacter::GetLinkItemNum() const
{
    return int(std::count_if(m_links.begin(), m_links.end(), [](const Link& link) { return link.item != nullptr; }));
}

long VLCharacter::GetObjDummyRunTimeMatrix(D3DXMATRIX* out, int dummy) const
{
    if (!out || !m_hasBone || dummy < 0 || dummy >= kMaxDummies || !m_bone.dummies[dummy].present)
        return -1;
    const D3DXVECTOR3& at = m_bone.dummies[dummy].offset;
    D3DXMATRIX offset;
    D3DXMatrixTranslation(&offset, at.x, at.y, at.z);
    // The offset applies first, in model space, then the model matrix: a dummy at (0, 0, 2) of an
    // unturned character standing at (10, 5, 0) comes out at (10, 5, 2).
    D3DXMatrixMultiply(out, &offset, m_matrix.GetMatrix());
    return 0;
}

long VLCharacter::GetObjDummyRunTimeMatrix(D3DXMATRIX* out, int part, int dummy) const
{
    D3DXMATRIX offset;
    if (!out || part < 0 || part >= kParts || !m_parts[size_t(part)].loaded ||
        !m_parts[size_t(part)].primitive.GetDummyMatrix(dummy, &offset))
        return -1;
    D3DXMatrixMultiply(out, &offset, m_matrix.GetMatrix());
    return 0;
}

void VLCharacter::SetMaterial(const D3DCOLORVALUE& colour)
{
    m_material = colour;
    for (Part& part : m_parts)
        part.primitive.SetMaterialColour(colour);
}

void VLCharacter::SetOpacity(float opacity)
{
    // NaN would pass through clamp, so a value that is not finite counts as opaque. 1.5 becomes 1
    // and -0.2 becomes 0.
    m_opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
    for (Part& part : m_parts)
        part.primitive.SetOpacity(m_opacity);
}

void VLCharacter::_PlaceLinks()
{
    for (const Link& link : m_links) {
        D3DXMATRIX at, itemOffset, inverse, placed;
        // A link whose dummy is absent, say after another skeleton was loaded, stays in place and
        // its item keeps its last matrix.
        if (!link.item || GetObjDummyRunTimeMatrix(&at, link.linkDummy) < 0)
            continue;
        const lwPrimitive* item = link.item->GetPrimitive();
        if (item && item->GetDummyMatrix(link.itemDummy, &itemOffset) &&
            D3DXMatrixInverse(&inverse, nullptr, &itemOffset)) {
            // Undoing the item's own dummy offset first brings the two dummies together: with the
            // item's dummy at (0, 0, 1) and the character's at (10, 5, 2), both unturned, the
            // item's origin goes to (10, 5, 1).
            D3DXMatrixMultiply(&placed, &inverse, &at);
            link.item->GetMatrixCtrl()->SetMatrix(placed);
        } else {
            // Without an item dummy, or with an offset that has no inverse, the item's origin sits
            // on the character's dummy.
            link.item->GetMatrixCtrl()->SetMatrix(at);
        }
    }
}

void VLCharacter::FrameMove()
{
    if (m_hasBone)
        m_poses.FrameMove();
    for (Part& part : m_parts) {
        if (part.loaded) {
            part.poses.FrameMove();
            part.primitive.FrameMove();
        }
    }
    _PlaceLinks();
}

VLPartFile VLCharacter::_BonePart() const
{
    VLPartFile body;
    body.size = m_bone.box;
    // The offset is the box's centre, so half the height puts its foot at z = 0.
    body.offset = D3DXVECTOR3(0.0f, 0.0f, m_bone.box.z * 0.5f);
    body.colour = m_parts[0].loaded ? m_parts[0].primitive.GetPart().colour : kBoneGrey;
    const lwPoseInfo* pose = m_poses.GetPoseInfo(m_poses.GetCurPose());
    // A pose of a single frame has no length to divide by and leaves the body at rest.
    if (pose && pose->end > pose->start) {
        const float t = (m_poses.GetCurFrame() - float(pose->start)) / float(pose->end - pose->start);
        // One full sine over the pose, made positive, gives two rises: for frames 10 to 30, frame
        // 15 has t = 0.25 and rises 0.08, frame 20 is back at 0 and frame 25 rises 0.08 again.
        body.offset.z += kStepRise * std::fabs(std::sin(2.0f * D3DX_PI * t));
    }
    return body;
}

void VLCharacter::Render()
{
    if (m_hasBone) {
        const VLPartFile body = _BonePart();
        VLDrawModelBox(*m_matrix.GetMatrix(), body, m_material, m_opacity, m_boneFile, m_bone.name);
        _RenderPartsOutside(body);
        return;
    }
    for (const Part& part : m_parts) {
        if (part.loaded)
            part.primitive.Render(*m_matrix.GetMatrix(), part.primitive.GetFile());
    }
}

void VLCharacter::_RenderPartsOutside(const VLPartFile& body) const
{
    const D3DXVECTOR3 half = m_bone.box * 0.5f;
    const D3DXVECTOR3 lo(-half.x, -half.y, 0.0f), hi(half.x, half.y, m_bone.box.z);
    // At rest the centre lies at half the height, so the difference is the pose's rise: a box 2
    // high with its centre at 1.08 gives 0.08.
    const float rise = body.offset.z - half.z;
    for (const Part& part : m_parts) {
        if (!part.loaded)
            continue;
        D3DXVECTOR3 partLo, partHi;
        part.primitive.GetBox(&partLo, &partHi);
        // Both boxes are compared at rest, which is enough as they rise together. A part that just
        // touches the skeleton's box counts as inside and is not drawn.
        if (partLo.x >= lo.x && partLo.y >= lo.y && partLo.z >= lo.z && partHi.x <= hi.x && partHi.y <= hi.y &&
            partHi.z <= hi.z)
            continue;
        VLPartFile shown = part.primitive.GetPart();
        shown.offset.z += rise;
        VLDrawModelBox(*m_matrix.GetMatrix(), shown, m_material, m_opacity, part.primitive.GetFile(),
                       part.primitive.GetFile());
    }
}

long VLCharacter::HitTestPrimitive(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const
{
    float best = -1.0f;
    float at = 0.0f;
    // The hit test is the argument, so it has filled in at before this body reads it. A negative
    // best means nothing has been hit yet.
    auto consider = [&](bool hit) {
        if (hit && (best < 0.0f || at < best))
            best = at;
    };
    if (m_hasBone) {
        const D3DXVECTOR3 half = m_bone.box * 0.5f;
        // The box at rest: the rise that Render shows is not part of the hit test.
        const D3DXVECTOR3 lo(-half.x, -half.y, 0.0f), hi(half.x, half.y, m_bone.box.z);
        consider(VLRayHitsBox(*m_matrix.GetMatrix(), lo, hi, origin, direction, &at));
    }
    // Parts are tested with a skeleton too, even those Render leaves out, and the nearest hit
    // wins.
    for (const Part& part : m_parts) {
        if (part.loaded)
            consider(part.primitive.HitTest(*m_matrix.GetMatrix(), origin, direction, &at));
    }
    if (best < 0.0f)
        return -1;
    if (distance)
        *distance = best;
    return 0;
}

} // namespace Vexlor

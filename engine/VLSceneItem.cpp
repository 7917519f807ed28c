/*
 * Loads one part model, plays its optional turn about z, draws it and tests rays against it. Load
 * refills the primitive and the pose controller, FrameMove advances both, and Render and
 * HitTestPrimitive build the same world matrix, so a ray hits what is drawn. A set m_owner marks
 * the item as carried, and Destroy, which Load and the destructor also run, unlinks it there
 * first.
 */
#include "engine/VLSceneItem.h"

#include "engine/VLCharacter.h"
#include "platform/LogSink.h"

namespace Vexlor {

VLSceneItem::~VLSceneItem() { Destroy(); }

long VLSceneItem::Load(const char* file, int)
{
    Destroy();
    VLPartFile part;
    if (!file || !LoadPartFile(file, &part)) {
        platform::LogLine("engine", "scene item [%s] is not loaded\n", file ? file : "");
        return -1;
    }
    m_primitive.Init(file, part);
    m_poses = lwPoseCtrl();
    if (part.anim.frames > 0) {
        // Frames count from 0, so 30 frames play as 0 to 29.
        const lwPoseInfo whole{0, uint32_t(part.anim.frames - 1), {}, 0};
        m_poses.InsertPose(&whole, 1);
    }
    m_loaded = true;
    return 0;
}

void VLSceneItem::Destroy()
{
    if (m_owner)
        m_owner->UnlinkItem(this);
    m_loaded = false;
    m_primitive = lwPrimitive();
    m_poses = lwPoseCtrl();
}

long VLSceneItem::PlayDefaultAnimation()
{
    if (m_poses.GetPoseNum() == 0)
        return -1;
    return m_poses.PlayPose(0, PLAY_LOOP, 0.0f, 1.0f);
}

long VLSceneItem::PlayObjImpPose(int, uint32_t pose, uint32_t type, float frame, float velocity)
{
    return m_poses.PlayPose(pose, type, frame, velocity);
}

void VLSceneItem::GetAnimMatrix(D3DXMATRIX* out) const
{
    const int frames = m_primitive.GetPart().anim.frames;
    if (frames <= 0) {
        D3DXMatrixIdentity(out);
        return;
    }
    // The frames share out one full turn: frame 9 of 36 is a quarter turn.
    D3DXMatrixRotationZ(out, 2.0f * D3DX_PI * m_poses.GetCurFrame() / float(frames));
}

void VLSceneItem::GetWorldMatrix(D3DXMATRIX* out) const
{
    D3DXMATRIX anim;
    GetAnimMatrix(&anim);
    // The left factor applies first, so the item turns about its own z axis before it is placed.
    D3DXMatrixMultiply(out, &anim, m_matrix.GetMatrix());
}

long VLSceneItem::GetObjDummyRunTimeMatrix(D3DXMATRIX* out, int dummy) const
{
    D3DXMATRIX offset;
    if (!out || !m_loaded || !m_primitive.GetDummyMatrix(dummy, &offset))
        return -1;
    // Only the placement goes in, so the default animation does not swing the dummy round.
    D3DXMatrixMultiply(out, &offset, m_matrix.GetMatrix());
    return 0;
}

void VLSceneItem::FrameMove()
{
    if (!m_loaded)
        return;
    m_poses.FrameMove();
    m_primitive.FrameMove();
}

void VLSceneItem::Render()
{
    if (!m_loaded)
        return;
    D3DXMATRIX world;
    GetWorldMatrix(&world);
    // An item in a hand goes without its label; its carrier has one.
    m_primitive.Render(world, m_owner ? std::string() : m_primitive.GetFile());
}

long VLSceneItem::HitTestPrimitive(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const
{
    if (!m_loaded)
        return -1;
    D3DXMATRIX world;
    GetWorldMatrix(&world);
    return m_primitive.HitTest(world, origin, direction, distance) ? 0 : -1;
}

} // namespace Vexlor

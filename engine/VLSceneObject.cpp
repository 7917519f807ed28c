/*
 * Loads an object made of box parts, then hides, animates, draws and ray-tests them together. Load
 * fills the parts, the helper object and the default pose. From then on _ModelMatrix joins the
 * pose's turn with the placement, and drawing, outlines and both ray tests go through it, so they
 * agree on where the object stands. A caller that draws part by part with RenderPrimitive finishes
 * with RenderEnd, as Render does.
 */
#include "engine/VLSceneObject.h"

#include "engine/VLRender.h"
#include "platform/LogSink.h"


namespace Vexlor {
long VLSceneObject::Load(const char* name, int typeId)
{
    // Emptying the object before reading means a failed load leaves no parts of the former one
    // behind.
    Destroy();
    const std::string file = name ? name : "";
    VLObjectFile data;
    if (file.empty() || !LoadObjectFile(file, &data)) {
        platform::LogLine("engine", "scene object [%s] (type %d) is not loaded\n", file.c_str(), typeId);
        return -1;
    }
    m_file = file;
    m_typeId = typeId;
    for (const VLObjectPartFile& from : data.parts) {
        Part part;
        part.id = from.id;
        VLPartFile box;
        box.size = from.size;
        box.offset = from.offset;
        box.colour = from.colour;
        part.primitive.Init(file, box);
        part.hasBox = from.hasBox;
        D3DXMatrixIdentity(&part.box.matrix);
        part.box.centre = from.boxCentre;
        part.box.half = from.boxHalf;
        if (part.hasBox) {
            // The box is kept twice: the part's copy has an identity matrix, while this one
            // carries the part's offset and so lies in the object's space. Parts without a box add
            // none, so the indices differ: if only parts 0 and 2 have boxes, helper box 1 belongs
            // to part 2.
            lwBoundingBox placed = part.box;
            D3DXMatrixTranslation(&placed.matrix, from.offset.x, from.offset.y, from.offset.z);
            m_helperObject.m_boxes.push_back(placed);
        }
        m_parts.push_back(std::move(part));
    }
    m_helperObject.m_meshes = data.meshes;
    m_helpers = data.helpers;
    m_animFrames = data.anim.frames;
    // Without frames no pose is added, and PlayDefaultAnimation then returns -1.
    if (m_animFrames > 0) {
        const lwPoseInfo whole{0, uint32_t(m_animFrames - 1), {}, 0};
        m_poses.InsertPose(&whole, 1);
    }
    return 0;
}

void VLSceneObject::Destroy()
{
    // The placement, the type id and the show flags are not reset, so an object loaded again
    // stands where the last one stood.
    m_file.clear();
    m_parts.clear();
    m_helpers.clear();
    m_helperObject = lwIHelperObject();
    m_animFrames = 0;
    m_poses = lwPoseCtrl();
}

long VLSceneObject::PlayDefaultAnimation()
{
    if (m_poses.GetPoseNum() == 0)
        return -1;
    return m_poses.PlayPose(0, PLAY_LOOP, 0.0f, 1.0f);
}

lwPrimitive* VLSceneObject::GetPrimitive(int index)
{
    return index >= 0 && index < GetPrimitiveNum() ? &m_parts[size_t(index)].primitive : nullptr;
}

int VLSceneObject::GetPrimitiveID(int index) const
{
    return index >= 0 && index < GetPrimitiveNum() ? m_parts[size_t(index)].id : -1;
}

void VLSceneObject::_ModelMatrix(D3DXMATRIX* out) const
{
    // Leaving early also keeps the frame count below from being a zero divisor.
    if (m_animFrames <= 0) {
        *out = *m_matrix.GetMatrix();
        return;
    }
    D3DXMATRIX turn;
    // Frame 15 of 60 gives a quarter turn, applied before the placement and so about the object's
    // own z axis.
    D3DXMatrixRotationZ(&turn, 2.0f * D3DX_PI * m_poses.GetCurFrame() / float(m_animFrames));
    D3DXMatrixMultiply(out, &turn, m_matrix.GetMatrix());
}

bool VLSceneObject::GetPrimitiveMatrix(int index, D3DXMATRIX* out) const
{
    if (!out || index < 0 || index >= GetPrimitiveNum())
        return false;
    const D3DXVECTOR3& at = m_parts[size_t(index)].primitive.GetPart().offset;
    D3DXMATRIX offset, model;
    D3DXMatrixTranslation(&offset, at.x, at.y, at.z);
    _ModelMatrix(&model);
    // The offset applies before the turn, so a part away from the centre circles the object's axis
    // instead of spinning on the spot.
    D3DXMatrixMultiply(out, &offset, &model);
    return true;
}

int VLSceneObject::FindPrimitive(int id) const
{
    // If several parts share an id, the first one is returned.
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].id == id)
            return int(i);
    return -1;
}

lwBoundingBox* VLSceneObject::GetPrimitiveBox(int index)
{
    if (index < 0 || index >= GetPrimitiveNum() || !m_parts[size_t(index)].hasBox)
        return nullptr;
    // The pointer leads into m_parts and holds only until the next Load or Destroy.
    return &m_parts[size_t(index)].box;
}

void VLSceneObject::SetPrimitiveShown(int index, bool shown)
{
    if (index >= 0 && index < GetPrimitiveNum())
        m_parts[size_t(index)].shown = shown;
}

bool VLSceneObject::IsPrimitiveShown(int index) const
{
    if (index < 0 || index >= GetPrimitiveNum())
        return false;
    const Part& part = m_parts[size_t(index)];
    // Two switches count: the object's own flag and the primitive's visible state. Either one
    // hides the part.
    return part.shown && part.primitive.GetState(lwPrimitive::kStateVisible) != 0;
}

void VLSceneObject::SetPrimitiveOpacity(int index, float opacity)
{
    if (lwPrimitive* primitive = GetPrimitive(index))
        primitive->SetOpacity(opacity);
}

void VLSceneObject::SetOpacity(float opacity)
{
    // This replaces any opacity set for a single part before.
    for (Part& part : m_parts)
        part.primitive.SetOpacity(opacity);
}

void VLSceneObject::RenderPrimitive(int index)
{
    if (!IsPrimitiveShown(index))
        return;
    D3DXMATRIX model;
    _ModelMatrix(&model);
    // The matrix is the object's alone, since the primitive received its offset in Init. Only part
    // 0 passes the file name on, so hiding that part drops the name as well.
    m_parts[size_t(index)].primitive.Render(model, index == 0 ? m_file : std::string());
}

void VLSceneObject::RenderEnd()
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    g_Render.SetTransformWorld(identity);
}

bool VLSceneObject::GetHelperDummy(const char* name, D3DXMATRIX* out) const
{
    if (!name || !out || m_parts.empty())
        return false;
    for (const VLHelperDummy& helper : m_helpers) {
        if (helper.name == name) {
            D3DXMATRIX turn, move;
            D3DXMatrixRotationZ(&turn, D3DXToRadian(helper.yawDegrees));
            D3DXMatrixTranslation(&move, helper.offset.x, helper.offset.y, helper.offset.z);
            // Turning before moving keeps the dummy at its offset; the yaw changes only where it
            // faces.
            D3DXMatrixMultiply(out, &turn, &move);
            return true;
        }
    }
    return false;
}

void VLSceneObject::FrameMove()
{
    m_poses.FrameMove();
    for (Part& part : m_parts)
        part.primitive.FrameMove();
}

bool VLSceneObject::GetTransparentFlag() const
{
    // One see-through part is enough to flag the whole object, but a hidden part at opacity 0.5
    // does not count.
    for (const Part& part : m_parts)
        if (part.shown && part.primitive.GetState(lwPrimitive::kStateVisible) && part.primitive.GetOpacity() < 1.0f)
            return true;
    return false;
}

void VLSceneObject::Render()
{
    for (int i = 0; i < GetPrimitiveNum(); ++i)
        RenderPrimitive(i);
    // The outlines are only queued as world lines here and get drawn when the renderer runs
    // RenderAllLines.
    if (m_showBounding)
        _OutlineBoxes();
    RenderEnd();
}

void VLSceneObject::_OutlineBoxes() const
{
    constexpr uint32_t kOutline = 0xffffff00;
    D3DXMATRIX model;
    _ModelMatrix(&model);
    for (const lwBoundingBox& box : m_helperObject.m_boxes) {
        const D3DXMATRIX world = box.matrix * model;
        D3DXVECTOR3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks the side on one axis: corner 5, binary 101, lies at +x, -y, +z.
            const D3DXVECTOR3 local{box.centre.x + (i & 1 ? box.half.x : -box.half.x),
                                    box.centre.y + (i & 2 ? box.half.y : -box.half.y),
                                    box.centre.z + (i & 4 ? box.half.z : -box.half.z)};
            D3DXVec3TransformCoord(&corners[i], &local, &world);
        }
        // The twelve edges join corners that differ in one bit.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit))
                    g_Render.AddLine(corners[i], corners[i | bit], kOutline);
    }
}

const lwBoundingBox* lwIHelperObject::GetBoundingBox(int index) const
{
    return index >= 0 && index < GetBoundingBoxNum() ? &m_boxes[size_t(index)] : nullptr;
}

const VLHelperMesh* lwIHelperObject::FindMesh(const char* name) const
{
    // A null name finds nothing, and of meshes with equal names the first is taken.
    for (const VLHelperMesh& mesh : m_meshes)
        if (name && mesh.name == name)
            return &mesh;
    return nullptr;
}

long VLSceneObject::HitTestHelperMesh(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, lwPickInfo* info,
                                      const char* name) const
{
    const VLHelperMesh* mesh = m_helperObject.FindMesh(name);
    if (!mesh)
        return -1;
    D3DXMATRIX model;
    _ModelMatrix(&model);
    // A negative value means no hit yet, so a hit at distance 0 still counts. Hits at 7, 3 and 5
    // leave 3.
    float best = -1.0f;
    for (const VLMeshTriangle& triangle : mesh->triangles) {
        // The triangles are moved into the world, not the ray into the object, so distances stay
        // in the ray's own units even if the placement scales.
        D3DXVECTOR3 corner[3];
        for (int i = 0; i < 3; ++i)
            D3DXVec3TransformCoord(&corner[i], &triangle.corner[i], &model);
        float at = 0.0f;
        if (VLRayTriangle(corner, origin, direction, &at) && (best < 0.0f || at < best))
            best = at;
    }
    if (best < 0.0f)
        return -1;
    if (info) {
        info->dis = best;
        // This holds for a direction of any length: from height 10 along (0, 0, -2), a distance of
        // 3 ends at height 4.
        info->pos = origin + direction * best;
    }
    return 0;
}

long VLSceneObject::HitTestPrimitive(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const
{
    D3DXMATRIX model;
    _ModelMatrix(&model);
    float best = -1.0f;
    for (const Part& part : m_parts) {
        float at = 0.0f;
        // Hidden parts are passed over, so the ray goes on to whatever lies behind them; opacity
        // plays no part here.
        if (part.shown && part.primitive.GetState(lwPrimitive::kStateVisible) &&
            part.primitive.HitTest(model, origin, direction, &at) && (best < 0.0f || at < best))
            best = at;
    }
    if (best < 0.0f)
        return -1;
    // On a miss the caller's distance stays as it was.
    if (distance)
        *distance = best;
    return 0;
}

} // namespace Vexlor

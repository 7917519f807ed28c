/*
 * Builds a tree of box nodes from a file, then places, plays, draws and ray-tests them. Load
 * creates the nodes, links each to its parent and hands out the controllers last. The model owns
 * the nodes and the parent links are plain pointers among them, so another Load ends every node
 * pointer a caller holds. Matrices are worked out from the parent chain at each use, so Attach and
 * Detach show at once in Render and HitTest.
 */
#include "engine/VLSceneModel.h"

#include "engine/VLModelFile.h"
#include "engine/VLRender.h"

#include <algorithm>

namespace Vexlor {

namespace {

constexpr int kPartKind = 1;
constexpr const char* kSceneFolder = "scene/";

} // namespace

long VLSceneNode::CreatePoses(const uint32_t* keyFrames, int count)
{
    if (!keyFrames || count < 2 || count % 2 != 0)
        return LW_RET_FAILED;
    std::vector<lwPoseInfo> infos;
    const uint32_t* last = keyFrames + count;
    // The least and greatest values are searched for, so the pairs may come in any order. The list
    // 30, 45, 10, 20 gives pose 0 as 10 to 45, pose 1 as 30 to 45 and pose 2 as 10 to 20.
    infos.push_back(lwPoseInfo{*std::min_element(keyFrames, last), *std::max_element(keyFrames, last), {}, 0});
    for (int i = 0; i < count; i += 2)
        infos.push_back(lwPoseInfo{keyFrames[i], keyFrames[i + 1], {}, 0});
    return m_poses.InsertPose(infos.data(), int(infos.size()));
}

bool VLSceneNode::HasAnimCtrl(int kind, int key0, int key1) const
{
    return std::any_of(m_ctrls.begin(), m_ctrls.end(), [&](const Ctrl& ctrl) {
        return ctrl.kind == kind && ctrl.keys[0] == key0 && ctrl.keys[1] == key1;
    });
}

long VLSceneNode::PlayAnimCtrl(const lwAnimCtrlPlay& play)
{
    if (!HasAnimCtrl(play.kind, play.keys[0], play.keys[1]))
        return LW_RET_FAILED;
    return m_primitive.PlayAnimCtrl(play);
}

bool VLSceneModel::Load(const std::string& file)
{
    m_nodes.clear();
    m_file = file;
    VLSceneModelFile read;
    if (!LoadSceneModelFile(kSceneFolder + file, &read))
        return false;
    for (const VLSceneNodeFile& in : read.nodes) {
        auto node = std::make_unique<VLSceneNode>();
        node->m_id = in.id;
        node->m_kind = in.kind;
        node->m_offset = in.offset;
        VLPartFile box;
        box.size = in.size;
        box.colour = in.colour;
        node->m_primitive.Init(file, box);
        if (in.parent >= 0) {
            // QueryNode sees only the nodes added so far, so a parent is found only if it comes
            // earlier in the file, and no loop can arise. A dummy is preferred to a helper with
            // the same id.
            node->m_parent = QueryNode(in.parent, 2);
            if (!node->m_parent)
                node->m_parent = QueryNode(in.parent, 3);
        }
        m_nodes.push_back(std::move(node));
    }
    // This waits until all nodes exist; a controller whose node is not found is dropped.
    for (const VLSceneCtrlFile& ctrl : read.ctrls) {
        if (VLSceneNode* node = QueryNode(ctrl.nodeId, ctrl.nodeKind))
            node->m_ctrls.push_back(VLSceneNode::Ctrl{ctrl.kind, {ctrl.keys[0], ctrl.keys[1]}});
    }
    return true;
}

void VLSceneModel::PlayDefaultPose()
{
    for (const auto& node : m_nodes) {
        if (node->m_poses.GetPoseNum() > 0)
            (void)node->m_poses.PlayPose(0, PLAY_LOOP, 0.0f, 1.0f);
    }
}

VLSceneNode* VLSceneModel::QueryNode(int id, int kind)
{
    for (const auto& node : m_nodes) {
        if (node->m_id == id && node->m_kind == kind)
            return node.get();
    }
    return nullptr;
}

void VLSceneModel::Detach(VLSceneNode* node)
{
    if (node)
        node->m_parent = nullptr;
}

bool VLSceneModel::Attach(VLSceneNode* node, VLSceneNode* parent)
{
    // A node never stands under itself, however deep.
    for (const VLSceneNode* up = parent; up; up = up->m_parent) {
        // Meeting the node among the new parent's ancestors means the move would close a loop, and
        // GetNodeMatrix would then never end. A null parent skips the walk and acts like Detach.
        if (up == node)
            return false;
    }
    if (!node)
        return false;
    node->m_parent = parent;
    return true;
}

void VLSceneModel::GetNodeMatrix(const VLSceneNode* node, D3DXMATRIX* out) const
{
    D3DXMatrixIdentity(out);
    for (const VLSceneNode* at = node; at; at = at->m_parent) {
        D3DXMATRIX move;
        D3DXMatrixTranslation(&move, at->m_offset.x, at->m_offset.y, at->m_offset.z);
        const D3DXMATRIX inner = *out;
        // Each parent's offset is applied after those below it: (1, 0, 0) under (0, 5, 0) ends at
        // (1, 5, 0).
        D3DXMatrixMultiply(out, &inner, &move);
    }
}

bool VLSceneModel::HitTest(const VLSceneNode* node, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                           float* distance) const
{
    if (!node)
        return false;
    D3DXMATRIX world;
    GetNodeMatrix(node, &world);
    float at = 0.0f;
    if (!node->m_primitive.HitTest(world, origin, direction, &at))
        return false;
    if (distance)
        *distance = at;
    return true;
}

void VLSceneModel::FrameMove()
{
    for (const auto& node : m_nodes)
        node->m_poses.FrameMove();
}

void VLSceneModel::Render()
{
    bool first = true;
    for (const auto& node : m_nodes) {
        if (node->m_kind != kPartKind || !node->m_primitive.GetState(lwPrimitive::kStateVisible))
            continue;
        D3DXMATRIX world;
        GetNodeMatrix(node.get(), &world);
        // Only the first part drawn passes the file name on, so a model does not repeat it for
        // each box.
        node->m_primitive.Render(world, first ? m_file : std::string());
        first = false;
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    g_Render.SetTransformWorld(identity);
}

} // namespace Vexlor

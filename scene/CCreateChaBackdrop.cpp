/*
 * A scene model is loaded, its five part nodes are looked up and given an idle and a hover pose,
 * and a table of further node animations is started. Mouse points become pick rays that are tested
 * against the first four parts: Pick reports a position, while Hover switches poses and moves the
 * marker. Load must succeed before either does anything; LoadMarker is separate and may fail
 * without harm to the rest. The part pointers come from the model and are valid only as long as it
 * is.
 */
#include "scene/CCreateChaBackdrop.h"

#include "base/LG.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLModelFile.h"
#include "engine/VLRender.h"

#include <cstdio>
#include <iterator>

using namespace Vexlor;

namespace {

constexpr int kSystemScaleOption = 1;
constexpr const char* kTextureFolder = ".\\texture\\scene\\";
constexpr const char* kModelPath = ".\\model\\scene\\%s";

// Node kinds of the scene model.
constexpr int kPartNode = 1;
constexpr int kDummyNode = 2;
constexpr int kHelperNode = 3;

// Node 4 moves under node 99.
constexpr int kMovedNode = 4;
constexpr int kMovedParent = 99;

// The first four entries can be picked. The fifth, node 0, is never tested against the mouse and
// moves only along with another part.
constexpr int kPartIds[CCreateChaBackdrop::kPartCount] = {1, 2, 3, 4, 0};
constexpr uint32_t kPoseEnds[CCreateChaBackdrop::kPartCount] = {125, 200, 360, 500, 360};
constexpr uint32_t kSecondPoseStart = 500;
constexpr uint32_t kSecondPoseEnd = 600;
constexpr uint32_t kIdlePose = 1;
constexpr uint32_t kHoverPose = 2;

// Part 4 follows part 2's hover; part 3 has a further controller.
constexpr int kPartFollowingPick2 = 4;
constexpr int kPickWithFollower = 2;
constexpr int kPartWithExtraCtrl = 3;
constexpr int kExtraCtrlKind = 2;

constexpr uint32_t kMaskPoseTypeSpeed = 7;
constexpr uint32_t kMaskHover = 15;
constexpr uint32_t kMaskAnimTable = 47;
constexpr uint32_t kMaskExtraHovered = 10;
constexpr uint32_t kMaskExtraIdle = 2;
constexpr uint32_t kPlayExtraHovered = 3;

struct AnimRow {
    int nodeId;
    int ctrlKind;
    int keys[2];
    uint32_t playType;
    float speed;
};
// Node 111 has a twin row of node 110's, which the set does not play.
constexpr AnimRow kAnimTable[] = {
    {41, 0, {-1, -1}, 1, 1.0f}, {41, 4, {0, -1}, 1, 1.0f},  {54, 0, {-1, -1}, 1, 1.0f},
    {54, 4, {0, -1}, 1, 1.0f},  {27, 2, {0, 0}, 2, 0.8f},   {28, 2, {0, 0}, 2, 0.5f},
    {106, 1, {-1, -1}, 2, 0.3f}, {60, 1, {-1, -1}, 2, 0.8f}, {61, 1, {-1, -1}, 2, 0.8f},
    {62, 1, {-1, -1}, 2, 0.8f}, {63, 1, {-1, -1}, 2, 0.8f}, {64, 1, {-1, -1}, 2, 0.8f},
    {110, 0, {-1, -1}, 2, 1.5f},
};
// The count is fixed here, so adding or removing a row means changing this number too.
static_assert(std::size(kAnimTable) == 13);

lwPlayPoseInfo PosePlay(uint32_t mask, uint32_t pose, uint32_t type, float frame = 0.0f)
{
    lwPlayPoseInfo info;
    info.bit_mask = mask;
    info.pose = pose;
    info.type = type;
    info.velocity = 1.0f;
    info.frame = frame;
    return info;
}

} // namespace

bool CCreateChaBackdrop::Load(const char* file)
{
    // Cleared first, so a load that fails at any later step leaves Hover and Pick inactive. They
    // test this flag before touching the part pointers, which belong to the model replaced on the
    // next line.
    m_nLoaded = 0;
    m_pModel = std::make_unique<VLSceneModel>();
    if (m_pSystem)
        m_pSystem->GetSystem()->SetOption(kSystemScaleOption, 1);
    m_pModel->SetTextureFolder(kTextureFolder);
    char path[260];
    // This path serves the log line only; Load is given the bare file name.
    std::snprintf(path, sizeof(path), kModelPath, file ? file : "");
    if (!m_pModel->Load(file ? file : "")) {
        LG("error", "the creation backdrop %s could not be read\n", path);
        return false;
    }
    m_pModel->PlayDefaultPose();
    VLSceneNode* moved = m_pModel->QueryNode(kMovedNode, kDummyNode);
    VLSceneNode* parent = m_pModel->QueryNode(kMovedParent, kHelperNode);
    // The move is optional: if either node is absent, the model stays as it was read and loading
    // goes on.
    if (moved && parent) {
        m_pModel->Detach(moved);
        (void)m_pModel->Attach(moved, parent);
    }
    if (!_FindParts())
        return false;
    m_nLoaded = 1;
    _PlayAnimTable();
    return true;
}

bool CCreateChaBackdrop::_FindParts()
{
    for (int i = 0; i < kPartCount; ++i) {
        m_pParts[i] = m_pModel->QueryNode(kPartIds[i], kPartNode);
        // All nodes are looked up before any poses are made, so a missing part ends the load with
        // no part half prepared.
        if (!m_pParts[i]) {
            LG("error", "the creation backdrop has no part node %d\n", kPartIds[i]);
            return false;
        }
    }
    m_nPartCount = kPartCount;
    for (int i = 0; i < kPartCount; ++i) {
        // Frames come in start and end pairs. Part index 0 gets 0 to 125 and 500 to 600; the
        // second range is the same for every part.
        const uint32_t keyFrames[] = {0, kPoseEnds[i], kSecondPoseStart, kSecondPoseEnd};
        (void)m_pParts[i]->CreatePoses(keyFrames, int(std::size(keyFrames)));
        (void)m_pParts[i]->GetPoseCtrl()->PlayPoseInfo(PosePlay(kMaskPoseTypeSpeed, kIdlePose, PLAY_LOOP));
    }
    for (int i = 0; i < kPickCount; ++i)
        m_PickOrder[i] = i;
    m_nPickCount = kPickCount;
    return true;
}

void CCreateChaBackdrop::_PlayAnimTable()
{
    for (const AnimRow& row : kAnimTable) {
        // Rows of kind 1 name dummy nodes; all other rows name part nodes.
        const bool own = row.ctrlKind == 1;
        VLSceneNode* node = m_pModel->QueryNode(row.nodeId, own ? kDummyNode : kPartNode);
        // Unlike a missing part, a missing animated node is passed over and does not fail the
        // load.
        if (!node)
            continue;
        lwAnimCtrlPlay play;
        play.kind = row.ctrlKind;
        play.keys[0] = row.keys[0];
        play.keys[1] = row.keys[1];
        play.mask = kMaskAnimTable;
        play.pose = 0;
        play.playType = int(row.playType);
        play.velocity = row.speed;
        (void)node->PlayAnimCtrl(play);
    }
}

bool CCreateChaBackdrop::LoadMarker(const char* file, const D3DXVECTOR3 (&offsets)[kPickCount])
{
    // Dropped before reading, so after a failed load there is no marker at all, and Hover and
    // Render do without one.
    m_pMarker.reset();
    VLPartFile part;
    if (!LoadPartFile(file ? file : "", &part))
        return false;
    m_pMarker = std::make_unique<lwPrimitive>();
    m_pMarker->Init(file, part);
    _HideMarker();
    D3DXMatrixIdentity(&m_MarkerMatrix);
    for (int i = 0; i < kPickCount; ++i)
        m_MarkerOffsets[i] = offsets[i];
    return true;
}

void CCreateChaBackdrop::FrameMove()
{
    if (m_pModel)
        m_pModel->FrameMove();
}

void CCreateChaBackdrop::Render()
{
    if (m_pModel)
        m_pModel->Render();
    if (IsMarkerShown())
        m_pMarker->Render(m_MarkerMatrix, std::string());
}

void CCreateChaBackdrop::_HideMarker()
{
    if (m_pMarker)
        (void)m_pMarker->SetState(lwPrimitive::kStateVisible, 0);
}

void CCreateChaBackdrop::_PickRay(int x, int y, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const
{
    g_Render.GetPickRayVector(x, y, origin, direction);
}

// The model and the part pointers are used unchecked, so callers test m_nLoaded first.
bool CCreateChaBackdrop::_IsHit(int pickPos, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const
{
    return m_pModel->HitTest(m_pParts[m_PickOrder[pickPos]], origin, direction, nullptr);
}

void CCreateChaBackdrop::Hover(int x, int y)
{
    if (!m_nLoaded)
        return;
    _HideMarker();
    D3DXVECTOR3 origin, direction;
    _PickRay(x, y, &origin, &direction);
    // All positions are visited even after a hit, because the parts not under the mouse have to go
    // back to their idle pose.
    for (int i = 0; i < m_nPickCount; ++i) {
        VLSceneNode* part = m_pParts[m_PickOrder[i]];
        const bool hovered = _IsHit(i, origin, direction);
        if (hovered && m_pMarker) {
            (void)m_pMarker->SetState(lwPrimitive::kStateVisible, 1);
            D3DXMATRIX move, world;
            D3DXMatrixTranslation(&move, m_MarkerOffsets[i].x, m_MarkerOffsets[i].y, m_MarkerOffsets[i].z);
            m_pModel->GetNodeMatrix(part, &world);
            // The offset is applied first and the node's matrix second, so the offset counts in
            // the part's own space and turns and moves with it.
            D3DXMatrixMultiply(&m_MarkerMatrix, &move, &world);
        }
        const lwPlayPoseInfo play = PosePlay(kMaskHover, hovered ? kHoverPose : kIdlePose, PLAY_LOOP_SMOOTH);
        (void)part->GetPoseCtrl()->PlayPoseInfo(play);
        // This compares the pick position, whereas the test for the extra controller below
        // compares the part index. The two agree only while the pick order is the plain 0 to 3.
        if (i == kPickWithFollower)
            (void)m_pParts[kPartFollowingPick2]->GetPoseCtrl()->PlayPoseInfo(play);
        if (m_PickOrder[i] == kPartWithExtraCtrl) {
            lwAnimCtrlPlay extra;
            extra.kind = kExtraCtrlKind;
            extra.mask = hovered ? kMaskExtraHovered : kMaskExtraIdle;
            extra.playType = hovered ? int(kPlayExtraHovered) : int(PLAY_LOOP_SMOOTH);
            extra.velocity = 1.0f;
            (void)part->PlayAnimCtrl(extra);
        }
    }
}

int CCreateChaBackdrop::Pick(int x, int y)
{
    if (!m_nLoaded)
        return -1;
    _HideMarker();
    D3DXVECTOR3 origin, direction;
    _PickRay(x, y, &origin, &direction);
    // Parts are tried in pick order, not by distance: where the ray crosses two, the lower
    // position wins.
    for (int i = 0; i < m_nPickCount; ++i) {
        if (_IsHit(i, origin, direction))
            return i;
    }
    return -1;
}

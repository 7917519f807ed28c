#pragma once
// A scene model: the typed box nodes of an ".lxo" file (VLModelFile.h) under
// "model/scene/". Each node has an id and a kind (1 a drawn part, 2 a
// dummy, 3 a helper), a parent it stands on, a drawable box, a pose
// controller whose poses the program makes from key-frame lists, and the
// animation controllers the file names (by kind and two keys). The program
// finds nodes by id and kind, moves a node under another, plays poses and
// controllers, and tests rays against a node's box.
#include "engine/lwPoseCtrl.h"
#include "engine/lwPrimitive.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexlor {

class VLSceneModel;

class VLSceneNode {
public:
    int GetID() const { return m_id; }
    int GetKind() const { return m_kind; }
    lwPrimitive* GetPrimitive() { return &m_primitive; }
    lwPoseCtrl* GetPoseCtrl() { return &m_poses; }
    // Poses from a key-frame list of (start, end) pairs: pose 0 spans the
    // whole list, pose i + 1 the pair i. `count` values, an even number.
    long CreatePoses(const uint32_t* keyFrames, int count);
    // Plays one of the node's controllers; LW_RET_FAILED when the node has
    // no controller of that kind and keys.
    long PlayAnimCtrl(const lwAnimCtrlPlay& play);
    bool HasAnimCtrl(int kind, int key0, int key1) const;

private:
    friend class VLSceneModel;
    struct Ctrl {
        int kind;
        int keys[2];
    };

    int m_id = 0;
    int m_kind = 0;
    VLSceneNode* m_parent = nullptr;
    D3DXVECTOR3 m_offset;
    lwPrimitive m_primitive;
    lwPoseCtrl m_poses;
    std::vector<Ctrl> m_ctrls;
};

class VLSceneModel {
public:
    // "model/scene/<file>"; false, logged, with the model left empty.
    bool Load(const std::string& file);
    bool IsLoaded() const { return !m_nodes.empty(); }
    const std::string& GetFile() const { return m_file; }
    void SetTextureFolder(const std::string& folder) { m_textureFolder = folder; }
    const std::string& GetTextureFolder() const { return m_textureFolder; }

    // The nodes' default poses: pose 0 of every node that has poses, looping.
    void PlayDefaultPose();
    // Null when the model has no node of that id and kind.
    VLSceneNode* QueryNode(int id, int kind);
    // The node then stands on its own (under the model) or under `parent`.
    void Detach(VLSceneNode* node);
    bool Attach(VLSceneNode* node, VLSceneNode* parent);
    VLSceneNode* GetParent(const VLSceneNode* node) const { return node ? node->m_parent : nullptr; }
    void GetNodeMatrix(const VLSceneNode* node, D3DXMATRIX* out) const;
    // Ray against the node's box; the distance along the ray.
    bool HitTest(const VLSceneNode* node, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                 float* distance) const;

    void FrameMove();
    // Draws the shown parts (kind 1), each where its parents put it.
    void Render();

private:
    std::string m_file;
    std::string m_textureFolder;
    std::vector<std::unique_ptr<VLSceneNode>> m_nodes;
};

} // namespace Vexlor

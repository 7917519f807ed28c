#pragma once
// An animated character: a ".lab" skeleton (frames, dummies, box, display
// name) and up to kParts ".lgo" parts, each with its own poses. The
// character's poses belong to the skeleton; a part's poses play it on its
// own (ships and objects have parts but no skeleton).
//
// Drawing: with a skeleton, one box of the skeleton's size labelled with its
// name, in part 0's colour (grey without parts), rising and falling with
// the frame of its pose, and over it each loaded part whose box reaches out
// of the skeleton's (one inside would be hidden by it), rising with it;
// without a skeleton, each loaded part's box. Items attached
// to dummies follow them: the character sets their matrices at each frame
// step; their owners draw them.
#include "engine/VLSceneItem.h"
#include "engine/lwMatrixCtrl.h"
#include "engine/lwPoseCtrl.h"
#include "engine/lwPrimitive.h"

#include <array>
#include <string>

namespace Vexlor {

class VLCharacter {
public:
    // Eight parts of a ship or a model file set, and a ninth for the last
    // look a character wears over its five body parts and three more.
    static constexpr int kParts = 9;

    VLCharacter() = default;
    virtual ~VLCharacter();
    VLCharacter(const VLCharacter&) = delete;
    VLCharacter& operator=(const VLCharacter&) = delete;

    // "model/<file>"; 0 on success, negative (the old state kept) on failure.
    long LoadBone(const char* file);
    long LoadPart(int part, const char* file);
    long DestroyPart(int part);
    // Unlinks every item and drops skeleton, parts and poses.
    void Destroy();
    bool HasBone() const { return m_hasBone; }
    const std::string& GetName() const { return m_bone.name; }
    // The name the box is labelled with, until the next skeleton loads: types
    // that share one skeleton each show their own.
    void SetName(const std::string& name) { m_bone.name = name; }
    // Null when the part is not loaded.
    lwPrimitive* GetPrimitive(int part);

    // The character's pose controller (null without a skeleton) and a part's
    // (null when the part is not loaded).
    lwPoseCtrl* GetPoseCtrl() { return m_hasBone ? &m_poses : nullptr; }
    lwPoseCtrl* GetObjImpPoseCtrl(int part);
    // blend and blend frames are accepted as callers pass them.
    long PlayPose(uint32_t pose, uint32_t type, float frame, float velocity, int blend, int blendFrames);
    long PlayPoseInfo(const lwPlayPoseInfo& info);
    // obj is accepted as callers pass it; a part has one object.
    long PlayObjImpPose(int part, int obj, uint32_t pose, uint32_t type, float frame, float velocity);
    long PlayObjImpPoseInfo(int part, const lwPlayPoseInfo& info);
    void SetPoseKeyFrameProc(lwPoseKeyFrameProc proc, void* data);
    long SetObjImpPoseKeyFrameProc(int part, lwPoseKeyFrameProc proc, void* data);
    // Key-frame data is always at hand in this engine: accepted, nothing to do.
    long CachePhysiqueKeyFrames(int animation) { return animation >= 0 ? 0 : -1; }

    // The item hangs with its dummy itemDummy (-1: its origin) on the
    // character's linkDummy; data is kept for the caller. Negative when the
    // character has no such dummy or the item is not loaded.
    long AttachItem(VLSceneItem* item, int itemDummy, int linkDummy, void* data);
    long UnlinkItem(VLSceneItem* item);
    int GetLinkItemNum() const;

    // The model matrix x the dummy's offset: the skeleton's dummy, or with
    // a part the part's dummy. Negative when there is no such dummy.
    long GetObjDummyRunTimeMatrix(D3DXMATRIX* out, int dummy) const;
    long GetObjDummyRunTimeMatrix(D3DXMATRIX* out, int part, int dummy) const;

    void SetMaterial(const D3DCOLORVALUE& colour);
    void SetOpacity(float opacity);
    float GetOpacity() const { return m_opacity; }
    void SetTextureLOD(int level) { m_textureLod = level; }

    void FrameMove();
    void Render();
    // 0 and the distance along the ray on a hit of the character's box (or
    // any part's), -1 on a miss.
    long HitTestPrimitive(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const;

    lwMatrixCtrl* GetMatrixCtrl() { return &m_matrix; }
    const lwMatrixCtrl* GetMatrixCtrl() const { return &m_matrix; }

private:
    struct Part {
        bool loaded = false;
        lwPrimitive primitive;
        lwPoseCtrl poses;
    };
    struct Link {
        VLSceneItem* item = nullptr;
        int itemDummy = -1;
        int linkDummy = -1;
        void* data = nullptr;
    };
    bool _ValidPart(int part, const char* what) const;
    VLPartFile _BonePart() const;
    void _RenderPartsOutside(const VLPartFile& body) const;
    void _PlaceLinks();

    bool m_hasBone = false;
    VLSkeletonFile m_bone;
    std::string m_boneFile;
    lwPoseCtrl m_poses;
    std::array<Part, kParts> m_parts;
    std::array<Link, kMaxDummies> m_links;
    lwMatrixCtrl m_matrix;
    D3DCOLORVALUE m_material{1.0f, 1.0f, 1.0f, 1.0f};
    float m_opacity = 1.0f;
    int m_textureLod = 0;
};

} // namespace Vexlor

#pragma once
// A static object of a map: an object file of box parts, each with its id,
// its matrix (the part's offset) and an optional bounding box, plus named
// helper dummies of the first part ("chair", "wall") and an optional
// default animation turning the whole object about z.
//
// A part draws on its own (RenderPrimitive) and the object finishes a
// drawing with RenderEnd (the transparent parts wait for the transparent
// pass). Parts can be hidden and given their own opacity.
#include "engine/VLModelFile.h"
#include "engine/lwMatrixCtrl.h"
#include "engine/lwPoseCtrl.h"
#include "engine/lwPrimitive.h"

#include <string>
#include <vector>

namespace Vexlor {

// A part's bounding box: centre and half size in the box's own space (its
// matrix, under the part's), whether it reports itself off, and a slot the
// caller's culling keeps its last inside corner in.
struct lwBoundingBox {
    D3DXMATRIX matrix;
    D3DXVECTOR3 centre;
    D3DXVECTOR3 half;
    bool off = false;
    int cachedCorner = 0;
};

// Where a ray met a helper mesh: the point and its distance along the ray
// (in units of the direction's length).
struct lwPickInfo {
    D3DXVECTOR3 pos;
    float dis = 0.0f;
};

// The object's helpers for the editors: the bounding boxes of its parts,
// each matrix placing the box in the object's space, and the named helper
// meshes of the model file.
class lwIHelperObject {
public:
    int GetBoundingBoxNum() const { return int(m_boxes.size()); }
    // Null outside 0..GetBoundingBoxNum()-1.
    const lwBoundingBox* GetBoundingBox(int index) const;
    const VLHelperMesh* FindMesh(const char* name) const;

private:
    friend class VLSceneObject;
    std::vector<lwBoundingBox> m_boxes;
    std::vector<VLHelperMesh> m_meshes;
};

class VLSceneObject {
public:
    VLSceneObject() = default;
    virtual ~VLSceneObject() = default;
    VLSceneObject(const VLSceneObject&) = delete;
    VLSceneObject& operator=(const VLSceneObject&) = delete;

    // "model/<name>", an object text. 0 on success; negative, with the object left empty, on failure.
    long Load(const char* name, int typeId);
    void Destroy();
    bool IsLoaded() const { return !m_parts.empty(); }
    int GetTypeID() const { return m_typeId; }

    lwPoseCtrl* GetPoseCtrl() { return &m_poses; }
    long PlayDefaultAnimation();

    int GetPrimitiveNum() const { return int(m_parts.size()); }
    // Null outside 0..GetPrimitiveNum()-1.
    lwPrimitive* GetPrimitive(int index);
    int GetPrimitiveID(int index) const;
    // The index of the part with the id, or -1.
    int FindPrimitive(int id) const;
    // The part's world matrix: its offset x the object's matrix (with the
    // default animation's turn).
    bool GetPrimitiveMatrix(int index, D3DXMATRIX* out) const;
    // Null for a part without bounding box.
    lwBoundingBox* GetPrimitiveBox(int index);
    void SetPrimitiveShown(int index, bool shown);
    // Shown, and its visible state (lwPrimitive::kStateVisible) not 0.
    bool IsPrimitiveShown(int index) const;
    void SetPrimitiveOpacity(int index, float opacity);
    void RenderPrimitive(int index);
    // Ends a drawing of parts: the device's world matrix is reset.
    void RenderEnd();
    // The editors' mark on the object under the mouse.
    void ShowHelperObject(int show) { m_showHelper = show != 0; }
    bool IsShowHelperObject() const { return m_showHelper; }
    // Null while nothing is loaded.
    lwIHelperObject* GetHelperObject() { return IsLoaded() ? &m_helperObject : nullptr; }
    // The object's bounding boxes are outlined in the world's lines.
    void ShowBoundingObject(int show) { m_showBounding = show != 0; }
    bool IsShowBoundingObject() const { return m_showBounding; }
    // 0 and the nearest point where the ray meets the named helper mesh
    // (under the object's matrix); -1 without the mesh or a hit.
    long HitTestHelperMesh(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, lwPickInfo* info,
                           const char* name) const;
    // The helper dummy's matrix in the first part's space; false without it.
    bool GetHelperDummy(const char* name, D3DXMATRIX* out) const;

    void SetOpacity(float opacity);
    // Whether a shown part is see-through, so that it waits for the
    // transparent pass when drawn.
    bool GetTransparentFlag() const;
    void SetTextureLOD(int level) { m_textureLod = level; }

    void FrameMove();
    // Draws every shown part, then finishes.
    void Render();
    // 0 and the distance to the nearest shown part the ray hits, -1 on a miss.
    long HitTestPrimitive(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const;

    lwMatrixCtrl* GetMatrixCtrl() { return &m_matrix; }

private:
    struct Part {
        int id = 0;
        lwPrimitive primitive;
        bool hasBox = false;
        lwBoundingBox box;
        bool shown = true;
    };
    void _ModelMatrix(D3DXMATRIX* out) const;
    void _OutlineBoxes() const;

    std::string m_file;
    int m_typeId = 0;
    std::vector<Part> m_parts;
    std::vector<VLHelperDummy> m_helpers;
    bool m_showHelper = false;
    lwIHelperObject m_helperObject;
    bool m_showBounding = false;
    int m_animFrames = 0;
    lwPoseCtrl m_poses;
    lwMatrixCtrl m_matrix;
    int m_textureLod = 0;
};

} // namespace Vexlor

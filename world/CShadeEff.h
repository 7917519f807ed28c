#pragma once
// A decal laid on the ground: a character's shadow or side circle, a target
// marker, the circle of a 3D cursor. The scene owns a fixed array of them.
//
// FIXME: only what the 3D ground cursors call stands here yet. Loading from
// a shade record keeps the record's texture, size, numbers and type and
// nothing more (no size limit, blend or colour), and a decal draws where it
// was put without following a node or asking the map what is visible.
#include "engine/CVLShadeCtrl.h"
#include "world/CSceneNode.h"

#include <cstdint>

struct CShadeInfo;
namespace Vexlor {
class VLMap;
}

class CShadeEff : public CSceneNode, public Vexlor::CVLShadeCtrl {
public:
    CShadeEff() = default;

    void FrameMove(uint32_t tick) override;
    void Render() override;
    // Binds the scene and its terrain map.
    void SetScene(CGameScene* scene) override;
    // Filled by the kind's own loading.
    bool Create(int, int) override { return false; }

    // Makes the decal from a texture of effect/ directly; the node shows and
    // lies on the ground only.
    bool Create(const char* texture, float size, bool flag, int a, int b);
    // Makes the decal from a shade record; false without one.
    bool CreateFromInfo(CShadeInfo* info);
    // metres
    void MoveTo(const D3DXVECTOR3* point);
    void PlayAt(uint16_t animation, const D3DXVECTOR3* point);
    // The decal also lies on the sea surface.
    void SetUpSea(bool on);
    bool IsUpSea() const { return m_bUpSea; }

    // The node's position, where the decal was last moved.
    using CSceneNode::GetPos;

    // A deferred decal draws after the effects, with fog off.
    void SetDeferred(bool on) { m_bDeferred = on; }
    bool IsDeferred() const { return m_bDeferred; }

    // Makes the decal from the shade record of the id; the id loaded last
    // loads nothing again. False, keeping the id, without the record.
    bool CreateShade(int shadeId);
    int GetShadeID() const { return m_nShadeID; }
    // The pool index of the node the decal lies under, -1 for none.
    void SetFollowID(int poolId) { m_nFollowID = poolId; }
    int GetFollowID() const { return m_nFollowID; }

private:
    int m_nShadeID = 0;
    int m_nFollowID = -1;

protected:
    // A decal lies flat where it is put.
    void _UpdateYaw() override {}
    void _UpdatePitch() override {}
    void _UpdateRoll() override {}
    void _UpdatePos() override { _PlaceOnGround(); }
    void _UpdateXY() override { _PlaceOnGround(); }

private:
    Vexlor::VLMap* m_pMap = nullptr;
    bool m_bUpSea = false;
    bool m_bDeferred = false;
};

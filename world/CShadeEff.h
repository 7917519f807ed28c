#pragma once
// A decal laid on the ground: a character's shadow or side circle, a target
// marker, the circle of a 3D cursor, the glow under a light object. The
// scene owns a fixed array of them.
//
// A decal made from a shade record takes the record's size (at most
// kMaxSize, written back to the record), blend, colour and type id. Its type
// id says what it follows while it draws: 1 a character, 2 a scene item, 3 a
// scene object's light (whose colour it then takes), by the pool index given
// to SetFollowID; other types stay where MoveTo or PlayAt put them.
#include "engine/CVLShadeCtrl.h"
#include "world/CSceneNode.h"

#include <cstdint>

struct CShadeInfo;
namespace Vexlor {
class VLMap;
}

class CShadeEff : public CSceneNode, public Vexlor::CVLShadeCtrl {
public:
    static constexpr float kMaxSize = 9.0f;
    // Type ids: what the decal follows.
    static constexpr int kFollowCha = 1;
    static constexpr int kFollowItem = 2;
    static constexpr int kFollowSceneObj = 3;

    CShadeEff() = default;

    void FrameMove(uint32_t tick) override;
    void Render() override;
    // Binds the scene and its terrain map.
    void SetScene(CGameScene* scene) override;
    // A decal is made by CreateShade, CreateFromInfo or the texture Create.
    bool Create(int, int) override { return true; }

    // Loads the shade record of the id; the same id as loaded last costs
    // nothing. False without a record or when the decal cannot be made; the
    // shade id then stays.
    bool CreateShade(int shadeId);
    // Makes the decal from a shade record; false without one.
    bool CreateFromInfo(CShadeInfo* info);
    // Makes the decal from a texture of effect/ directly; the node shows and
    // lies on the ground only.
    bool Create(const char* texture, float size, bool flag, int a, int b);
    // metres
    void MoveTo(const D3DXVECTOR3* point);
    void PlayAt(uint16_t animation, const D3DXVECTOR3* point);
    void SetShadeID(int id) { m_nShadeID = id; }
    int GetShadeID() const { return m_nShadeID; }
    // The pool index of the node the decal follows; -1 none.
    void SetFollowID(int poolId) { m_nFollowID = poolId; }
    int GetFollowID() const { return m_nFollowID; }
    // The decal also lies on the sea surface; the scene draws such decals
    // after the effects.
    void SetUpSea(bool on);
    bool IsUpSea() const { return m_bUpSea; }

    // The node's position, where the decal was last moved.
    using CSceneNode::GetPos;

protected:
    // A decal is placed only by MoveTo and PlayAt.
    void _UpdateYaw() override {}
    void _UpdatePitch() override {}
    void _UpdateRoll() override {}
    void _UpdatePos() override {}
    void _UpdateXY() override {}

private:
    void _FollowNode();

    Vexlor::VLMap* m_pMap = nullptr;
    int m_nFollowID = -1;
    int m_nShadeID = 0;
    bool m_bUpSea = false;
};

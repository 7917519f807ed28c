#pragma once
// The base of everything that lives in a scene: characters, scene objects,
// items, effects and ground shades. A scene builds one array per kind and
// reuses its nodes while it lives; a node's index in its array is its pool
// id, set once by the scene. A node is in use while it is valid; taking it
// out of use never frees it.
//
// Every node is a CScript, so scripts name it by its handle.
#include "engine/VLMath.h"
#include "scene/CScript.h"

#include <cstdint>

class CGameScene;

class CSceneNode : public CScript {
public:
    CSceneNode() = default;

    virtual void FrameMove(uint32_t) {}
    virtual void Render() {}
    virtual void SetScene(CGameScene* scene) { m_pScene = scene; }

    // Stores the flag and tells the kind; a node taken out of use forgets the
    // world id the server gave it.
    void SetValid(bool valid);
    bool IsValid() const { return m_bValid; }

    void SetID(int poolId) { m_nID = poolId; }
    int GetID() const { return m_nID; }
    CGameScene* GetScene() const { return m_pScene; }

    void SetTypeID(int id) { m_nTypeID = id; }
    int GetTypeID() const { return m_nTypeID; }
    bool IsDefaultType() const { return m_nTypeID == 0; }
    void SetWorldID(uint32_t id) { m_dwWorldID = id; }
    uint32_t GetWorldID() const { return m_dwWorldID; }

    void SetHide(bool hide) { m_bHide = hide; }
    bool IsHide() const { return m_bHide; }

    // Centimetres on the map.
    void SetPos(int x, int y);
    int GetCurX() const { return m_nCurX; }
    int GetCurY() const { return m_nCurY; }
    int GetHeightOff() const { return m_nHeightOff; }
    void SetHeightOff(int cm) { m_nHeightOff = cm; }
    // Metres.
    const D3DXVECTOR3& GetPos() const { return m_vPos; }

protected:
    // The node was taken into or out of use.
    virtual void _SetValid(bool) {}
    // Applies x and y (already stored) to the kind's model.
    virtual void _UpdateXY() {}
    // The position in metres from x and y, standing at the height offset
    // over the scene's ground; stored and returned.
    const D3DXVECTOR3& _PlaceOnGround();

    D3DXVECTOR3 m_vPos;

private:
    int m_nID = 0;
    int m_nTypeID = 0;
    uint32_t m_dwWorldID = 0;
    bool m_bValid = false;
    int m_nCurX = 0;
    int m_nCurY = 0;
    int m_nHeightOff = 0;
    bool m_bHide = false;
    CGameScene* m_pScene = nullptr;
};

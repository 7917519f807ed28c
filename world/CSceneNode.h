#pragma once
// The base of everything that lives in a scene: characters, scene objects,
// items, effects and ground shades. A scene builds one array per kind and
// reuses its nodes while it lives; a node's index in its array is its pool
// id, set once by the scene. A node is in use while it is valid; taking it
// out of use never frees it.
//
// Every node is a CScript, so scripts name it by its handle. The server
// names characters and ground items by their world id and, in some
// requests, by the second number its appear message gave (the server
// handle).
//
// Each kind applies its stored angles and position to its own model through
// the update slots; the setters store the value and call the slot.
#include "engine/VLMath.h"
#include "scene/CScript.h"
#include "world/SChaAttr.h"

#include <cstdint>

class CGameScene;
class CEventEntity;

// A turn in whole degrees brought to 0..359.
inline int NormalizeAngle(int degrees) { return (degrees % 360 + 360) % 360; }

class CSceneNode : public CScript {
public:
    // What a node holds in each of its effect and shade lists.
    static constexpr int kMaxLinkedIDs = 16;
    // The override height that means: stand on the ground.
    static constexpr int kOnGround = 9999;

    CSceneNode();
    ~CSceneNode() override = default;

    virtual void FrameMove(uint32_t) {}
    virtual void Render() {}
    // The attributes changed: the displays showing them refresh.
    virtual void RefreshUI() {}
    virtual void SetScene(CGameScene* scene) { m_pScene = scene; }
    // Binds a map event to the node.
    virtual void SetEvent(CEventEntity*) {}
    // The world matrix of a model dummy; false when the kind has none.
    virtual bool GetRunTimeMatrix(D3DXMATRIX*, int) { return false; }
    // Loads the node's content for a type id.
    virtual bool Create(int typeId, int parameter) = 0;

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
    void SetServerHandle(uint32_t handle) { m_dwServerHandle = handle; }
    uint32_t GetServerHandle() const { return m_dwServerHandle; }

    // Not drawn and not picked. Only the flag: characters and items pass it
    // on to what hangs on them themselves.
    void SetHide(bool hide) { m_bHide = hide; }
    bool IsHide() const { return m_bHide; }

    // Centimetres on the map.
    void SetPos(int x, int y);
    int GetCurX() const { return m_nCurX; }
    int GetCurY() const { return m_nCurY; }
    // Degrees.
    void SetYaw(int degrees);
    int GetYaw() const { return m_nYaw; }
    void SetPitch(int degrees);
    int GetPitch() const { return m_nPitch; }
    void SetRoll(int degrees);
    int GetRoll() const { return m_nRoll; }
    // Centimetres above the ground.
    void SetHeightOff(int cm);
    int GetHeightOff() const { return m_nHeightOff; }
    // Centimetres above the map's zero; kOnGround to stand on the ground.
    // Only the kinds that honour it look at it.
    void SetOverrideHeight(int cm) { m_nOverrideHeight = cm; }
    int GetOverrideHeight() const { return m_nOverrideHeight; }
    // Metres.
    const D3DXVECTOR3& GetPos() const { return m_vPos; }

    // Pool ids of the effect and shade nodes that belong to this node (the
    // shadow is shade 0). An id beyond the list's room is refused with a
    // log line.
    void AddEffectID(int poolId);
    int GetEffectCnt() const { return m_nEffectCnt; }
    int GetEffectID(int index) const;
    void ClearEffectID();
    void AddShadeID(int poolId);
    int GetShadeCnt() const { return m_nShadeCnt; }
    int GetShadeID(int index) const;
    void ClearShadeID();
    // Shows or hides the shade at that place of the shade list, when it is
    // in use.
    void ShowShade(int index, bool show);

    SChaAttr& GetChaAttr() { return m_Attr; }
    const SChaAttr& GetChaAttr() const { return m_Attr; }

    // Takes a reused node into a new content: binds the scene, stores the
    // type id, clears heights, hide flag, world id, position and
    // attributes, then creates the content.
    bool InitCreate(int typeId, int parameter, CGameScene* scene);

protected:
    virtual void _UpdateYaw() = 0;
    virtual void _UpdatePitch() = 0;
    virtual void _UpdateRoll() = 0;
    // Applies x, y and the height to the kind's model.
    virtual void _UpdatePos() = 0;
    // Applies x and y; each kind decides what happens to the height.
    virtual void _UpdateXY() = 0;
    // The node was taken into or out of use.
    virtual void _SetValid(bool) {}

    // Stores x and y (centimetres) without moving the model: for nodes whose
    // model is placed by something else.
    void _StoreXY(int x, int y)
    {
        m_nCurX = x;
        m_nCurY = y;
    }

    D3DXVECTOR3 m_vPos;

private:
    static void _AddLinkedID(int (&ids)[kMaxLinkedIDs], int& count, int poolId, const char* list);
    static int _LinkedID(const int (&ids)[kMaxLinkedIDs], int count, int index);

    uint32_t m_dwServerHandle = 0;
    int m_nID = 0;
    int m_nTypeID = 0;
    uint32_t m_dwWorldID = 0;
    bool m_bValid = false;
    int m_nCurX = 0;
    int m_nCurY = 0;
    int m_nYaw = 0;
    int m_nPitch = 0;
    int m_nRoll = 0;
    int m_nHeightOff = 0;
    int m_nOverrideHeight = 0;
    bool m_bHide = false;
    int m_nEffectCnt = 0;
    int m_nEffectID[kMaxLinkedIDs];
    int m_nShadeCnt = 0;
    int m_nShadeID[kMaxLinkedIDs];
    SChaAttr m_Attr;
    CGameScene* m_pScene = nullptr;
};

#pragma once
// The game's third-person camera. The engine camera holds the eye and the
// point looked at; this controller places them behind the target from one of
// four camera types (on land or at sea, with or without free rotation) whose
// distances, heights and fields of view the scene scripts set, blends from
// type to type over 50 frames, zooms between a type's near and far values,
// turns about the vertical axis (freely, or snapping back to a fixed angle),
// trails the main character along the points it passed, and shakes for 24
// frames. The application owns the one instance and drives it every frame:
// PushFollowPoint, UpdateFollow, SetTarget (the follow point), FrameMove,
// then ApplyView. Angles are radians, fields of view degrees, distances
// metres, z up. Main thread only.
#include "engine/VLCamera.h"

#include <cstdint>
#include <cstddef>
#include <deque>

// One camera type, filled by the scene scripts.
struct CameraTypeEntry {
    float fXYNear = 0.0f;  // horizontal distance at zoom 0 and 1
    float fXYFar = 0.0f;
    float fZNear = 0.0f;  // height above the target at zoom 0 and 1
    float fZFar = 0.0f;
    float fFovNear = 0.0f;  // field of view at zoom 0 and 1
    float fFovFar = 0.0f;
    int nShowWidth = 0;  // visible area of the terrain map
    int nShowHeight = 0;
    int bEnableRotate = 0;  // whether the type lets the player turn the camera
};

enum CameraType { kCameraLandRotate = 0, kCameraLand = 1, kCameraShip = 2, kCameraShipRotate = 3, kCameraTypes = 4 };

// The entry of a camera type; null for an index outside the four types,
// which the script functions that fill the table then ignore.
CameraTypeEntry* GetCameraTypeEntry(int type);

class CCameraCtrl : public Vexlor::VLCamera {
public:
    static constexpr float kDefaultAngle = 0.61086506f;  // about 35 degrees
    static constexpr float kLookAhead = 6.0f;
    static constexpr int kShakeFrames = 24;

    void FrameMove(uint32_t tick) override;

    // The first type is applied at once (with the target and the follow put at
    // pos when given); later types blend in. A type outside 0..3 is ignored.
    void InitType(int type, const D3DXVECTOR3* pos);
    void BeginTypeBlend(int type);
    // Whether the player may turn the camera; the angle aligns to the
    // default one, or to 0 while turning is off. With a main character the
    // camera blends to the land or ship type of the option.
    void EnableRotate(bool on);
    // The angle the camera aligns to (0 while rotation is off); the alignment
    // runs at the next frame.
    void SetRotateTarget(float angle);
    // Decaying turn and zoom. A turn needs the rotate option.
    void StartTimedTurn(float amount);
    void StartTimedZoom(float speed);
    // Fully zoomed out and at the target angle.
    bool IsDefaultView() const;

    void SetTarget(const D3DXVECTOR3& point) { m_RefPos = point; }
    void ResetFollow(float x, float y, float z, bool resetRanges);
    // Offers the main character's position; points closer than 0.04 m to the
    // last queued one are dropped.
    void PushFollowPoint(float x, float y, float z);
    void UpdateFollow();
    // The character starts (accelerate) or stops (decelerate) moving.
    void BeginFollow() { m_nFollowMode = kFollowAccelerate; }
    void EndFollow() { m_nFollowMode = kFollowDecelerate; }

    void ApplyView();
    // True freezes the renderer's current view and starts the shake; false ends it.
    void FreezeView(bool freeze);

    int GetType() const { return m_nType; }
    bool IsRotateOn() const { return m_bRotate; }
    bool IsTypeBlending() const { return m_bBlend; }
    float GetBlendFactor() const { return m_fBlend; }
    bool IsShaking() const { return m_bShake; }
    bool IsTimedZoom() const { return m_bZoom; }
    bool IsTimedTurn() const { return m_bTurn; }
    float GetXYDistance() const { return m_fXY; }
    float GetZHeight() const { return m_fZ; }
    float GetFov() const { return m_fFov; }
    float GetZoom() const { return m_fZoom; }
    float GetAngle() const { return m_fAngle; }
    float GetTargetAngle() const { return m_fTargetAngle; }
    const D3DXVECTOR3& GetDirection() const { return m_vDir; }
    const D3DXVECTOR3& GetRight() const { return m_vRight; }
    const D3DXVECTOR3& GetViewVector() const { return m_vView; }
    const D3DXVECTOR3& GetFollowPoint() const { return m_vFollow; }
    float GetFollowTargetHeight() const { return m_fTargetHeight; }
    size_t GetFollowQueueSize() const { return m_FollowQueue.size(); }
    // The terrain's visible size the camera last applied.
    int GetShowWidth() const { return m_nShowWidth; }
    int GetShowHeight() const { return m_nShowHeight; }

    // The camera follows the scene node of the pool id: that node's moves
    // begin and end the follow's speed modes (the scene's moving messages).
    // The follow's pace comes from the points fed each frame, so the move
    // speed is not kept.
    void SetFollowID(int /*moveSpeed*/, int poolId) { m_nFollowID = poolId; }
    int GetFollowID() const { return m_nFollowID; }

private:
    int m_nFollowID = -1;

    enum FollowMode { kFollowAccelerate = 1, kFollowDecelerate = 2 };

    void _TakeRanges();
    void _ApplyShowSize(int width, int height);
    void _BlendStep();
    [[nodiscard]] bool _ZoomStep(float amount);
    void _TurnStep(float angle);
    void _TurnDirection(float angle);
    void _Align();
    void _ShakeStep();
    void _PlaceEye();

    int m_nType = -1;
    CameraTypeEntry m_Entry;
    bool m_bRotate = false;

    bool m_bBlend = false;
    int m_nShowWidth = 0;
    int m_nShowHeight = 0;
    float m_fBlendXY = 0.0f;
    float m_fBlendZ = 0.0f;
    float m_fBlendFov = 0.0f;
    float m_fBlend = 0.0f;
    int m_nBlendFrame = 0;

    D3DXVECTOR3 m_vDir;
    D3DXVECTOR3 m_vRight;
    D3DXVECTOR3 m_vView;
    float m_fXY = 0.0f;
    float m_fZ = 0.0f;
    float m_fAngle = kDefaultAngle;
    float m_fFov = 0.0f;

    float m_fZoom = 0.0f;
    float m_fXYNear = 0.0f;
    float m_fXYFar = 0.0f;
    float m_fZNear = 0.0f;
    float m_fZFar = 0.0f;
    float m_fFovNear = 0.0f;
    float m_fFovFar = 0.0f;

    float m_fZoomSpeed = 0.0f;
    float m_fZoomLeft = 0.0f;
    bool m_bZoom = false;
    float m_fTurnSpeed = 0.0f;
    float m_fTurnLeft = 0.0f;
    bool m_bTurn = false;
    bool m_bAlign = false;
    float m_fTargetAngle = kDefaultAngle;
    float m_fTurnTime = 0.0f;
    float m_fTurnDecay = 0.0f;

    bool m_bAngleBlend = false;
    float m_fAngleBlend = 0.0f;
    float m_fLastAngle = 0.0f;

    D3DXMATRIX m_ShakeFrozen;
    D3DXMATRIX m_ShakeWork;
    D3DXVECTOR3 m_vShakeAxis;
    int m_nShakeStep = 0;
    int m_nShakePhase = 0;
    bool m_bShake = false;

    D3DXVECTOR3 m_vFollow;
    std::deque<D3DXVECTOR2> m_FollowQueue;
    float m_fFollowSpeed = 0.0f;
    float m_fHeight = 0.0f;
    float m_fHeightStep = 0.0f;
    float m_fTargetHeight = 0.0f;
    int m_nFollowMode = 0;
    float m_fBaseHeight = 0.0f;
    D3DXVECTOR2 m_vFollowPos;
    D3DXVECTOR2 m_vSegEnd;
    D3DXVECTOR2 m_vSegStart;
    float m_fSegment = 0.0f;
    float m_fHeightClock = 0.0f;

    uint32_t m_dwLastTick = 0;
    bool m_bHaveTick = false;
};

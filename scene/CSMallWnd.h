#pragma once
// A small view of the map drawn into a screen rectangle: the base of the
// minimap and the larger map. It keeps the rectangle, a top-down camera that
// follows a point, and the yaws the subclasses draw the arrow and the camera
// V by; Render confines the subclass's drawing (RenderWnd) to the rectangle
// with a viewport of its own. Main thread only.
#include "engine/VLMath.h"
#include "engine/lwTexture.h"

#include <cstdint>

class CGameScene;
class IDirect3DDevice8;

class CSMallWnd {
public:
    static constexpr float kCameraHeight = 40.0f;

    CSMallWnd() = default;
    virtual ~CSMallWnd() = default;
    CSMallWnd(const CSMallWnd&) = delete;
    CSMallWnd& operator=(const CSMallWnd&) = delete;

    // No window steps with the frame.
    virtual void FrameMove(uint32_t) {}
    // While visible: the rectangle's viewport around RenderWnd, the device's
    // own viewport put back afterwards and no picture left on stage 0.
    virtual void Render();
    virtual void Init() {}
    // The content.
    virtual void RenderWnd() {}
    // A frame over the content; Render does not draw it.
    virtual void RenderFrame() {}

    // Keeps the device, the rectangle and the scene, builds the default
    // camera (eye (0, 0, 40) over the origin, up (0, -1, 0)) and calls
    // Init. size: the picture size the window asks for (not used). True.
    bool Create(IDirect3DDevice8* device, int left, int top, int right, int bottom, CGameScene* scene, int size);
    // Each frame before drawing: the point followed (metres), the game
    // camera's yaw (radians) and the main character's yaw (degrees).
    void SetCamera(const D3DXVECTOR3& point, float cameraYaw, int chaYaw);

    IDirect3DDevice8* GetDevice() const { return m_pDevice; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    int GetRight() const { return m_nRight; }
    int GetBottom() const { return m_nBottom; }
    CGameScene* GetScene() const { return m_pScene; }
    bool IsVisible() const { return m_bVisible != 0; }
    const D3DXVECTOR3& GetEye() const { return m_vEye; }
    const D3DXVECTOR3& GetLookAt() const { return m_vLookAt; }
    const D3DXMATRIX& GetViewMatrix() const { return m_matView; }
    const D3DXMATRIX& GetProjMatrix() const { return m_matProj; }
    int GetChaYaw() const { return m_nChaYaw; }
    float GetCameraYaw() const { return m_fCameraYaw; }

protected:
    IDirect3DDevice8* m_pDevice = nullptr;
    CGameScene* m_pScene = nullptr;
    Vexlor::lwTexPtr m_pFrameTex;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    D3DXMATRIX m_matView;
    D3DXMATRIX m_matProj;
    D3DXVECTOR3 m_vEye{0.0f, 0.0f, kCameraHeight};
    D3DXVECTOR3 m_vLookAt{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vUp{0.0f, -1.0f, 0.0f};
    float m_fCameraHeight = kCameraHeight;
    int m_nChaYaw = 0;
    float m_fCameraYaw = 0.0f;
    uint8_t m_bVisible = 0;
};

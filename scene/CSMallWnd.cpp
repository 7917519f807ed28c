/*
 * Sets up a camera looking straight down, moves it over a followed point and draws the subclass's
 * content inside a screen rectangle. Create must come first, as Render does nothing without a
 * device; Render also waits for m_bVisible, which starts at 0.
 */
#include "scene/CSMallWnd.h"

#include "engine/VLDevice.h"

bool CSMallWnd::Create(IDirect3DDevice8* device, int left, int top, int right, int bottom, CGameScene* scene, int)
{
    m_pDevice = device;
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    m_pScene = scene;
    m_vEye = D3DXVECTOR3(0.0f, 0.0f, kCameraHeight);
    m_vLookAt = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_vUp = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
    m_fCameraHeight = kCameraHeight;
    D3DXMatrixLookAtLH(&m_matView, &m_vEye, &m_vLookAt, &m_vUp);
    // A 90 degree field of view from height 40 reaches 40 to each side, so the picture spans 80 by
    // 80 on the ground.
    D3DXMatrixPerspectiveFovLH(&m_matProj, D3DX_PI / 2.0f, 1.0f, 0.0f, 1000.0f);
    Init();
    return true;
}

void CSMallWnd::SetCamera(const D3DXVECTOR3& point, float cameraYaw, int chaYaw)
{
    if (point.x != m_vEye.x || point.y != m_vEye.y) {
        m_vEye = point;
        m_vLookAt = D3DXVECTOR3(point.x, point.y, 0.0f);
    }
    // The point's own z is never used: the camera height alone sets the map's scale.
    m_vEye.z = m_fCameraHeight;
    D3DXMatrixLookAtLH(&m_matView, &m_vEye, &m_vLookAt, &m_vUp);
    m_fCameraYaw = cameraYaw;
    m_nChaYaw = chaYaw;
}

void CSMallWnd::Render()
{
    if (!m_bVisible || !m_pDevice)
        return;
    D3DVIEWPORT8 own;
    own.X = static_cast<uint32_t>(m_nLeft);
    own.Y = static_cast<uint32_t>(m_nTop);
    own.Width = static_cast<uint32_t>(m_nRight - m_nLeft);
    own.Height = static_cast<uint32_t>(m_nBottom - m_nTop);
    D3DVIEWPORT8 saved;
    m_pDevice->GetViewport(&saved);
    m_pDevice->SetViewport(&own);
    RenderWnd();
    m_pDevice->SetViewport(&saved);
    // The last picture stays bound otherwise, and the world's untextured
    // models take its texels in the next frame.
    m_pDevice->SetTexture(0, nullptr);
}

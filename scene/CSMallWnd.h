#pragma once
// A small 3D view of the map drawn into a screen rectangle: the base of the
// minimap and the larger map.
//
// FIXME: the map windows are not built yet. Until they are, a window keeps
// the device, rectangle and scene it was created with and draws nothing.
class CGameScene;
class IDirect3DDevice8;

class CSMallWnd {
public:
    virtual ~CSMallWnd() = default;

    // size: the picture size the window asks for (not used).
    bool Create(IDirect3DDevice8* device, int left, int top, int right, int bottom, CGameScene* scene, int size)
    {
        m_pDevice = device;
        m_nLeft = left;
        m_nTop = top;
        m_nRight = right;
        m_nBottom = bottom;
        m_pScene = scene;
        m_nSize = size;
        return true;
    }

    IDirect3DDevice8* GetDevice() const { return m_pDevice; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    int GetRight() const { return m_nRight; }
    int GetBottom() const { return m_nBottom; }
    CGameScene* GetScene() const { return m_pScene; }
    int GetSize() const { return m_nSize; }

private:
    IDirect3DDevice8* m_pDevice = nullptr;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    CGameScene* m_pScene = nullptr;
    int m_nSize = 0;
};

// The minimap in the corner of the screen.
class CMinimap : public CSMallWnd {
public:
    static constexpr int kPictureSize = 128;
};

// The larger map over the screen, in the big map form.
class CLargerMap : public CSMallWnd {
public:
    static constexpr int kPictureSize = 500;
};
